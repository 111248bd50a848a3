/*
 * Checks which neighbours of a target file RemoveStaleTemporaryFiles deletes: files named after
 * the target, then .tmp and six letters or digits. The parameterised cases put one neighbour
 * beside settings.reg and look whether it goes, while the last test makes real leftovers by
 * killing a process as it writes.
 */
#include "core/base/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/case_name.h"
#include "support/temp_folder.h"

namespace kanvista {
namespace {

// What a start finds beside settings.reg, and whether it goes.
struct LeftoverCase {
  const char* behaviour;
  const char* name;
  bool folder;
  bool removed;
  // Lets a failing case print its description instead of the raw bytes of the struct.
  friend void PrintTo(const LeftoverCase& c, std::ostream* os) { *os << c.behaviour; }
};

class StaleTemporaryFileTest : public testing::TestWithParam<LeftoverCase> {};

TEST_P(StaleTemporaryFileTest, OnlyOurOwnLeftoversGo) {
  const LeftoverCase& c = GetParam();
  test::TempFolder folder;
  const std::string target = folder / "settings.reg";
  std::ofstream(target) << "REGEDIT4\n";
  const std::string other = folder / c.name;
  if (c.folder)
    ::mkdir(other.c_str(), 0755);
  else
    std::ofstream(other) << "half a save";
  // The result counts the files removed, so a neighbour that stays must give 0.
  EXPECT_EQ(RemoveStaleTemporaryFiles(target), c.removed ? 1 : 0);
  EXPECT_EQ(std::filesystem::exists(other), !c.removed);
  EXPECT_TRUE(std::filesystem::exists(target));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StaleTemporaryFileTest,
    testing::Values(LeftoverCase{"killed save", "settings.reg.tmpA1b2C3", false, true},
                    LeftoverCase{"another file's leftover", "ColorsS.sys.tmpA1b2C3", false, false},
                    LeftoverCase{"not six characters", "settings.reg.tmpA1b2", false, false},
                    LeftoverCase{"not letters or digits", "settings.reg.tmpA1-2C3", false, false},
                    LeftoverCase{"the copy of a bad file", "settings.reg.bad", false, false},
                    LeftoverCase{"a folder of that name", "settings.reg.tmpA1b2C3", true, false}),
    test::BehaviourName());

TEST(StaleTemporaryFileTest, WritesKilledMidwayLeaveNothingAfterTheNextStart) {
  test::TempFolder folder;
  const std::string target = folder / "ColorsS.sys";
  // 4 MiB makes a write long enough for a kill to land in the middle of it.
  const std::string big(4 << 20, 'x');
  // The wait grows from 20 ms to 48 ms over the five rounds, so the kills fall at different points
  // of a write.
  for (int round = 0; round < 5; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child writes until the signal ends it, so it does not run on into the checks below.
    if (child == 0)
      for (;;) WriteFileAtomically(target, big);
    ::usleep(20000 + 7000 * round);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
  RemoveStaleTemporaryFiles(target);
  // The target itself may be absent if no write was completed, so the loop asks only that whatever
  // is there is the target.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    EXPECT_EQ(entry.path().filename(), "ColorsS.sys") << "left behind";
}

}  // namespace
}  // namespace kanvista
