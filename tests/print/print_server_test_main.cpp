// The print tests' own CUPS server comes up before the application asks for printers, and goes
// with the process. KANVISTA_TEST_WITH_QUEUE says whether it holds the PDF queue.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>
#include <memory>

#include "print/test_print_server.h"

namespace kanvista::test {

TestPrintServer* g_printServer = nullptr;

TestPrintServer& PrintServer() { return *g_printServer; }

}  // namespace kanvista::test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  bool listing = false;
  for (int i = 1; i < argc; ++i) listing |= std::strcmp(argv[i], "--gtest_list_tests") == 0;
  std::unique_ptr<kanvista::test::TestPrintServer> server;
  // Listing the tests starts no server.
  if (!listing) {
    server = std::make_unique<kanvista::test::TestPrintServer>(KANVISTA_TEST_WITH_QUEUE != 0);
    kanvista::test::g_printServer = server.get();
  }
  int status = 0;
  {
    QApplication app(argc, argv);
    status = RUN_ALL_TESTS();
  }
  server.reset();
  return status;
}
