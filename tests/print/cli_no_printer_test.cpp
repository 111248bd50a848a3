// kanvista-chart print with a print server that has no printer.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/cli/cli_command.h"
#include "core/codecs/bmp_writer.h"
#include "print/print_server_access.h"
#include "print/printer_device.h"
#include "support/temp_folder.h"

namespace kanvista {
namespace {

// The stream's state at the end covers the whole job: a failed open makes the write do nothing,
// and the result is false.
bool WriteBmp(const Raster& picture, const std::string& path) {
  std::ofstream file(path, std::ios::binary);
  const std::string bytes = EncodeBmp24(picture);
  file.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(file);
}

TEST(CliNoPrinterTest, SaysAPrinterIsNeededAndFails) {
  KANVISTA_NEED_PRINT_SERVER();
  test::TempFolder folder;
  Raster picture(4, 4);
  picture.Fill(kBlack);
  ASSERT_TRUE(WriteBmp(picture, folder / "chart.bmp"));
  std::ostringstream out, err;
  // The chart file is valid, so the lack of a printer is what ends the run. The message goes to
  // the error stream with exit code 1, and standard output stays empty for scripts that read it.
  EXPECT_EQ(cli::RunPrintIn(folder / "", folder / "settings.reg", {folder / "chart.bmp"}, out, err),
            1);
  EXPECT_NE(err.str().find(std::string(kMsgInstallPrinter) + "\n"), std::string::npos);
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace kanvista
