#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

namespace kanvista {

// The program's own (not the desktop's) dialog for saving a picture, named `name`, with
// the file types `filters` and .bmp added to a name without one. The program asks its own
// overwrite question. Made afresh for each use: a kept dialog's name completer watches the
// folder and pops its list up over the window once the new file shows up there, and that
// list takes the user's next click.
void SetUpPictureSaveDialog(QFileDialog& dialog, const char* name, const QStringList& filters);

}  // namespace kanvista
