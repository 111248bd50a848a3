#pragma once

#include <QSpinBox>

namespace kanvista {

// A spin box whose text is digits only (a minus sign first where the range allows one), so
// that "95,50" is refused as typed instead of being read as 9550.
class WholeNumberSpinBox : public QSpinBox {
  Q_OBJECT

 public:
  using QSpinBox::QSpinBox;

 protected:
  QValidator::State validate(QString& text, int& position) const override;
  QString textFromValue(int value) const override;
};

}  // namespace kanvista
