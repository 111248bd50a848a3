#pragma once

#include <gtest/gtest.h>

#include "print/test_print_server.h"

namespace kanvista::test {

// The server print_server_test_main.cpp started for this process.
TestPrintServer& PrintServer();

}  // namespace kanvista::test

// Ends a test whose print server could not start, saying why.
#define KANVISTA_NEED_PRINT_SERVER()                     \
  ASSERT_TRUE(::kanvista::test::PrintServer().Started()) \
      << ::kanvista::test::PrintServer().Failure()
