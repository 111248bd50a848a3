/*
 * Runs a private CUPS server through a shell script and inspects the PDFs its queue produces with
 * command line tools. The constructor starts the server in a temporary folder and, once the script
 * has reported the socket, publishes it in CUPS_SERVER, which the queue commands inherit. Tests
 * then print, collect the files with WaitForJobs and hand their paths to the Pdf functions. Paths
 * are quoted for the shell, and most failures come back as empty strings.
 */
#include "print/test_print_server.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace kanvista::test {
namespace {

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Script() {
  return std::string(KANVISTA_SOURCE_DIR) + "/tools/dev/cups/test-print-server.sh";
}

}  // namespace

// Standard error is captured only if the command redirects it. An empty result can mean a failure
// or a command that printed nothing.
std::string CommandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return output;
  std::array<char, 4096> buffer{};
  std::size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    output.append(buffer.data(), got);
  // The pipe is read to its end first, so the command cannot block on a full pipe while pclose
  // waits for it.
  const int status = ::pclose(pipe);
  if (status != 0) return std::string();
  return output;
}

TestPrintServer::TestPrintServer(bool withQueue) {
  if (!std::filesystem::exists("/usr/sbin/cupsd")) {
    failure_ = "cupsd is not installed (package cups)";
    return;
  }
  const std::string command = Quoted(Script()) + " start " + Quoted(folder_.Path()) +
                              (withQueue ? std::string(" ") + kQueue : std::string()) + " 2>&1";
  const std::string output = CommandOutput(command);
  const std::string socket = folder_ / "cups.sock";
  // The socket's path in the output is the sign of success. Otherwise stop is run as well, to
  // clear up a half-started server.
  if (output.find(socket) == std::string::npos) {
    failure_ = "the test print server did not start: " + output;
    ::system((Quoted(Script()) + " stop " + Quoted(folder_.Path()) + " >/dev/null 2>&1").c_str());
    return;
  }
  ::setenv("CUPS_SERVER", socket.c_str(), 1);
  started_ = true;
}

// The body runs before folder_ is destroyed, so the stop script still finds the server's files.
TestPrintServer::~TestPrintServer() {
  ::system((Quoted(Script()) + " stop " + Quoted(folder_.Path()) + " >/dev/null 2>&1").c_str());
  ::unsetenv("CUPS_SERVER");
}

void TestPrintServer::RemoveQueue() const {
  ::system((std::string("/usr/sbin/lpadmin -x ") + kQueue + " >/dev/null 2>&1").c_str());
}

// The -E after -p enables the queue and lets it accept jobs; the device address points at
// JobFolder(), where WaitForJobs looks.
void TestPrintServer::RestoreQueue() const {
  const std::string ppd = std::string(KANVISTA_SOURCE_DIR) + "/tools/dev/cups/kanvista-test-a4.ppd";
  ::system(("/usr/sbin/lpadmin -p " + std::string(kQueue) + " -E -v " +
            Quoted("kanvista-keep:" + JobFolder()) + " -P " + Quoted(ppd) + " >/dev/null 2>&1")
               .c_str());
}

std::vector<std::string> TestPrintServer::WaitForJobs(std::size_t count,
                                                      std::chrono::seconds wait) const {
  const auto end = std::chrono::steady_clock::now() + wait;
  std::vector<std::string> jobs;
  for (;;) {
    // The list is rebuilt on each pass, so a file is never counted twice. With the error code, a
    // job folder that cannot be opened counts as empty.
    jobs.clear();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(JobFolder(), error))
      if (entry.path().extension() == ".pdf") jobs.push_back(entry.path().string());
    // job-N.pdf in the order of N.
    std::sort(jobs.begin(), jobs.end(), [](const std::string& a, const std::string& b) {
      // Shorter names go first, so job-9.pdf comes before job-10.pdf, which plain text order would
      // reverse.
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    // The check comes before the sleep, so the folder is read at least once, even with a zero
    // wait.
    if (jobs.size() >= count || std::chrono::steady_clock::now() > end) return jobs;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

int PdfPageCount(const std::string& pdf) {
  const std::string info = CommandOutput("pdfinfo " + Quoted(pdf) + " 2>/dev/null");
  const std::size_t at = info.find("Pages:");
  if (at == std::string::npos) return -1;
  // Skips the 6 characters of "Pages:"; atoi then passes over the padding before the number.
  return std::atoi(info.c_str() + at + 6);
}

std::string PdfText(const std::string& pdf, int page) {
  const std::string pages =
      page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : std::string();
  return CommandOutput("pdftotext" + pages + " " + Quoted(pdf) + " - 2>/dev/null");
}

std::string PdfPagePng(const std::string& pdf, int page, int dpi, const std::string& outStem) {
  // With -singlefile pdftoppm adds no page number to the name, so the result is exactly outStem
  // plus .png.
  const std::string command = "pdftoppm -png -singlefile -f " + std::to_string(page) + " -l " +
                              std::to_string(page) + " -r " + std::to_string(dpi) + " " +
                              Quoted(pdf) + " " + Quoted(outStem) + " 2>/dev/null";
  if (::system(command.c_str()) != 0) return std::string();
  const std::string png = outStem + ".png";
  return std::filesystem::exists(png) ? png : std::string();
}

}  // namespace kanvista::test
