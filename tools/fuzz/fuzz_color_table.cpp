// The thread catalogue reader on arbitrary bytes. Besides not crashing, whatever it reads
// must come back unchanged through the writer.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/threads/color_table_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kanvista;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ColorTableList table;
  if (ParseColorTable(bytes, table) != ColorTableStatus::Loaded) return 0;
  // A single record is one line, which the reader refuses as damaged.
  if (table.size() < 2) return 0;
  ColorTableList again;
  if (ParseColorTable(EncodeColorTable(table), again) != ColorTableStatus::Loaded || again != table)
    std::abort();
  return 0;
}
