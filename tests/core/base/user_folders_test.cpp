/*
 * Checks how the user's folders follow from the environment: an absolute XDG variable wins, a
 * relative one gives way to the home folder, and with neither the data folder is empty. The tests
 * of a process share its environment, so the fixture saves each variable before changing it and
 * restores it at the end.
 */
#include "core/base/user_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kanvista {
namespace {

// Sets variables for one test and puts them back after.
class EnvironmentTest : public testing::Test {
 protected:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // The value is copied because setenv may invalidate the pointer from getenv. nullopt keeps an
    // unset variable apart from an empty one.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvironmentTest() override {
    // Goes backwards so that a name set twice ends with the value it had first.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first, it->second->c_str(), 1);
      else
        unsetenv(it->first);
    }
  }

 private:
  // Names are kept as pointers, so Set needs text that outlives the fixture, such as a literal.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(EnvironmentTest, AbsoluteVariablesNameTheFolders) {
  // The slash at the end must not be doubled in the result.
  Set("XDG_CONFIG_HOME", "/conf/");
  Set("XDG_DATA_HOME", "/data");
  const UserFolders folders = UserFoldersFromEnvironment();
  EXPECT_EQ(folders.config, "/conf/kanvista/");
  EXPECT_EQ(folders.data, "/data/kanvista/");
}

TEST_F(EnvironmentTest, RelativeVariablesFallBackToTheHomeFolder) {
  Set("XDG_CONFIG_HOME", "conf");
  Set("XDG_DATA_HOME", "data");
  Set("HOME", "/home/someone");
  const UserFolders folders = UserFoldersFromEnvironment();
  EXPECT_EQ(folders.config, "/home/someone/.config/kanvista/");
  EXPECT_EQ(folders.data, "/home/someone/.local/share/kanvista/");
}

TEST_F(EnvironmentTest, WithoutAHomeThereIsNoDataFolder) {
  Set("XDG_DATA_HOME", nullptr);
  Set("HOME", nullptr);
  EXPECT_EQ(UserFoldersFromEnvironment().data, "");
}

}  // namespace
}  // namespace kanvista
