/*
 * Refuses text at its first character that is not a digit or an allowed minus sign, leaving the
 * range to QSpinBox.
 */
#include "dialogs/whole_number_spin_box.h"

namespace kanvista {

QValidator::State WholeNumberSpinBox::validate(QString& text, int& position) const {
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const bool sign = i == 0 && c == '-' && minimum() < 0;
    if (!sign && (c < '0' || c > '9')) return QValidator::Invalid;
  }
  // An empty text skips the loop, so the base class judges it.
  return QSpinBox::validate(text, position);
}

// No group separators, whatever the locale.
QString WholeNumberSpinBox::textFromValue(int value) const { return QString::number(value); }

}  // namespace kanvista
