#pragma once

#include <string>

#include "core/chart/chart_change.h"
#include "core/render/drawing_surface.h"
#include "core/render/vector_picture.h"

namespace kanvista {

class Messenger;

// What the picture builders need from around them: text measured with the real fonts, the
// messages, and the busy pointer (none on the command line).
struct PictureTools {
  TextMeasurer& measurer;
  Messenger& messenger;
  BusyIndicator* busy = nullptr;
};

// The busy pointer for as long as it lives, when there is one.
class BusyScope {
 public:
  explicit BusyScope(BusyIndicator* busy) : busy_(busy) {
    if (busy_) busy_->SetBusy(true);
  }
  ~BusyScope() {
    if (busy_) busy_->SetBusy(false);
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  BusyIndicator* busy_;
};

// A built picture saved by its name's extension (".wmf" in any case a placeable Windows
// Metafile, anything else an Enhanced one) through a temporary file and a rename. Nothing to
// do for an empty name. False leaves any old file as it was.
bool SavePictureFile(const VectorPicture& picture, const std::string& fileName,
                     TextMeasurer& measurer);

}  // namespace kanvista
