/*
 * Hands a built picture to the metafile writer; an empty name counts as success with nothing
 * written.
 */
#include "print/picture_output.h"

#include "core/codecs/metafile_writer.h"

namespace kanvista {

bool SavePictureFile(const VectorPicture& picture, const std::string& fileName,
                     TextMeasurer& measurer) {
  if (fileName.empty()) return true;
  return SaveMetafile(picture, fileName, &measurer);
}

}  // namespace kanvista
