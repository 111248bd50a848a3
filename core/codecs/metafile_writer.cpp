/*
 * Picks the format from the file name, encodes the whole picture in memory and only then hands the
 * bytes to an atomic write.
 */
#include "core/codecs/metafile_writer.h"

#include <algorithm>
#include <cctype>

#include "core/base/atomic_file.h"

namespace kanvista {

MetafileFormat MetafileFormatFor(const std::string& fileName) {
  if (fileName.size() < 4) return MetafileFormat::Emf;
  std::string tail = fileName.substr(fileName.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return tail == ".wmf" ? MetafileFormat::Wmf : MetafileFormat::Emf;
}

bool SaveMetafile(const VectorPicture& picture, const std::string& fileName,
                  TextMeasurer* measurer) {
  std::vector<std::uint8_t> bytes;
  const bool encoded = MetafileFormatFor(fileName) == MetafileFormat::Wmf
                           ? EncodeWmf(picture, bytes)
                           : EncodeEmf(picture, bytes, measurer);
  // A failed encoding stops here, before the disk is touched.
  return encoded && WriteFileAtomically(fileName, std::span<const unsigned char>(bytes));
}

}  // namespace kanvista
