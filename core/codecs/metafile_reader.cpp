/*
 * Turns bytes into a picture, choosing between two record readers by the first four bytes. The
 * path variant loads the file and then goes the same way.
 */
#include "core/codecs/metafile_reader.h"

#include "core/base/atomic_file.h"
#include "core/codecs/metafile_reading.h"

namespace kanvista {

std::shared_ptr<VectorPicture> ReadMetafile(std::span<const std::uint8_t> bytes,
                                            MetafileReadError& error) {
  error = MetafileReadError::None;
  if (bytes.size() > kMaxMetafileBytes) {
    error = MetafileReadError::TooLarge;
    return nullptr;
  }
  auto picture = std::make_shared<VectorPicture>();
  const RecordBytes file(bytes.data(), bytes.size());
  bool read;
  // The length test comes first, so shorter input is not read past its end; it goes to the EMF
  // reader, like every other first value.
  if (file.Has(0, 4) && file.U32(0) == 0x9AC6CDD7u)
    read = ReadWmfRecords(bytes, *picture, error);
  else
    read = ReadEmfRecords(bytes, *picture, error);
  if (!read) return nullptr;
  return picture;
}

std::shared_ptr<const VectorPicture> ReadSymbolFile(const std::string& path) {
  std::string bytes;
  if (ReadWholeFile(path, kMaxMetafileBytes, bytes) != ReadStatus::Ok) return nullptr;
  // The reason is dropped; callers see only nullptr.
  MetafileReadError error;
  return ReadMetafile({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, error);
}

}  // namespace kanvista
