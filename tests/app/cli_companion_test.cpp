// kanvista-chart starts without the toolkit and hands the drawing commands to its companion.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/base/atomic_file.h"
#include "core/codecs/bmp_writer.h"
#include "support/temp_folder.h"

namespace kanvista {
namespace {

namespace fs = std::filesystem;

// The status stays -1 when the shell could not be started or the command did not exit normally, so
// it cannot be mistaken for an exit code.
struct ShellRun {
  int status = -1;
  std::string output;
};

// Both output streams are merged into one string, because the redirection is appended to the
// command. It applies to the last command only if several are chained.
ShellRun RunShell(const std::string& command) {
  ShellRun run;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
    run.output.append(buffer, n);
  // Closing the pipe waits for the command and yields its raw wait status, so it must come after
  // the reading loop has reached the end.
  const int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// One palette index per pixel, row by row: a 2 x 1 picture and a 2 x 2 checkerboard.
constexpr std::uint8_t kTwoPixels[] = {0, 1};
constexpr std::uint8_t kFourPixels[] = {0, 1, 1, 0};

// Single quotes keep spaces and most special characters from the shell; the path itself must
// contain no single quote.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

TEST(CliCompanionTest, KanvistaChartLoadsNoToolkitLibrary) {
  const ShellRun libraries = RunShell("ldd " + Quoted(KANVISTA_CHART_PROGRAM));
  ASSERT_EQ(libraries.status, 0) << libraries.output;
  // Outside the sanitised build it is one static program and loads nothing at all.
  const bool loadsNothing = libraries.output.find("statically linked") != std::string::npos;
  // Requires a recognisable answer from ldd first. Otherwise the search for libQt below would also
  // pass on empty or unrelated output.
  EXPECT_TRUE(loadsNothing || libraries.output.find("libc.so") != std::string::npos)
      << libraries.output;
  EXPECT_EQ(libraries.output.find("libQt"), std::string::npos) << libraries.output;
}

TEST(CliCompanionTest, WithoutItsCompanionOnlyTheDrawingCommandsFail) {
  const test::TempFolder temp;
  const fs::path alone = temp.FsPath() / "kanvista-chart";
  // The program is copied by itself into a fresh folder, so no companion lies next to it.
  fs::copy_file(KANVISTA_CHART_PROGRAM, alone);
  const fs::path picture = temp.FsPath() / "in.bmp";
  const std::vector<ColorValue> palette = {MakeColor(10, 20, 30), MakeColor(200, 100, 0)};
  ASSERT_TRUE(WriteFileAtomically(picture.string(), EncodeIndexedBmp24(2, 1, palette, kTwoPixels)));

  // Reducing needs no drawing, so it must succeed without the companion; the grid command after it
  // must fail with status 1, name what it could not start and leave no output file.
  const ShellRun reduce = RunShell(Quoted(alone) + " reduce " + Quoted(picture) + " -o " +
                                   Quoted(temp.FsPath() / "out.bmp"));
  EXPECT_EQ(reduce.status, 0) << reduce.output;
  EXPECT_NE(reduce.output.find("colors\t2"), std::string::npos) << reduce.output;

  const ShellRun grid = RunShell(Quoted(alone) + " grid " + Quoted(picture) + " -o " +
                                 Quoted(temp.FsPath() / "grid.bmp"));
  EXPECT_EQ(grid.status, 1);
  EXPECT_NE(grid.output.find("cannot start kanvista-chart-drawing, which draws for \"grid\""),
            std::string::npos)
      << grid.output;
  EXPECT_FALSE(fs::exists(temp.FsPath() / "grid.bmp"));
}

TEST(CliCompanionTest, DrawingCommandsRunThroughKanvistaChart) {
  const test::TempFolder temp;
  const fs::path picture = temp.FsPath() / "in.bmp";
  const std::vector<ColorValue> palette = {MakeColor(10, 20, 30), MakeColor(200, 100, 0)};
  ASSERT_TRUE(
      WriteFileAtomically(picture.string(), EncodeIndexedBmp24(2, 2, palette, kFourPixels)));
  const ShellRun pages = RunShell(Quoted(KANVISTA_CHART_PROGRAM) + " pages " + Quoted(picture) +
                                  " --printable 2000x3000 --margins 10,10,10,10");
  EXPECT_EQ(pages.status, 0) << pages.output;
  // An unknown command is a usage error with status 2, distinct from the status 1 given when the
  // companion cannot be started.
  const ShellRun unknown = RunShell(Quoted(KANVISTA_CHART_PROGRAM) + " frobnicate");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.output.find("unknown command \"frobnicate\""), std::string::npos);
}

}  // namespace
}  // namespace kanvista
