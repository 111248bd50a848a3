/*
 * Picks the data folder by testing whether share/kanvista exists beside the executable's folder,
 * and falls back to the executable's own folder.
 */
#include "program_folder.h"

#include <QDir>
#include <QFileInfo>

namespace kanvista {

QString FindProgramFolder(const QString& executableFolder) {
  const QDir executable(executableFolder);
  const QString installed = executable.absoluteFilePath(QStringLiteral("../share/kanvista"));
  const QString folder =
      QFileInfo(installed).isDir() ? QDir::cleanPath(installed) : executable.absolutePath();
  // A root folder already ends in '/' and must not get a second.
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace kanvista
