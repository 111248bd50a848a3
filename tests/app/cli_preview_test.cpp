/*
 * Runs the preview and replace commands in process on one small picture and decodes what they
 * write. The fixture builds a fresh program folder for each test, with a two-thread catalogue and
 * a picture, and works out which palette entry belongs to which colour. The tests then use those
 * entry numbers to recolour pixels by a given colour or by the matched thread. Failures are
 * checked by exit status, by message and, in several tests, by the absence of an output file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/cli_command.h"
#include "core/base/atomic_file.h"
#include "core/chart/chart_build.h"
#include "core/chart/chart_session.h"
#include "core/codecs/bmp_writer.h"
#include "core/codecs/picture_codecs.h"
#include "support/temp_folder.h"

namespace kanvista {
namespace {

namespace fs = std::filesystem;

// Red is 200 of 765 away from black and 565 of 765 from white, while the near-black is only 12
// away from black. That gap is what leaves red without a matching thread.
const ColorValue kRed = MakeColor(200, 0, 0);
const ColorValue kNearBlack = MakeColor(4, 4, 4);

// A 4 x 2 BMP of red and near-black; the catalogue of the test's program folder holds DMC 310,
// black, which matches only the near-black, and white.
class CliPreviewTest : public testing::Test {
 protected:
  // GoogleTest's fatal assertions cannot be used in a constructor, so failures in this setup are
  // recorded and the test body still runs.
  CliPreviewTest() {
    fs::create_directories(folder.FsPath() / "Sys");
    // A catalogue has two lines at least; white lies far from both colours.
    std::ofstream(folder / "Sys/ColorsS.sys", std::ios::binary)
        << "5200\tSnow White\t\t2402\t1\t\t\t\t0415\t0415\t16777215\r\n"
           "310\tBlack\t\tBlack\t403\t\t8403\t7214\t420\t0420\t0\r\n";
    Raster picture(4, 2);
    picture.Fill(kRed);
    picture.Set(1, 0, kNearBlack);
    picture.Set(2, 1, kNearBlack);
    EXPECT_TRUE(WriteFileAtomically(picturePath, EncodeBmp24(picture)));
    // The reduction keeps two exact colours; the palette order is the chart's.
    std::vector<TPaleteItem> palete;
    std::vector<TChartCell> cells;
    EXPECT_TRUE(BuildPaleteAndCells(picture, palete, cells));
    // Entry numbers on the command line start from 1, hence i + 1. Looking them up by colour keeps
    // the tests independent of the order in which the palette is built.
    for (std::size_t i = 0; i < palete.size(); ++i)
      (palete[i].Color == kRed ? redEntry : blackEntry) = std::to_string(i + 1);
  }

  // The commands share one signature, so the function itself is passed in. The streams are emptied
  // first and hold the output of the latest run only.
  int Run(int (*command)(const std::string&, const std::vector<std::string>&, std::ostream&,
                         std::ostream&),
          std::vector<std::string> args) {
    out.str({});
    err.str({});
    return command(folder.Path() + "/", args, out, err);
  }

  // Returns no value when the bytes do not decode as a BMP, so callers can tell a bad file from a
  // wrong pixel.
  std::optional<Raster> Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    DecodedPicture picture;
    if (DecodeBmp(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  1 << 20, picture) != DecodeStatus::Ok)
      return std::nullopt;
    return picture.raster;
  }

  test::TempFolder folder;
  // Uses folder in its initialiser and therefore has to be declared after it.
  std::string picturePath = folder / "p.bmp";
  std::ostringstream out;
  std::ostringstream err;
  std::string redEntry;
  std::string blackEntry;
};

TEST_F(CliPreviewTest, PreviewIsTheWholeChartAtTheZoomWithTheOutlinePixel) {
  const std::string output = folder / "preview.bmp";
  ASSERT_EQ(Run(cli::RunPreviewIn, {picturePath, "-o", output, "--zoom", "200%"}), 0) << err.str();
  const std::optional<Raster> preview = Read(output);
  ASSERT_TRUE(preview);
  // 200 % of 7 pixels is 14 a cell.
  EXPECT_EQ(preview->width, 4 * 14 + 1);
  EXPECT_EQ(preview->height, 2 * 14 + 1);
  // No temporary file may stay beside the finished preview.
  EXPECT_FALSE(fs::exists(output + ".tmp"));
}

// A thickness of 11, a cell size of 0 and a missing output path are all refused with status 2,
// before anything is written.
TEST_F(CliPreviewTest, PreviewOptionsOutsideTheirRangesAreUsageErrors) {
  const std::string output = folder / "preview.bmp";
  EXPECT_EQ(Run(cli::RunPreviewIn, {picturePath, "-o", output, "--thickness", "11"}), 2);
  EXPECT_EQ(Run(cli::RunPreviewIn, {picturePath, "-o", output, "--koeff", "0"}), 2);
  EXPECT_EQ(Run(cli::RunPreviewIn, {picturePath}), 2);
  EXPECT_FALSE(fs::exists(output));
}

TEST_F(CliPreviewTest, PreviewIntoAFolderThatCannotBeWrittenGivesTheExportFailure) {
  const std::string output = folder / "missing/preview.bmp";
  EXPECT_EQ(Run(cli::RunPreviewIn, {picturePath, "-o", output}), 1);
  EXPECT_NE(err.str().find("Ошибка экспорта графического файла."), std::string::npos);
}

TEST_F(CliPreviewTest, ReplaceByAColourRecoloursEveryPixelOfTheEntry) {
  const std::string output = folder / "replaced.bmp";
  ASSERT_EQ(Run(cli::RunReplaceIn,
                {picturePath, "--entry", redEntry, "--color", "0,0,255", "-o", output}),
            0)
      << err.str();
  const std::optional<Raster> replaced = Read(output);
  ASSERT_TRUE(replaced);
  // Two pixels at opposite corners show that the whole entry changed, and the near-black one shows
  // that the other entry did not.
  EXPECT_EQ(replaced->At(0, 0), MakeColor(0, 0, 255));
  EXPECT_EQ(replaced->At(3, 1), MakeColor(0, 0, 255));
  EXPECT_EQ(replaced->At(1, 0), kNearBlack);
}

TEST_F(CliPreviewTest, ReplaceByTheThreadTakesTheMatchedThreadsColourOrSaysThereIsNone) {
  const std::string output = folder / "replaced.bmp";
  ASSERT_EQ(Run(cli::RunReplaceIn, {picturePath, "--entry", blackEntry, "--thread", "-o", output}),
            0)
      << err.str();
  EXPECT_EQ(Read(output)->At(1, 0), kBlack);
  // The first run's file is removed so that the last check can tell whether the refused run wrote
  // one.
  fs::remove(output);
  EXPECT_EQ(Run(cli::RunReplaceIn, {picturePath, "--entry", redEntry, "--thread", "-o", output}),
            1);
  EXPECT_EQ(err.str(), std::string(kMsgNoSimilarThread) + "\n");
  EXPECT_FALSE(fs::exists(output));
}

// Exactly one of --thread and --color must be given, and a colour needs three parts; breaking
// either rule is a usage error with status 2. Entry 9 is well formed but the palette has two
// entries, so it fails with status 1 instead.
TEST_F(CliPreviewTest, ReplaceNeedsOneColourAndAnEntryOfThePalete) {
  const std::string output = folder / "replaced.bmp";
  EXPECT_EQ(Run(cli::RunReplaceIn, {picturePath, "--entry", "1", "-o", output}), 2);
  EXPECT_EQ(Run(cli::RunReplaceIn,
                {picturePath, "--entry", "1", "--thread", "--color", "1,2,3", "-o", output}),
            2);
  EXPECT_EQ(Run(cli::RunReplaceIn, {picturePath, "--entry", "1", "--color", "1,2", "-o", output}),
            2);
  EXPECT_EQ(Run(cli::RunReplaceIn, {picturePath, "--entry", "9", "--thread", "-o", output}), 1);
  EXPECT_FALSE(fs::exists(output));
}

}  // namespace
}  // namespace kanvista
