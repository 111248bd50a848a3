/*
 * Exports striped pictures through the grid command, called in process, and decodes the written
 * BMP to check its size and pixels. The chart's width and height are the cell count times the cell
 * size, plus one closing pixel. The tests also hold the command to its exit codes, 2 for a bad
 * request and 1 for a refusal or failed write, and to leaving no file behind in either case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/cli_command.h"
#include "core/codecs/bmp_writer.h"
#include "core/codecs/picture_codecs.h"
#include "support/temp_folder.h"

namespace kanvista {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Three colours in stripes: few enough to need no reduction.
std::string StripedPicture(const test::TempFolder& folder, int width, int height) {
  Raster picture(width, height);
  const ColorValue colours[3] = {MakeColor(200, 30, 30), MakeColor(30, 30, 160),
                                 MakeColor(240, 240, 200)};
  // Stripes are three cells wide and repeat every nine, so a width of 12 shows colours 0, 1, 2 and
  // 0 again.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.Set(x, y, colours[(x / 3) % 3]);
  const std::string path = folder / "stripes.bmp";
  // The unnamed stream is closed when the statement ends, so the picture is complete before the
  // command reads it.
  std::ofstream(path, std::ios::binary) << EncodeBmp24(picture);
  return path;
}

struct GridRun {
  int status;
  std::string out, err;
};

GridRun RunGrid(const test::TempFolder& folder, std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = cli::RunGridIn(folder.Path() + "/", args, out, err);
  return {status, out.str(), err.str()};
}

// The expectation does not stop the test. After a failed decode the caller goes on with whatever
// the raster holds and may report further mismatches.
Raster Decode(const std::string& path) {
  const std::string bytes = ReadAll(path);
  DecodedPicture decoded;
  EXPECT_EQ(DecodeBmp({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, 100000,
                      decoded),
            DecodeStatus::Ok);
  return decoded.raster;
}

TEST(CliGridTest, WritesTheChartExportAtTheZoomOfTheList) {
  test::TempFolder folder;
  const std::string picture = StripedPicture(folder, 12, 10);
  const std::string output = folder / "grid.bmp";
  GridRun run = RunGrid(folder, {picture, "-o", output});
  ASSERT_EQ(run.status, 0) << run.err;
  // 12 cells of 14 pixels plus 1 give 169, and 10 cells give 141.
  EXPECT_EQ(run.out, "grid\t169\t141\t14\n");  // "200%" of 7 pixels
  Raster chart = Decode(output);
  EXPECT_EQ(chart.width, 169);
  // The last pixel of the last row belongs to the closing outline, so it is black and not a cell's
  // colour.
  EXPECT_EQ(chart.At(168, 140), kBlack);

  run = RunGrid(folder, {picture, "-o", output, "--zoom", "100%", "--koeff", "3"});
  ASSERT_EQ(run.status, 0) << run.err;
  // At 100 % the cell size equals --koeff, here 3 pixels, giving a width of 37.
  EXPECT_EQ(Decode(output).width, 12 * 3 + 1);
  // A zoom that is not a number counts as 100 %.
  run = RunGrid(folder, {picture, "-o", output, "--zoom", "много"});
  EXPECT_EQ(run.out, "grid\t85\t71\t7\n");
}

TEST(CliGridTest, EveryToggleOffGivesAWhiteRaster) {
  test::TempFolder folder;
  const std::string picture = StripedPicture(folder, 12, 10);
  const std::string output = folder / "white.bmp";
  const GridRun run =
      RunGrid(folder, {picture, "-o", output, "--off", "symbols,colour,tenth,outline,centre"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Raster chart = Decode(output);
  // The assertion stops at the first wrong pixel, which avoids thousands of repeated failures.
  for (int y = 0; y < chart.height; ++y)
    for (int x = 0; x < chart.width; ++x) ASSERT_EQ(chart.At(x, y), kWhite) << x << "," << y;
}

TEST(CliGridTest, BadRequestsAndRefusalsLeaveNoFile) {
  test::TempFolder folder;
  const std::string picture = StripedPicture(folder, 800, 800);
  const std::string output = folder / "big.bmp";
  GridRun run = RunGrid(folder, {picture, "-o", output, "--off", "colours"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("unknown toggle \"colours\""), std::string::npos);
  EXPECT_EQ(RunGrid(folder, {picture}).status, 2);
  EXPECT_EQ(RunGrid(folder, {picture, "-o", output, "--koeff", "x"}).status, 2);

  run = RunGrid(folder, {picture, "-o", output, "--zoom", "1000%"});
  EXPECT_EQ(run.status, 1);
  // 40001 is 800 cells of 50 pixels and the closing pixel. The message repeats the zoom as it was
  // asked for.
  EXPECT_NE(run.err.find("При текущем масштабе (1000%) размеры рисунка составляют "
                         "40001х40001пикселей."),
            std::string::npos);
  // At 100 % the size is accepted, so this failure comes from writing into a folder that does not
  // exist.
  run = RunGrid(folder, {picture, "-o", folder / "none/grid.bmp", "--zoom", "100%"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Ошибка экспорта графического файла.\n");
  // Only the input picture may remain, which rules out leftover temporary files as well as a
  // partial export.
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(folder.FsPath()), {}).size(), 1u);
}

}  // namespace
}  // namespace kanvista
