// kanvista-chart symbols run as a program, with no display.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/codecs/metafile_reader.h"
#include "core/codecs/metafile_writer.h"

namespace kanvista {
namespace {

namespace fs = std::filesystem;

class CliSymbolsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs of this program out of each other's folder.
    folder_ = fs::temp_directory_path() / ("kanvista-cli-symbols-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs the real program through the shell and returns its exit code, or -1 when it did not exit
  // normally, which matches no code expected here. The options are pasted in as they are, so
  // callers quote their own paths. Both output streams land in out.txt, beside the output folder
  // and not in it, so the file count is unaffected.
  int Run(const std::string& options) {
    // No display and no platform chosen: the command must manage on its own.
    const std::string command = std::string("env -u DISPLAY -u QT_QPA_PLATFORM '") +
                                KANVISTA_CHART_PROGRAM + "' symbols " + options + " >'" +
                                (folder_ / "out.txt").string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked first.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  static std::shared_ptr<VectorPicture> Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    MetafileReadError error;
    return ReadMetafile(bytes, error);
  }

  fs::path folder_;
};

TEST_F(CliSymbolsTest, WritesAllSymbolsAsWmfFilesThatReadBack) {
  const fs::path out = folder_ / "set";
  ASSERT_EQ(Run("-o '" + out.string() + "'"), 0);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(out)) {
    EXPECT_EQ(entry.path().extension(), ".wmf");
    ++files;
  }
  // 512 is 256 numbers times two, a B and a W file for a number.
  EXPECT_EQ(files, 512);
  for (const char* name : {"001B.wmf", "010W.wmf", "100B.wmf", "256W.wmf"}) {
    const auto picture = Read(out / name);
    ASSERT_TRUE(picture) << name;
    EXPECT_EQ(picture->Extent(), (PictureSize{50, 50}));
    // An assertion, because the lines after the loop index the texts of 100B without checking
    // again.
    ASSERT_EQ(picture->Texts().size(), 1u) << name;
  }
  EXPECT_EQ(Read(out / "100B.wmf")->Texts()[0], "100");
  EXPECT_EQ(Read(out / "256W.wmf")->Fonts().back().color, kWhite);
}

TEST_F(CliSymbolsTest, WritesEnhancedMetafilesOnRequest) {
  const fs::path out = folder_ / "emf";
  ASSERT_EQ(Run("-o '" + out.string() + "' --emf"), 0);
  EXPECT_TRUE(fs::exists(out / "001B.emf"));
  EXPECT_TRUE(fs::exists(out / "256W.emf"));
  EXPECT_FALSE(fs::exists(out / "001B.wmf"));
  const auto picture = Read(out / "042B.emf");
  ASSERT_TRUE(picture);
  // The zero padding belongs to the file name; the drawn text is the plain number.
  EXPECT_EQ(picture->Texts()[0], "42");
}

// Exit code 2 tells wrong usage apart from success.
TEST_F(CliSymbolsTest, WithoutAFolderItShowsItsUsage) { EXPECT_EQ(Run(""), 2); }

}  // namespace
}  // namespace kanvista
