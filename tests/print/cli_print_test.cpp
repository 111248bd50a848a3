// kanvista-chart print against the test's own print server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/cli_command.h"
#include "core/codecs/bmp_writer.h"
#include "print/print_server_access.h"
#include "print/printer_device.h"
#include "support/temp_folder.h"

namespace kanvista {
namespace {

bool WriteBmp(const Raster& picture, const std::string& path) {
  std::ofstream file(path, std::ios::binary);
  const std::string bytes = EncodeBmp24(picture);
  file.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(file);
}

// Runs the command as a user would, with a chart file, a program folder and a settings file of its
// own in a temporary folder, and then looks at what reached the print server.
class CliPrintTest : public testing::Test {
 protected:
  void SetUp() override {
    KANVISTA_NEED_PRINT_SERVER();
    std::filesystem::create_directories(folder_ / "program/Sys");
    // A 60 x 40 picture in two colours: 120 x 80 mm at 2,0 mm cells, one A4 page.
    Raster picture(60, 40);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) picture.Set(x, y, x < 30 ? kBlack : kWhite);
    ASSERT_TRUE(WriteBmp(picture, folder_ / "chart.bmp"));
    // The server keeps jobs from earlier tests, so the number present now is the baseline that
    // Jobs skips.
    jobsBefore_ = test::PrintServer().WaitForJobs(0).size();
  }
  // The last `count` jobs, once this test has printed them.
  std::vector<std::string> Jobs(std::size_t count) {
    std::vector<std::string> jobs = test::PrintServer().WaitForJobs(jobsBefore_ + count);
    // The minimum keeps the erase within the list if the server returns fewer jobs than were there
    // at the start; the result is then empty.
    jobs.erase(jobs.begin(), jobs.begin() + std::ptrdiff_t(std::min(jobsBefore_, jobs.size())));
    return jobs;
  }
  // Puts the chart file before the given arguments and empties both streams, so a check after a
  // run sees the output of that run alone.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), folder_ / "chart.bmp");
    out_.str("");
    err_.str("");
    return cli::RunPrintIn(folder_ / "program/", folder_ / "settings.reg", args, out_, err_);
  }
  test::TempFolder folder_;
  std::size_t jobsBefore_ = 0;
  std::ostringstream out_, err_;
};

TEST_F(CliPrintTest, PrintsTheChartAndTheLegendWithoutDialogs) {
  ASSERT_EQ(Run({"--cell-tenths", "20", "--copies", "2"}), 0) << err_.str();
  // The reported 1 counts pages of the chart, not sheets: with two copies the job's PDF has two
  // pages.
  EXPECT_EQ(out_.str(), std::string("printed\t") + test::TestPrintServer::kQueue + "\t1\n");
  ASSERT_EQ(Run({"--legend", "--printer", test::TestPrintServer::kQueue}), 0) << err_.str();
  const std::vector<std::string> jobs = Jobs(2);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(test::PdfPageCount(jobs[0]), 2);
  EXPECT_EQ(test::PdfPageCount(jobs[1]), 1);
}

TEST_F(CliPrintTest, SeveralPagesAreAskedAboutAndAnsweredYesAndTheRangeIsChecked) {
  // 120 x 80 mm at 10,0 mm cells: 600 x 400 mm.
  ASSERT_EQ(Run({"--cell-tenths", "100", "--pages", "2-3"}), 0) << err_.str();
  EXPECT_NE(err_.str().find("Печать будет произведена на нескольких листах.\n"), std::string::npos);
  // Pages 2-3 are two pages, and that is the number reported and found in the PDF.
  EXPECT_EQ(out_.str(), std::string("printed\t") + test::TestPrintServer::kQueue + "\t2\n");
  // A range outside the chart's pages or an unknown printer gives 1, whereas an argument that
  // cannot be parsed gives 2.
  EXPECT_EQ(Run({"--cell-tenths", "100", "--pages", "30-31"}), 1);
  EXPECT_NE(err_.str().find("pages 30-31"), std::string::npos);
  EXPECT_EQ(Run({"--printer", "Nowhere"}), 1);
  EXPECT_EQ(Run({"--pages", "x"}), 2);
  const std::vector<std::string> jobs = Jobs(1);
  // One job in total shows that the three refused runs sent nothing to the printer.
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(test::PdfPageCount(jobs[0]), 2);
}

}  // namespace
}  // namespace kanvista
