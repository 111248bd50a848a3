// Runs the built kanvista-chart program on pictures written by the test.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/base/atomic_file.h"
#include "core/codecs/bmp_writer.h"
#include "support/bmp_fixture.h"
#include "support/case_name.h"
#include "support/gif_fixture.h"
#include "support/jpeg_fixture.h"
#include "support/temp_folder.h"

namespace kanvista {
namespace {

namespace fs = std::filesystem;

// A status of -1 means that the program did not end by a normal exit.
struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// A file that cannot be opened reads as an empty string, the same as one without content.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sends the two streams to separate files in the test's folder, so that facts and messages can be
// compared exactly. The paths are wrapped in single quotes and must not contain one.
ProgramRun RunInfo(const fs::path& folder, const std::string& picture) {
  const fs::path out = folder / "stdout.txt", err = folder / "stderr.txt";
  const std::string command = std::string("'") + KANVISTA_CHART_PROGRAM + "' info '" + picture +
                              "' >'" + out.string() + "' 2>'" + err.string() + "'";
  ProgramRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadText(out);
  run.err = ReadText(err);
  return run;
}

// Map entries differ only in their red value, which holds for up to 256 of them. All 20 pixels use
// entry 3, so the map needs at least four entries, and the picture shows one colour however large
// its map is.
std::string GifWithMap(int entries) {
  test::GifFields fields;
  fields.width = 5;
  fields.height = 4;
  for (int i = 0; i < entries; ++i) fields.globalMap.push_back(MakeColor(std::uint8_t(i), 9, 9));
  test::GifFrameSpec frame;
  frame.width = 5;
  frame.height = 4;
  frame.indexes.assign(20, 3);
  fields.frames = {frame};
  return test::EncodeTestGif(fields);
}

struct CliCase {
  const char* behaviour;
  const char* name;
  std::function<std::string()> file;  // nothing is written when empty
  int status;
  const char* out;
  const char* err;  // "{path}" stands for the picture's path
  friend void PrintTo(const CliCase& c, std::ostream* os) { *os << c.behaviour; }
};

class CliInfoTest : public testing::TestWithParam<CliCase> {};

// The picture is written first, the program is run on it, and then status, output and messages are
// compared in full, so an unexpected extra line on either stream fails the case.
TEST_P(CliInfoTest, PrintsTheFactsOrTheMessage) {
  const CliCase& c = GetParam();
  const test::TempFolder temp;
  const fs::path folder = temp.FsPath();
  const std::string path = (folder / c.name).string();
  // An empty function leaves the path without a file, which is how the missing-file case is made.
  if (c.file) {
    ASSERT_TRUE(WriteFileAtomically(path, c.file()));
  }

  const ProgramRun run = RunInfo(folder, path);
  std::string err = c.err;
  // The temporary path is known only at run time, so the marker's six characters are replaced
  // here. Only the first marker in a message is filled in.
  if (const std::size_t at = err.find("{path}"); at != std::string::npos) err.replace(at, 6, path);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, err);
}

// The GIF rows show that the size of the map decides whether reduction is needed: 32 entries give
// no and 64 give yes, although both pictures use a single colour. Only GIF output has a colormap
// line. The JPEG rows sit on both sides of the size limit, 800 accepted and 801 refused. The
// damaged BMP keeps 200 bytes, while its 30 rows of 92 padded bytes would need 2760 for the pixels
// alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliInfoTest,
    testing::Values(
        CliCase{"a GIF of 32 map entries", "small.gif", [] { return GifWithMap(32); }, 0,
                "width\t5\nheight\t4\ntype\tGIF\ncolormap\t32\nreduction\tno\n", ""},
        CliCase{"a GIF of 64 map entries", "more.gif", [] { return GifWithMap(64); }, 0,
                "width\t5\nheight\t4\ntype\tGIF\ncolormap\t64\nreduction\tyes\n", ""},
        CliCase{"a two-colour BMP", "two.bmp", test::TwoColourBmp, 0,
                "width\t3\nheight\t2\ntype\tBMP\nreduction\tyes\n", ""},
        CliCase{"an 800 square JPEG", "photo.jpeg",
                [] { return test::EncodeTestJpeg(Raster(800, 800), test::JpegKind::Progressive); },
                0, "width\t800\nheight\t800\ntype\tJPEG\nreduction\tyes\n", ""},
        CliCase{"a JPEG 801 wide", "wide.jpg",
                [] { return test::EncodeTestJpeg(Raster(801, 10), test::JpegKind::Baseline); }, 1,
                "",
                "В данной версии программы ограничение размера исходного изображения - "
                "800х800 пикселей.\n"},
        CliCase{"a damaged BMP", "cut.bmp",
                [] { return EncodeBmp24(Raster(30, 30)).substr(0, 200); }, 1, "",
                "Ошибка загрузки изображения \"{path}\".\n"},
        CliCase{"a missing file", "missing.gif", nullptr, 1, "",
                "Не могу обнаружить файл \"{path}\".\n"},
        CliCase{"another type", "picture.png", [] { return std::string("png"); }, 1, "",
                "Тип графического файла должен быть bmp, gif, jpg или jpeg.\n"}),
    test::BehaviourName());

}  // namespace
}  // namespace kanvista
