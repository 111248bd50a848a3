#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace kanvista {

// A pair of arrow buttons beside an edit that step the whole number in it by one within
// minimum..maximum and write it back; text that is no number in range is taken as the
// nearest end of the range first.
class UpDown : public QWidget {
  Q_OBJECT

 public:
  UpDown(const char* name, QLineEdit* buddy, int minimum, int maximum, QWidget* parent);

  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }
  // Steps by `delta` (+1 up, -1 down) as an arrow click does.
  void Step(int delta);

 signals:
  // After a step; the edit holds the new value.
  void stepped();

 private:
  QLineEdit* buddy_;
  int minimum_;
  int maximum_;
};

}  // namespace kanvista
