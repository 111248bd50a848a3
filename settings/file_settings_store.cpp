/*
 * Holds settings keys in memory and mirrors them in one text file, which Reload parses and Flush
 * rewrites whole. Outside a change session, OpenKey reads the file and CloseKey writes it if
 * something changed. Between BeginChanges and EndChanges the file is read once and written at most
 * once, however many keys are opened. Value reads and writes act on the key opened last. The
 * file's earlier text is held until Flush has put it into the copy, if one is due.
 */
#include "settings/file_settings_store.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/base/atomic_file.h"
#include "core/base/user_folders.h"

namespace kanvista {
namespace {

// Creates every missing folder of `folder`. New folders are private, as XDG asks of the
// configuration folders it creates.
bool MakeFolders(const std::string& folder) {
  if (folder.empty()) return true;
  // The search starts after the first character so that a leading slash gives no empty name:
  // "/a/b" makes "/a", then "/a/b". At the end `slash` is npos and the part is the whole path.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // EEXIST also comes for a plain file of that name, so the last part is checked to be a folder.
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string DefaultSettingsFilePath() {
  // The file name is appended without a separator, so the folder has to end in a slash.
  const std::string folder = UserFoldersFromEnvironment().config;
  return folder.empty() ? std::string() : folder + "settings.reg";
}

FileSettingsStore::FileSettingsStore(std::string filePath) : filePath_(std::move(filePath)) {}

bool FileSettingsStore::Reload() {
  if (filePath_.empty()) return false;
  std::string text;
  switch (ReadWholeFile(filePath_, kMaxSettingsFileBytes, text)) {
    // A missing file is an empty but complete store: its values are Missing, not Unknown, and
    // there is no text to copy.
    case ReadStatus::Missing:
      keys_.clear();
      complete_ = true;
      fileText_.clear();
      keepCopy_ = false;
      return true;
    case ReadStatus::Ok: {
      SettingsFileContent content = ParseSettingsFile(text);
      keys_ = std::move(content.keys);
      complete_ = content.complete;
      fileText_ = std::move(text);
      keepCopy_ = !complete_;
      return true;
    }
    case ReadStatus::Failed:
    // The keys in memory stay as they were when the file cannot be read.
    case ReadStatus::TooLarge:
      break;
  }
  return false;
}

bool FileSettingsStore::Flush() {
  const std::size_t slash = filePath_.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(filePath_.substr(0, slash)))
    return false;
  if (keepCopy_) {
    // The copy goes first: if it fails, the settings file is not touched and the copy is still due
    // at the next Flush.
    if (!WriteFileAtomically(filePath_ + ".bad", fileText_)) return false;
    keepCopy_ = false;
  }
  if (!WriteFileAtomically(filePath_, FormatSettingsFile(keys_))) return false;
  // The file now holds just what was formatted from `keys_`, so no unread lines are left in it.
  complete_ = true;
  return true;
}

bool FileSettingsStore::BeginChanges() {
  CloseKey();
  // After a failed read `changing_` stays false, and EndChanges then reports failure instead of
  // writing over the file.
  changing_ = Reload();
  return changing_;
}

bool FileSettingsStore::EndChanges() {
  CloseKey();
  if (!changing_) return false;
  changing_ = false;
  if (!dirty_) return true;
  dirty_ = false;
  return Flush();
}

bool FileSettingsStore::OpenKey(const std::string& path, bool canCreate) {
  CloseKey();
  // While changes are being made the keys in memory are the newest.
  if (!IsValidKeyPath(path) || (!changing_ && !Reload())) return false;
  openKey_.reset();
  for (std::size_t i = 0; i < keys_.size(); ++i)
    if (SettingsNamesEqual(keys_[i].path, path)) openKey_ = i;
  if (!openKey_ && canCreate) {
    keys_.push_back(SettingsKey{path, {}});
    openKey_ = keys_.size() - 1;
    // A new key alone counts as a change and is written even if no value follows.
    dirty_ = true;
  }
  // A missing key opens successfully too: its values are reported as absent, and Put refuses to
  // write.
  keyOpen_ = true;
  return true;
}

bool FileSettingsStore::CloseKey() {
  if (!keyOpen_) return true;
  keyOpen_ = false;
  openKey_.reset();
  // During a change session the write is left to EndChanges, and `dirty_` carries over from key to
  // key.
  if (!dirty_ || changing_) return true;
  dirty_ = false;
  return Flush();
}

ValuePresence FileSettingsStore::ValueExists(const std::string& name) {
  if (!keyOpen_) return ValuePresence::Unknown;
  if (openKey_ && FindSettingsValue(keys_[*openKey_], name) != nullptr)
    return ValuePresence::Present;
  return complete_ ? ValuePresence::Missing : ValuePresence::Unknown;
}

const SettingsValue* FileSettingsStore::Find(const std::string& name, SettingsValueType type) {
  if (!keyOpen_ || !openKey_) return nullptr;
  const SettingsValue* value = FindSettingsValue(keys_[*openKey_], name);
  // A value of another type is not returned, though ValueExists calls it Present; that is how a
  // caller tells an unreadable value from a missing one. The pointer leads into `keys_` and holds
  // only until they change.
  return value != nullptr && value->type == type ? value : nullptr;
}

bool FileSettingsStore::ReadString(const std::string& name, std::string& value) {
  const SettingsValue* stored = Find(name, SettingsValueType::String);
  if (stored == nullptr) return false;
  value = stored->text;
  return true;
}

bool FileSettingsStore::ReadInteger(const std::string& name, std::int32_t& value) {
  const SettingsValue* stored = Find(name, SettingsValueType::Dword);
  if (stored == nullptr) return false;
  // The stored bits are taken as signed: ffffffff reads as -1, the reverse of WriteInteger.
  value = static_cast<std::int32_t>(stored->dword);
  return true;
}

bool FileSettingsStore::ReadBool(const std::string& name, bool& value) {
  const SettingsValue* stored = Find(name, SettingsValueType::Dword);
  if (stored == nullptr) return false;
  value = stored->dword != 0;
  return true;
}

bool FileSettingsStore::ReadFixed4(const std::string& name, double& value) {
  const SettingsValue* stored = Find(name, SettingsValueType::Binary);
  if (stored == nullptr || stored->bytes.size() != 8) return false;
  std::array<std::uint8_t, 8> bytes{};
  std::copy(stored->bytes.begin(), stored->bytes.end(), bytes.begin());
  value = DecodeFixed4(bytes);
  return true;
}

bool FileSettingsStore::Put(SettingsValue value) {
  // Writing needs a key that exists; one opened without creating it may not.
  if (!keyOpen_ || !openKey_ || value.name.empty() || !IsStorableText(value.name)) return false;
  SettingsKey& key = keys_[*openKey_];
  if (SettingsValue* stored = FindSettingsValue(key, value.name)) {
    // A value of another type or length was one this program could not read: the file keeps
    // a copy.
    if (stored->type != value.type || stored->bytes.size() != value.bytes.size()) keepCopy_ = true;
    // Names match without regard to case, so the spelling already in the file is kept.
    value.name = stored->name;
    *stored = std::move(value);
  } else {
    key.values.push_back(std::move(value));
  }
  dirty_ = true;
  return true;
}

bool FileSettingsStore::WriteString(const std::string& name, const std::string& value) {
  // A control character the format cannot hold would make the line unreadable at the next load.
  if (!IsStorableText(value)) return false;
  return Put(SettingsValue{name, SettingsValueType::String, value, 0, {}});
}

bool FileSettingsStore::WriteInteger(const std::string& name, std::int32_t value) {
  return Put(SettingsValue{name, SettingsValueType::Dword, {}, std::uint32_t(value), {}});
}

bool FileSettingsStore::WriteBool(const std::string& name, bool value) {
  return Put(SettingsValue{name, SettingsValueType::Dword, {}, value ? 1u : 0u, {}});
}

bool FileSettingsStore::WriteFixed4(const std::string& name, double value) {
  const std::optional<std::array<std::uint8_t, 8>> bytes = EncodeFixed4(value);
  if (!bytes) return false;
  return Put(SettingsValue{name, SettingsValueType::Binary, {}, 0, {bytes->begin(), bytes->end()}});
}

}  // namespace kanvista
