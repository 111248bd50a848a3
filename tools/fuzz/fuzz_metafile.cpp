// libFuzzer target: the metafile reader of symbol files, then the picture it gives played
// flattened and written again as an Enhanced Metafile that must read back.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/codecs/metafile_reader.h"
#include "core/codecs/metafile_writer.h"
#include "core/render/picture_flattening.h"

namespace {

// A broken promise is a finding: libFuzzer reports the abort with the input.
void Require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kanvista;
  MetafileReadError error;
  const auto picture = ReadMetafile(std::span<const std::uint8_t>(data, size), error);
  Require((picture == nullptr) == (error != MetafileReadError::None));
  if (!picture) return 0;
  const PictureSize extent = picture->Extent();
  Require(extent.width > 0 && extent.height > 0);
  // The reader keeps what it makes near the file's own size.
  Require(picture->Ops().size() <= size && picture->Points().size() <= 8 * size + 64);

  VectorPicture copy;
  {
    PictureRecorder recorder(copy, extent);
    PlayFlattened(*picture, recorder);
  }
  Require(copy.Ops().size() == picture->Ops().size());
  std::vector<std::uint8_t> emf;
  Require(EncodeEmf(*picture, emf));
  const auto back = ReadMetafile(emf, error);
  Require(back != nullptr);
  return 0;
}
