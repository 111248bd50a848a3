/*
 * Reads the thread catalogue from tab-separated text into records and writes it back. Loading
 * prefers the user's copy, decodes the bytes to UTF-8, splits them into lines and fields, and
 * reports a failure through the messenger. Saving runs the other way and picks the target by the
 * same preference. The two directions have to agree: the encoder only emits bytes that the decoder
 * will take for the same encoding, and number fields that could not be read carry their text
 * along.
 */
#include "core/threads/color_table_file.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>

#include "core/base/atomic_file.h"
#include "core/base/messenger.h"
#include "core/base/user_folders.h"
#include "core/text/text_encoding.h"

namespace kanvista {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// Testing the high bit works whether char is signed or not. Empty input counts as ASCII.
bool IsPlainAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

// Windows-1251 bytes that the reader would take for another encoding: text that begins like a
// byte-order mark ("п»ї", "яю", "юя") or that is valid UTF-8 ("Рё" is "и").
bool ReadsAsAnotherEncoding(std::string_view ansi) {
  return ansi.starts_with(kUtf8Mark) || ansi.starts_with(kUtf16LeMark) ||
         ansi.starts_with(kUtf16BeMark) || (!IsPlainAscii(ansi) && IsValidUtf8(ansi));
}

// The file's text as UTF-8; false when it is not text in the encoding its mark names. A NUL
// character never occurs in a catalogue, so it marks a binary file.
bool DecodeFileText(std::string_view bytes, std::string& text) {
  bool ok = true;
  if (bytes.starts_with(kUtf8Mark)) {
    text = std::string(bytes.substr(kUtf8Mark.size()));
    ok = IsValidUtf8(text);
  } else if (bytes.starts_with(kUtf16LeMark)) {
    ok = Utf16ToUtf8(bytes.substr(kUtf16LeMark.size()), false, text);
  } else if (bytes.starts_with(kUtf16BeMark)) {
    ok = Utf16ToUtf8(bytes.substr(kUtf16BeMark.size()), true, text);
  } else if (!IsPlainAscii(bytes) && IsValidUtf8(bytes)) {
    // An editor's save without a mark. Russian text in Windows-1251 is practically never
    // valid UTF-8: its letters would have to pair as lead and continuation bytes throughout.
    text = std::string(bytes);
  } else {
    text = Cp1251ToUtf8(bytes);
  }
  // The NUL test has to follow the decoding, since UTF-16 stores Latin letters with a zero byte
  // each.
  return ok && text.find('\0') == std::string::npos;
}

// Only spaces are trimmed, and the whole remainder must be digits with at most one sign: " +310 "
// gives 310, while "310a", "+" and 2147483648 give nothing.
std::optional<std::int32_t> ReadWholeNumber(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    // std::from_chars accepts a minus but no plus, so the plus is removed by hand; without this
    // test "+-5" would then read as -5.
    if (text.starts_with('-')) return std::nullopt;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A number field is -1 when its text is not a whole number; the text is kept to be written
// back, so that a user's "Ecru" is not lost.
void StoreNumberField(std::int32_t& number, std::string& keptText, std::string_view text) {
  // A genuine "-1" parses and clears the kept text, so -1 together with a kept text marks an
  // unreadable field. An empty field has no text to keep and is written back as "-1".
  const std::optional<std::int32_t> value = ReadWholeNumber(text);
  number = value.value_or(-1);
  if (value)
    keptText.clear();
  else
    keptText.assign(text);
}

// Stores field `number` (from 1) of a line; fields past the eleventh are ignored.
void StoreField(TColorTable& record, int number, std::string_view text) {
  // The order is that of the file, field 2 at index 0 to field 10 at index 8, and must stay the
  // same as the list in EncodeColorTable.
  std::string* const texts[] = {&record.ColorName, &record.ColorNameRu, &record.Madeira,
                                &record.Anchor,    &record.Mayflower,   &record.JPCoats,
                                &record.SPb,       &record.Bestex,      &record.Gamma};
  if (number == 1)
    StoreNumberField(record.DmcNumber, record.DmcNumberText, text);
  else if (number >= 2 && number <= 10)
    texts[number - 2]->assign(text);
  else if (number == 11)
    StoreNumberField(record.RgbColor, record.RgbColorText, text);
}

TColorTable ParseLine(std::string_view line) {
  TColorTable record;
  int number = 1;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    // With no further tab the length is npos, which makes substr take the rest of the line as the
    // last field.
    StoreField(record, number,
               line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos || number == 11) break;
    start = tab + 1;
    ++number;
  }
  return record;
}

// Working byte by byte is sound in UTF-8, where the bytes of a multi-byte character are all 0x80
// or above and cannot equal a tab or line break.
void AppendSafeText(std::string& out, const std::string& text) {
  for (const char c : text) out.push_back(c == '\t' || c == '\r' || c == '\n' ? ' ' : c);
}

// Once the number is anything but -1, the kept text no longer counts.
void AppendNumberField(std::string& out, std::int32_t number, const std::string& keptText) {
  if (number == -1 && !keptText.empty())
    AppendSafeText(out, keptText);
  else
    out += std::to_string(number);
}

std::string UserColorTablePath() {
  const std::string folder = UserFoldersFromEnvironment().data;
  return folder.empty() ? std::string() : folder + kColorTableFileName;
}

bool WriteCopy(const std::string& path, const std::string& bytes, bool createFolder) {
  if (path.empty()) return false;
  if (createFolder) {
    std::error_code error;
    // The error is dropped because a folder that could not be made shows up as a failed write
    // below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  }
  return WriteFileAtomically(path, bytes);
}

}  // namespace

std::string MsgColorTableMissing(const std::string& path) {
  return "Не могу найти файл таблицы цветов \"" + path + "\".";
}

std::string MsgColorTableDamaged(const std::string& path) {
  return "Файл таблицы цветов \"" + path + "\" поврежден!";
}

// The folder is joined as it stands, so it must end with its own separator.
ColorTablePaths ColorTablePathsFor(const std::string& programFolder) {
  return {programFolder + kColorTableFileName, UserColorTablePath()};
}

std::int32_t ParseColorTableInteger(std::string_view text) {
  return ReadWholeNumber(text).value_or(-1);
}

// On Damaged the records added here are taken off again, while those the caller already had stay.
ColorTableStatus ParseColorTable(std::string_view fileBytes, ColorTableList& table) {
  std::string text;
  if (!DecodeFileText(fileBytes, text)) return ColorTableStatus::Failed;

  // CR LF, LF and CR each end a line; a break at the very end opens no further line.
  const std::size_t recordsBefore = table.size();
  const std::string_view all = text;
  std::size_t lineCount = 0;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view line = all.substr(start, end - start);
    // Blank and one-character lines count towards the two-line minimum although they make no
    // record.
    ++lineCount;
    if (Utf8Length(line) >= 2) table.push_back(ParseLine(line));
    // In "a\r\nb" the break is at 1 and the next line starts at 3. The size test keeps the
    // look-ahead inside the text when a CR is the last character.
    start = end + (end + 1 < all.size() && all[end] == '\r' && all[end + 1] == '\n' ? 2 : 1);
  }
  if (lineCount < 2) {
    table.resize(recordsBefore);
    return ColorTableStatus::Damaged;
  }
  return ColorTableStatus::Loaded;
}

