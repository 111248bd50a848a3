/*
 * Shows the core's warnings, errors and yes-or-no questions as message boxes over the parent
 * widget, all under one caption.
 */
#include "app/message_box_messenger.h"

#include <QMessageBox>
#include <QString>

namespace kanvista {
namespace {

const QString kCaption = QStringLiteral("Kanvista");

}  // namespace

void MessageBoxMessenger::Warning(const std::string& text) {
  QMessageBox::warning(parent_, kCaption, QString::fromStdString(text));
}

void MessageBoxMessenger::Error(const std::string& text) {
  QMessageBox::critical(parent_, kCaption, QString::fromStdString(text));
}

// No is the default button, and closing the box also counts as No, so only an explicit Yes returns
// true.
bool MessageBoxMessenger::Ask(const std::string& text) {
  return QMessageBox::question(parent_, kCaption, QString::fromStdString(text),
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace kanvista
