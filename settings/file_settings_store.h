#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_file_format.h"
#include "settings/settings_store.h"

namespace kanvista {

// No settings file this program writes comes near this; a larger one is refused unread.
constexpr std::size_t kMaxSettingsFileBytes = 1u << 20;

// $XDG_CONFIG_HOME/kanvista/settings.reg, or ~/.config/kanvista/settings.reg when the
// variable is unset or not an absolute path; empty when there is no home folder either.
std::string DefaultSettingsFilePath();

// The settings store kept in one file (see settings_file_format.h). Opening a key reads the
// file again, so that what other programs wrote in between is kept; closing a key that was
// changed writes the whole file atomically, creating its folder when missing.
//
// A file with lines that are not in the format answers for every value it could read; a
// value it did not find is Unknown, since it might lie on a bad line. Before such a file, or
// one whose value of another type is overwritten, is rewritten, its text is copied to the
// same name with ".bad" added (the newest such copy is kept), so that nothing the user wrote
// is lost.
class FileSettingsStore : public SettingsStore {
 public:
  explicit FileSettingsStore(std::string filePath = DefaultSettingsFilePath());

  const std::string& FilePath() const { return filePath_; }

  bool OpenKey(const std::string& path, bool canCreate) override;
  bool CloseKey() override;
  ValuePresence ValueExists(const std::string& name) override;

  bool ReadString(const std::string& name, std::string& value) override;
  bool ReadInteger(const std::string& name, std::int32_t& value) override;
  bool ReadBool(const std::string& name, bool& value) override;
  bool ReadFixed4(const std::string& name, double& value) override;

  bool BeginChanges() override;
  bool EndChanges() override;

  bool WriteString(const std::string& name, const std::string& value) override;
  bool WriteInteger(const std::string& name, std::int32_t value) override;
  bool WriteBool(const std::string& name, bool value) override;
  bool WriteFixed4(const std::string& name, double value) override;

 private:
  const SettingsValue* Find(const std::string& name, SettingsValueType type);
  bool Put(SettingsValue value);
  bool Reload();
  bool Flush();

  std::string filePath_;
  std::vector<SettingsKey> keys_;
  bool complete_ = true;
  std::string fileText_;   // the file as last read, for its copy
  bool keepCopy_ = false;  // the file has lines or values this program cannot read
  bool changing_ = false;  // between BeginChanges and EndChanges
  bool keyOpen_ = false;
  std::optional<std::size_t> openKey_;  // none while a missing key is open without creating it
  bool dirty_ = false;
};

}  // namespace kanvista
