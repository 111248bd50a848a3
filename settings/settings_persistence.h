#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/chart_settings.h"
#include "settings/settings_store.h"
#include "settings/stored_layout.h"

namespace kanvista {

class Messenger;

inline constexpr const char* kMsgSettingsReadFailed = "Ошибка чтения данных из реестра.";
inline constexpr const char* kMsgSettingsWriteFailed = "Ошибка записи данных в реестр.";

inline constexpr const char* kKeyOptions = "Software\\Kanvista\\Options";
inline constexpr const char* kKeyPreview = "Software\\Kanvista\\Preview";
inline constexpr const char* kKeyColorTable = "Software\\Kanvista\\ColorTable";
inline constexpr const char* kKeyTablePalete = "Software\\Kanvista\\TablePalete";
inline constexpr const char* kKeyFormConvert = "Software\\Kanvista\\FormConvert";
inline constexpr const char* kKeyFormPrint = "Software\\Kanvista\\FormPrint";

// What the defaults and the printer choice of a load depend on.
struct SettingsEnvironment {
  std::int32_t screenWidth = 0;  // pixels; 0 when unknown
  std::int32_t screenHeight = 0;
  std::string programFolder;              // ends with '/'
  std::vector<std::string> printerNames;  // installed printers, in the system's order
};

// Reads every stored value, key by key, into `settings` and `layout`; a missing value takes
// its default. Values a hand-edited file holds outside what the dialogs allow are brought
// into range (see the .cpp). A value that cannot be read takes its default too and the load
// goes on; then kMsgSettingsReadFailed is reported once and the result is false. Loading
// writes nothing to the store.
bool LoadSettings(SettingsStore& store, const SettingsEnvironment& environment,
                  ChartSettings& settings, StoredLayout& layout, Messenger& messenger);

// Writes every value, key by key, in the order LoadSettings reads them, as one change of the
// store; `picturePath` (empty when no picture is loaded) becomes LastFileName. At the first
// write that fails, reports kMsgSettingsWriteFailed and returns false; what was written
// before stays in the store. The printer name is written last and on its own: when there is
// none or its write fails, nothing is said.
bool SaveSettings(SettingsStore& store, const ChartSettings& settings,
                  const std::string& picturePath, const StoredLayout& layout, Messenger& messenger);

}  // namespace kanvista
