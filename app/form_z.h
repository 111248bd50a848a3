#pragma once

#include <QImage>
#include <QWidget>

namespace kanvista {

// The splash: a borderless picture cut to its own shape, on top while the program starts.
class TFormZ : public QWidget {
  Q_OBJECT

 public:
  // `picture` defaults to the program's splash picture.
  explicit TFormZ(QImage picture = {}, QWidget* parent = nullptr);

  const QImage& Image1() const { return image1_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image1_;
};

}  // namespace kanvista
