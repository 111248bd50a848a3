/*
 * Calls the reduce command in-process on BMP files and checks its return code, its printed text
 * and the files it leaves. The fixture makes a folder per test and removes it afterwards, and Run
 * keeps what the command writes to its two streams. Both tests end by counting folder entries, so
 * a stray file beside the expected ones fails them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/cli/cli_command.h"
#include "core/codecs/bmp_writer.h"
#include "core/codecs/picture_codecs.h"

namespace kanvista {
namespace {

namespace fs = std::filesystem;

class ReduceCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id separates runs side by side and the test name separates tests within a run,
    // so the entry counts see one test's files.
    folder =
        fs::temp_directory_path() / ("kanvista-reduce-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string PathOf(const std::string& name) const { return (folder / name).string(); }
  int Run(const std::vector<std::string>& args) {
    // Emptied first, so that a check sees the text of the latest call and not of an earlier one.
    out.str({});
    err.str({});
    return cli::RunReduce(args, out, err);
  }

  fs::path folder;
  std::ostringstream out, err;
};

TEST_F(ReduceCommandTest, WritesTheReducedPictureWholeAndNothingElse) {
  // Twelve greys and a red: the optimised palette of 8 keeps 8 of them at most.
  Raster picture(13, 3);
  for (int x = 0; x < 12; ++x)
    for (int y = 0; y < 3; ++y) {
      // Gives 0, 20, ... 220: twelve distinct greys, which still fit a byte.
      const auto v = std::uint8_t(x * 20);
      picture.Set(x, y, MakeColor(v, v, v));
    }
  for (int y = 0; y < 3; ++y) picture.Set(12, y, MakeColor(250, 0, 0));
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the command reads it.
  std::ofstream(PathOf("in.bmp"), std::ios::binary) << EncodeBmp24(picture);
  // An older result is replaced.
  std::ofstream(PathOf("out.bmp"), std::ios::binary) << "old";

  ASSERT_EQ(Run({PathOf("in.bmp"), "--colors", "0", "-o", PathOf("out.bmp")}), 0) << err.str();
  // Searching backwards from position 0 can match at the start alone, so this is a prefix test;
  // the measured time after the tab varies and is left out.
  EXPECT_EQ(out.str().rfind("colors\t8\nreduction_ms\t", 0), 0u) << out.str();

  std::ifstream in(PathOf("out.bmp"), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  DecodedPicture decoded;
  ASSERT_EQ(
      DecodeBmp({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, 800, decoded),
      DecodeStatus::Ok);
  EXPECT_EQ(decoded.raster.width, 13);
  EXPECT_EQ(decoded.raster.height, 3);
  EXPECT_EQ(decoded.raster.At(12, 1), MakeColor(250, 0, 0));
  // An 8-bit file with a table of the eight colours.
  ASSERT_GE(bytes.size(), 54u);
  // Offsets 28 and 46 are the low bytes of the bits-per-pixel and colours-used fields, inside the
  // 14 + 40 header bytes whose presence was just asserted.
  EXPECT_EQ(bytes[28], 8);
  EXPECT_EQ(bytes[46], 8);
  // No temporary file is left beside the result.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(ReduceCommandTest, AnUnwritableOutputFailsAndKeepsTheFolderClean) {
  Raster picture(2, 2);
  picture.Set(1, 1, MakeColor(255, 255, 255));
  std::ofstream(PathOf("in.bmp"), std::ios::binary) << EncodeBmp24(picture);
  // The folder "missing" is never made, so the result has nowhere to go; the command must return 1
  // and leave in.bmp as the sole entry.
  EXPECT_EQ(Run({PathOf("in.bmp"), "-o", PathOf("missing/out.bmp")}), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace kanvista
