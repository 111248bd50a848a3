/*
 * Checks how the program folder follows from the folder of the executable: share/kanvista beside
 * bin for an installed program, otherwise the executable's own folder. The results are expected to
 * be absolute and to end in a slash, so that a file name can be appended directly.
 */
#include "core/base/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace kanvista {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed afterwards.
class ProgramFolderTest : public testing::Test {
 protected:
  std::string Path(const char* relative) const { return (root / relative).string(); }

  test::TempFolder temp;
  // Initialised from temp, so it has to be declared after it.
  fs::path root = temp.FsPath();
};

TEST_F(ProgramFolderTest, BuildFolderIsTheExecutablesFolder) {
  fs::create_directories(root / "build/app");
  const std::string app = Path("build/app");
  EXPECT_EQ(FindProgramFolder(app), app + '/');
  // A slash already on the input must not be doubled.
  EXPECT_EQ(FindProgramFolder(app + '/'), app + '/');
}

TEST_F(ProgramFolderTest, InstalledProgramUsesShareKanvista) {
  fs::create_directories(root / "usr/bin");
  fs::create_directories(root / "usr/share/kanvista/Sys");
  EXPECT_EQ(FindProgramFolder(Path("usr/bin")), Path("usr/share/kanvista/"));
  EXPECT_EQ(FindProgramFolder(Path("usr/bin") + '/'), Path("usr/share/kanvista/"));
}

TEST_F(ProgramFolderTest, RelativeFolderBecomesAbsolute) {
  // The test creates no such folder, so the path has to become absolute without existing.
  const std::string folder = FindProgramFolder("some/where");
  EXPECT_TRUE(fs::path(folder).is_absolute()) << folder;
  EXPECT_TRUE(folder.ends_with("/some/where/")) << folder;
}

TEST(ExecutableFolderTest, IsTheFolderOfThisTest) {
  const std::string folder = ExecutableFolder();
  ASSERT_EQ(folder.back(), '/');
  // Expects a file named core_tests beside the running executable, so a new name for the test
  // program has to be followed here.
  EXPECT_TRUE(fs::exists(fs::path(folder) / "core_tests")) << folder;
}

}  // namespace
}  // namespace kanvista
