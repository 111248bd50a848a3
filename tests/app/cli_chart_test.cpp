/*
 * Runs the chart command inside the test process against a temporary program folder and compares
 * its exit status, table and messages. Each test writes its own picture and, where threads matter,
 * a small catalogue at Sys/ColorsS.sys before it calls the command. Status 0 is success, 1 a
 * picture that could not be used and 2 a bad command line. The GIF input is assembled byte by byte
 * here, while the BMP input comes from the project's own writer.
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

// A GIF of at most four colours. Every pair of pixels follows a clear code, so all codes stay
// three bits wide and no compression is needed.
std::string TinyGif(int width, int height, const std::vector<ColorValue>& colors,
                    const std::vector<int>& indexes) {
  // Sizes are written as 16-bit words with the low byte first, as GIF requires. The indexes must
  // lie in 0 to 3 and there should be width x height of them, since nothing here checks either.
  std::string gif = "GIF89a";
  const auto word = [&](int value) {
    gif.push_back(char(value & 0xFF));
    gif.push_back(char(value >> 8));
  };
  word(width);
  word(height);
  // The length is passed explicitly because the literal holds zero bytes, at which a plain C
  // string would end.
  gif += std::string("\xF1\x00\x00", 3);  // a global map of 4 entries
  // The map promises four entries, so missing colours are filled with 0 to keep the bytes that
  // follow in place.
  for (int i = 0; i < 4; ++i) {
    const ColorValue color = i < int(colors.size()) ? colors[std::size_t(i)] : 0;
    gif += {char(RedOf(color)), char(GreenOf(color)), char(BlueOf(color))};
  }
  gif += ',';
  word(0), word(0), word(width), word(height);
  gif += std::string("\x00\x02", 2);  // no local map; codes start from 2 bits

  // With 2-bit data, code 4 clears the table and 5 ends the stream. Indexes 0, 1, 1, 1 become 4,
  // 0, 1, 4, 1, 1, 5.
  std::vector<int> codes;
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    if (i % 2 == 0) codes.push_back(4);
    codes.push_back(indexes[i]);
  }
  codes.push_back(5);
  std::string data;
  unsigned bits = 0, bitCount = 0;
  // Codes are packed from the lowest bit up. The seven codes of the four-pixel picture take 21
  // bits: two full bytes leave the loop and the last 5 bits are flushed after it.
  for (const int code : codes) {
    bits |= unsigned(code) << bitCount;
    bitCount += 3;
    while (bitCount >= 8) {
      data.push_back(char(bits & 0xFF));
      bits >>= 8;
      bitCount -= 8;
    }
  }
  if (bitCount > 0) data.push_back(char(bits));
  // A GIF data block states its length in one byte, so longer data is cut into pieces of at most
  // 255. The zero-length block added after the loop ends the image, and the semicolon ends the
  // file.
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::string block = data.substr(at, 255);
    gif.push_back(char(block.size()));
    gif += block;
  }
  gif += std::string("\x00;", 2);
  return gif;
}

class ChartCommandTest : public testing::Test {
 protected:
  // The Sys folder must exist before a test writes the catalogue, because opening a file for
  // writing does not create its folder.
  void SetUp() override {
    fs::create_directories(folder / "Sys");
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
  }

  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = (folder / name).string();
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the path is handed to a command.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Both streams are emptied first, so after a call they hold the output of that run alone.
  int Run(std::vector<std::string> args) {
    out.str({});
    err.str({});
    return cli::RunChartIn(folder.string() + "/", args, out, err);
  }

  // Must stay above folder, whose initialiser reads it; members are initialised in the order of
  // their declaration.
  test::TempFolder temp;
  fs::path folder = temp.FsPath();
  std::ostringstream out, err;
};

TEST_F(ChartCommandTest, PrintsTheMatchedPaleteTableAndTheTotals) {
  const std::string gif =
      TinyGif(4, 1, {MakeColor(255, 255, 255), MakeColor(200, 0, 0)}, {0, 1, 1, 1});
  DecodedPicture decoded;
  // The picture is decoded directly first, so that a build without GIF support skips the test and
  // does not report a wrong table.
  if (DecodeGif(std::span(reinterpret_cast<const std::uint8_t*>(gif.data()), gif.size()), 800,
                decoded) != DecodeStatus::Ok)
    GTEST_SKIP() << "no GIF decoder in this build";
  // The red thread is 0 + 30 + 26 = 56 of 765 away from the red of the picture.
  Write("Sys/ColorsS.sys",
        "5200\tSnow White\t\t2402\t1\t\t\t\t0415\t0415\t16777215\r\n"
        "321\tRed\t\t510\t9046\t\t3500\t\t\t\t1711816\r\n");
  const std::string picture = Write("red.gif", gif);

  ASSERT_EQ(Run({picture, "--brand", "madeira"}), 0) << err.str();
  const std::string header =
      "№\tОригинал\tСимвол\tDMC\tцв.DMC\tColor name\tНазв. цвета\tMadeira\tПлощадь\t"
      "Метраж\tМотков\tСтоимость\n";
  // Red fills three of the four cells, hence 75 %, and it is listed first although white holds the
  // top-left cell. The total of 0,09 differs from the 0,08 that the printed costs add up to, so it
  // cannot be rebuilt from the rounded column.
  EXPECT_EQ(out.str(), header +
                           "1\t200\t\t-1\t---\t---\t---\t---\t75 %\t0,039 м.\t< 0,01 шт.\t0,06\n"
                           "2\t16777215\t\t16777215\t5200\tSnow White\t\t2402\t25 %\t0,013 м.\t< "
                           "0,01 шт.\t0,02\n"
                           "\nСтоим.: 0,09\nОбщ. 50,0%\n");
  EXPECT_EQ(err.str(), "colour 1 (200): no thread within 7 %; the nearest is DMC 321 at 7,32 %\n");

  // The top-left cell is white: with it excluded only the red is counted.
  ASSERT_EQ(Run({picture, "--exclude-top-left"}), 0) << err.str();
  // The excluded white keeps its row and its 25 % share, but its length, skeins and cost become
  // dashes. Without --brand the thread number is 1 and no longer Madeira's 2402, because it comes
  // from another catalogue column.
  EXPECT_NE(out.str().find("\t1\t25 %\t---\t---\t---\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\nСтоим.: 0,06\n"), std::string::npos) << out.str();
}

// None of these pictures exists, yet the status is 2 and not 1: the arguments are judged before a
// file is opened. The unknown brand is answered with a list of the valid names.
TEST_F(ChartCommandTest, RefusesBadArgumentsWithUsage) {
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(Run({"a.gif", "--brand"}), 2);
  EXPECT_EQ(Run({"a.gif", "--brand", "Belka"}), 2);
  EXPECT_NE(err.str().find("\"Китай (Bestex)\""), std::string::npos);
  EXPECT_EQ(Run({"a.gif", "b.gif"}), 2);
  EXPECT_EQ(Run({"a.gif", "--colours", "32"}), 2);
}

TEST_F(ChartCommandTest, ReducesAPictureThatNeedsItWithTheChosenPalette) {
  Raster picture(3, 2);
  picture.Fill(MakeColor(250, 240, 230));
  picture.Set(0, 0, MakeColor(10, 20, 30));
  const std::string bmp = Write("two.bmp", EncodeBmp24(picture));
  Write("Sys/ColorsS.sys",
        "310\tBlack\t\t\t\t\t\t\t\t\t0\r\n"
        "3865\tWinter White\t\t\t\t\t\t\t\t\t16448250\r\n");

  // Monochrome: the near-black and the near-white become black and white.
  ASSERT_EQ(Run({bmp, "--palette", "3", "--dither", "6"}), 0) << err.str();
  EXPECT_NE(out.str().find("\n1\t16777215\t"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\n2\t0\t\t0\t310\t"), std::string::npos) << out.str();

  // A list index past its list is the reducer's refusal, with the intake's message.
  EXPECT_EQ(Run({bmp, "--palette", "7"}), 1);
  EXPECT_NE(err.str().find("Не удалось загрузить изображение.\n"), std::string::npos) << err.str();
  EXPECT_EQ(Run({bmp, "--colors", "x"}), 2);
}

TEST_F(ChartCommandTest, SpeaksThePictureMessagesOfTheProgram) {
  EXPECT_EQ(Run({Write("a.txt", "text")}), 1);
  EXPECT_EQ(err.str(), "Тип графического файла должен быть bmp, gif, jpg или jpeg.\n");
  EXPECT_EQ(Run({(folder / "missing.gif").string()}), 1);
  EXPECT_EQ(err.str(), "Не могу обнаружить файл \"" + (folder / "missing.gif").string() + "\".\n");
}

}  // namespace
}  // namespace kanvista
