#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace kanvista::test {

// A real CUPS server of the test's own (tools/dev/cups/test-print-server.sh): its own
// configuration, spool and socket in a temporary folder, found by the program through
// CUPS_SERVER, with one PDF queue (A4, printable area 200 x 287 mm, 600 dpi) or none. The
// server stops and its folder goes when this does.
class TestPrintServer {
 public:
  static constexpr const char* kQueue = "KanvistaTest";

  // With `withQueue` false the server has no printer at all.
  explicit TestPrintServer(bool withQueue = true);
  ~TestPrintServer();
  TestPrintServer(const TestPrintServer&) = delete;
  TestPrintServer& operator=(const TestPrintServer&) = delete;

  // False, with the reason in Failure(), when cupsd is missing or did not start.
  bool Started() const { return started_; }
  const std::string& Failure() const { return failure_; }

  // The PDF files of the finished jobs, oldest first, once there are `count` of them and the
  // queue is idle; fewer when the wait runs out.
  std::vector<std::string> WaitForJobs(std::size_t count,
                                       std::chrono::seconds wait = std::chrono::seconds(60)) const;
  std::string JobFolder() const { return folder_ / "jobs"; }
  // Takes the queue away, as when a printer is removed while the program runs, and puts it
  // back.
  void RemoveQueue() const;
  void RestoreQueue() const;

 private:
  TempFolder folder_;
  bool started_ = false;
  std::string failure_;
};

// What a command prints on its output; empty when it fails.
std::string CommandOutput(const std::string& command);
// The page count pdfinfo gives, or -1.
int PdfPageCount(const std::string& pdf);
// The text of one page (1-based), or of every page for 0, as pdftotext lays it out.
std::string PdfText(const std::string& pdf, int page = 0);
// One page rasterised at `dpi` by pdftoppm into a PNG file; its path, or empty.
std::string PdfPagePng(const std::string& pdf, int page, int dpi, const std::string& outStem);

}  // namespace kanvista::test
