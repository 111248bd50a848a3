#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/render/vector_picture.h"

namespace kanvista {

enum class MetafileReadError {
  None,
  Unreadable,   // the file could not be opened or read
  TooLarge,     // larger than any symbol drawing needs
  NotMetafile,  // neither a placeable WMF nor an EMF
  Malformed,    // a record past the end, of size 0, or with values it cannot hold
  BadObject,    // a selection of an object that was never created
  BadExtent,    // a frame or window of size 0
  AbsurdFont,   // a font height far beyond the picture
};

// Files beyond this size are not read: a symbol drawing takes a few kilobytes.
constexpr std::size_t kMaxMetafileBytes = 16 * 1024 * 1024;

// A placeable WMF or an EMF into a picture whose extent is the file's frame (the placeable box,
// or the EMF frame in reference pixels), with the file's own mapping applied. Drawing records a
// symbol uses are read; records of other kinds are skipped.
std::shared_ptr<VectorPicture> ReadMetafile(std::span<const std::uint8_t> bytes,
                                            MetafileReadError& error);

// The picture of a symbol file, or nullptr when it is missing or cannot be read.
std::shared_ptr<const VectorPicture> ReadSymbolFile(const std::string& path);

}  // namespace kanvista