std::string EncodeColorTable(const ColorTableList& table) {
  std::string text;
  for (const TColorTable& record : table) {
    AppendNumberField(text, record.DmcNumber, record.DmcNumberText);
    for (const std::string* field :
         {&record.ColorName, &record.ColorNameRu, &record.Madeira, &record.Anchor,
          &record.Mayflower, &record.JPCoats, &record.SPb, &record.Bestex, &record.Gamma}) {
      text += '\t';
      AppendSafeText(text, *field);
    }
    text += '\t';
    AppendNumberField(text, record.RgbColor, record.RgbColorText);
    text += "\r\n";
  }
  std::string ansi;
  // The encoding is judged on the whole output, as the decoder does. If "Рё" were the only Russian
  // text, its bytes D0 B8 would come back as "и", so UTF-8 with a mark is written instead.
  if (Utf8ToCp1251(text, ansi) && !ReadsAsAnotherEncoding(ansi)) return ansi;
  return std::string(kUtf8Mark) + text;
}

ColorTableStatus LoadColorTable(const CatalogueFiles& model, Messenger& messenger) {
  // ParseColorTable only appends, so the old records must go first; a missing file therefore
  // leaves the table empty.
  model.ColorTable.clear();
  const ColorTablePaths paths = ColorTablePathsFor(model.ProgramFolder);
  // When neither copy exists this is the program folder's path, which the message then names.
  const std::string& path =
      !paths.user.empty() && FileExists(paths.user) ? paths.user : paths.program;
  if (!FileExists(path)) {
    messenger.Error(MsgColorTableMissing(path));
    return ColorTableStatus::Missing;
  }

  ColorTableStatus status = ColorTableStatus::Failed;
  try {
    std::string bytes;
    if (ReadWholeFile(path, kMaxColorTableFileBytes, bytes) == ReadStatus::Ok)
      status = ParseColorTable(bytes, model.ColorTable);
  } catch (const std::bad_alloc&) {
    // Running out of memory is reported like any other failed load instead of leaving as an
    // exception.
    status = ColorTableStatus::Failed;
  }
  if (status == ColorTableStatus::Damaged) messenger.Error(MsgColorTableDamaged(path));
  if (status == ColorTableStatus::Failed) messenger.Error(kMsgColorTableLoadFailed);
  return status;
}

bool SaveColorTable(const CatalogueToSave& model, Messenger& messenger) {
  if (!model.ColorTableModified) return true;
  const ColorTablePaths paths = ColorTablePathsFor(model.ProgramFolder);
  const std::string bytes = EncodeColorTable(model.ColorTable);
  // An existing user copy is the only target, with no fallback: loading reads it first, so a newer
  // file in the program folder would go unseen.
  const bool userCopyExists = !paths.user.empty() && FileExists(paths.user);
  const bool written =
      userCopyExists ? WriteCopy(paths.user, bytes, false)
                     : WriteCopy(paths.program, bytes, false) || WriteCopy(paths.user, bytes, true);
  if (!written) messenger.Error(kMsgColorTableLoadFailed);
  return written;
}

}  // namespace kanvista
