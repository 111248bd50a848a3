/*
 * Lets settings tests handle raw files, run code in a forked child and watch a store while it
 * fails at a chosen value. FailingStore stands between the code under test and a real store:
 * ReadOk and WriteOk decide from its public fields whether a call goes on to the inner one.
 */
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "settings/settings_store.h"
#include "support/temp_folder.h"

namespace kanvista::test {

// A file that cannot be opened gives an empty string, just as an empty file does.
inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Runs `body` in a child process and gives its exit status, or -1 when it did not exit.
inline int RunInChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  // _exit skips the exit handlers, static destructors and buffered output that the child copied
  // from its parent. Only the low 8 bits of the result survive: 256 comes back as 0.
  if (child == 0) ::_exit(body());
  int status = 0;
  // The fork check comes first because waitpid with -1 would wait for any child.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Forwards to a real store, logs what is asked of it, and fails on demand: every question
// about the value `failAt`, or only its write with `failWritesOnly`.
class FailingStore : public SettingsStore {
 public:
  // Keeps only a reference, so the real store must outlive this one.
  explicit FailingStore(SettingsStore& inner) : inner_(inner) {}

  std::string failAt;
  bool failWritesOnly = false;
  std::vector<std::string> visited;  // value names read or written, in order

  bool OpenKey(const std::string& path, bool canCreate) override {
    return inner_.OpenKey(path, canCreate);
  }
  bool CloseKey() override { return inner_.CloseKey(); }
  bool BeginChanges() override { return inner_.BeginChanges(); }
  bool EndChanges() override { return inner_.EndChanges(); }
  ValuePresence ValueExists(const std::string& name) override {
    visited.push_back(name);
    if (!failWritesOnly && name == failAt) return ValuePresence::Unknown;
    return inner_.ValueExists(name);
  }
  bool ReadString(const std::string& name, std::string& value) override {
    return ReadOk(name) && inner_.ReadString(name, value);
  }
  bool ReadInteger(const std::string& name, std::int32_t& value) override {
    return ReadOk(name) && inner_.ReadInteger(name, value);
  }
  bool ReadBool(const std::string& name, bool& value) override {
    return ReadOk(name) && inner_.ReadBool(name, value);
  }
  bool ReadFixed4(const std::string& name, double& value) override {
    return ReadOk(name) && inner_.ReadFixed4(name, value);
  }
  bool WriteString(const std::string& name, const std::string& value) override {
    return WriteOk(name) && inner_.WriteString(name, value);
  }
  bool WriteInteger(const std::string& name, std::int32_t value) override {
    return WriteOk(name) && inner_.WriteInteger(name, value);
  }
  bool WriteBool(const std::string& name, bool value) override {
    return WriteOk(name) && inner_.WriteBool(name, value);
  }
  bool WriteFixed4(const std::string& name, double value) override {
    return WriteOk(name) && inner_.WriteFixed4(name, value);
  }

 private:
  // Does not log: a value asked for with ValueExists and then read appears in `visited` once. A
  // refusal stops the caller's &&, so its output argument stays untouched.
  bool ReadOk(const std::string& name) const { return failWritesOnly || name != failAt; }
  // Logs before it decides, so `visited` also holds the refused writes.
  bool WriteOk(const std::string& name) {
    visited.push_back(name);
    return name != failAt;
  }

  SettingsStore& inner_;
};

}  // namespace kanvista::test
