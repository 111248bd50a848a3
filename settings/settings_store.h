#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kanvista {

enum class ValuePresence {
  Missing,
  Present,
  Unknown,  // the store cannot tell: reading it would fail
};

// The current user's hierarchical key/value store. One key is open at a time; key paths
// are relative to the user's branch, with backslashes: "Software\\Kanvista\\Options". Value
// types are kept: a read of a value stored with another type fails.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // Opens the key at `path`, closing the one still open. A missing key is created when
  // `canCreate` is set and otherwise reads as a key without values. False on a store error.
  virtual bool OpenKey(const std::string& path, bool canCreate) = 0;
  // False when the changes made under the key could not be kept.
  virtual bool CloseKey() = 0;
  virtual ValuePresence ValueExists(const std::string& name) = 0;

  // Reads fail when the value is missing, has another type or the store fails; `value` is
  // only changed by a read that succeeds.
  virtual bool ReadString(const std::string& name, std::string& value) = 0;
  virtual bool ReadInteger(const std::string& name, std::int32_t& value) = 0;
  // A 32-bit value; any non-zero value is true.
  virtual bool ReadBool(const std::string& name, bool& value) = 0;
  // Eight bytes of raw data, see EncodeFixed4.
  virtual bool ReadFixed4(const std::string& name, double& value) = 0;

  // Changes made between these two calls are kept together, in one write of the store at
  // EndChanges, so that nothing reads half of them. False when they could not be kept.
  virtual bool BeginChanges() { return true; }
  virtual bool EndChanges() { return true; }

  virtual bool WriteString(const std::string& name, const std::string& value) = 0;
  virtual bool WriteInteger(const std::string& name, std::int32_t value) = 0;
  virtual bool WriteBool(const std::string& name, bool value) = 0;
  virtual bool WriteFixed4(const std::string& name, double value) = 0;
};

// A fixed-4 number is the signed 64-bit little-endian integer nearest to value x 10000, ties
// to even. Nothing for values that have no such integer (not finite, too large).
std::optional<std::array<std::uint8_t, 8>> EncodeFixed4(double value);
double DecodeFixed4(const std::array<std::uint8_t, 8>& bytes);

}  // namespace kanvista
