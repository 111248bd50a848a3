/*
 * Checks which folder is taken as the program's, using temporary trees; the result ends in one
 * slash whether or not the input did.
 */
#include "app/program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace kanvista {
namespace {

TEST(ProgramFolderTest, BuildFolderIsTheExecutablesFolder) {
  QTemporaryDir root;
  QDir(root.path()).mkpath(QStringLiteral("build/app"));
  const QString app = root.filePath(QStringLiteral("build/app"));
  EXPECT_EQ(FindProgramFolder(app), app + QLatin1Char('/'));
  EXPECT_EQ(FindProgramFolder(app + QLatin1Char('/')), app + QLatin1Char('/'));
}

TEST(ProgramFolderTest, InstalledProgramUsesShareKanvista) {
  QTemporaryDir root;
  QDir(root.path()).mkpath(QStringLiteral("usr/bin"));
  // The Sys folder is created too, while the build tree above has no share folder at all.
  QDir(root.path()).mkpath(QStringLiteral("usr/share/kanvista/Sys"));
  EXPECT_EQ(FindProgramFolder(root.filePath(QStringLiteral("usr/bin"))),
            root.filePath(QStringLiteral("usr/share/kanvista/")));
}

}  // namespace
}  // namespace kanvista
