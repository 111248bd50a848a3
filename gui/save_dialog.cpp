/*
 * Turns a caller's file dialog into a Qt-drawn save dialog, which the caller then shows.
 */
#include "gui/save_dialog.h"

namespace kanvista {

void SetUpPictureSaveDialog(QFileDialog& dialog, const char* name, const QStringList& filters) {
  dialog.setObjectName(QString::fromLatin1(name));
  // Qt wants options, this one above all, set before other dialog properties.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("bmp"));
  dialog.setNameFilters(filters);
}

}  // namespace kanvista
