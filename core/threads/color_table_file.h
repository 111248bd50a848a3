#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/threads/color_table.h"

namespace kanvista {

class Messenger;

// The catalogue's place inside the program folder.
inline constexpr const char* kColorTableFileName = "Sys/ColorsS.sys";

inline constexpr const char* kMsgColorTableLoadFailed = "Ошибка загрузки файла таблицы цветов.";
std::string MsgColorTableMissing(const std::string& path);
std::string MsgColorTableDamaged(const std::string& path);

// A catalogue of a thousand threads is about 100 KB even as UTF-16; a larger file is not a
// catalogue and is refused before it is read, which also bounds the records it can make.
constexpr std::size_t kMaxColorTableFileBytes = std::size_t(1) << 20;

enum class ColorTableStatus {
  Loaded,
  Missing,  // no file
  Damaged,  // fewer than two lines
  Failed,   // unreadable, too large, or not text in its encoding
};

// The catalogue copies in the order they are read: the user's own copy, written when the
// program folder could not be, comes first.
struct ColorTablePaths {
  std::string program;  // ProgramFolder + "Sys/ColorsS.sys"
  std::string user;     // $XDG_DATA_HOME/kanvista/Sys/ColorsS.sys; empty without a home
};
ColorTablePaths ColorTablePathsFor(const std::string& programFolder);

// A whole number with optional blanks around it and an optional sign, within 32 bits;
// anything else is -1.
std::int32_t ParseColorTableInteger(std::string_view text);

// The records of a catalogue file's bytes, appended to `table`. A file without a byte-order
// mark is UTF-8 when it is valid UTF-8 and not plain ASCII, else Windows-1251; a UTF-8 or
// UTF-16 mark selects that encoding. Lines of fewer than
// two characters make no record.
ColorTableStatus ParseColorTable(std::string_view fileBytes, ColorTableList& table);

// The file's bytes: one CR LF line per record, Windows-1251 without a mark, or UTF-8 with a
// mark when some text has a character Windows-1251 lacks or the Windows-1251 bytes would read
// back as another encoding. A TAB or line break inside a text
// becomes a blank so that it cannot shift the fields of the line.
std::string EncodeColorTable(const ColorTableList& table);

// The catalogue of a program folder: the chart model's fields of those names.
struct CatalogueFiles {
  const std::string& ProgramFolder;
  ColorTableList& ColorTable;
};
struct CatalogueToSave {
  const std::string& ProgramFolder;
  const ColorTableList& ColorTable;
  bool ColorTableModified = false;
};

// Replaces model.ColorTable with the catalogue file's records and reports a failure.
ColorTableStatus LoadColorTable(const CatalogueFiles& model, Messenger& messenger);

// Writes model.ColorTable when model.ColorTableModified is set: to the user's copy when one
// exists, else to the program folder and, should that fail, to the user's copy. False after
// reporting a failure.
bool SaveColorTable(const CatalogueToSave& model, Messenger& messenger);

}  // namespace kanvista
