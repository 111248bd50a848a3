#pragma once

#include <QWidget>

#include "gui/button_state.h"

namespace kanvista {

class ButtonFaces;

// A tool button drawn from its three skin faces. Its state (the tag) follows the pointer
// and the mouse button as the button-state rules say; a completed left click emits
// clicked(), whose handler starts with ButtonRelease().
class SkinnedButton : public QWidget {
  Q_OBJECT

 public:
  // `number` is the button's 1-based place in the face table; it gives the object name,
  // the tooltip and the size.
  SkinnedButton(ButtonFaces& faces, int number, QWidget* parent = nullptr);
  ~SkinnedButton() override;

  int Number() const { return number_; }
  bool IsViewToggle() const { return viewToggle_; }
  int Tag() const { return tag_; }
  // Sets the state, repainting only on a change.
  void SetTag(int state);
  bool IsOn() const { return tag_ == kButtonOn; }

  void ButtonMouseDown();
  void ButtonMouseMove();
  void ButtonRelease();

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ButtonFaces& faces_;
  int number_;
  bool viewToggle_;
  int tag_ = kButtonNormal;
  bool leftHeld_ = false;
};

}  // namespace kanvista
