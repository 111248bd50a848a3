#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/color.h"
#include "core/base/raster.h"
#include "core/reduction/error_diffusion.h"

namespace kanvista {

// The reduction dialog's three choices, as the indexes of its lists.
struct ReductionChoices {
  // 0 Windows system (20), 1 Windows grey (4), 2 optimised for Windows (236 + 20),
  // 3 monochrome, 4 greyscale (256), 5 web (216), 6 optimised (8 to 256).
  int palette = 6;
  // With palette 6: 2^(colors + 3) colours, 8 to 256.
  int colors = 2;
  // 0 Floyd-Steinberg, 1 Stucki, 2 Sierra, 3 Jarvis-Judice-Ninke, 4 Stevenson-Arce,
  // 5 Burkes, 6 none (each pixel its nearest palette colour).
  int dither = 6;

  friend bool operator==(const ReductionChoices&, const ReductionChoices&) = default;
};

constexpr int kPaletteChoices = 7;
constexpr int kColorCountChoices = 6;
constexpr int kDitherChoices = 7;
constexpr int kOptimisedPaletteChoice = 6;
constexpr int kNoDitherChoice = 6;

// The colour count of a `colors` index: 8 << index.
constexpr int ColorCountOfChoice(int colors) { return 8 << colors; }

enum class PaletteKind {
  WindowsSystem,     // the 20 static colours
  WindowsGrey,       // 4 greys
  WindowsOptimised,  // the picture's 236 colours between the 20 static ones
  Monochrome,
  Greyscale,  // 256 greys
  Web,        // 216 colours
  Optimised,  // the picture's own colours, at most colorCount
};

// What a reduction does, in the domain's values.
struct ReductionOptions {
  PaletteKind palette = PaletteKind::Optimised;
  int colorCount = 32;                 // with PaletteKind::Optimised: 8 to 256
  std::optional<DitherKernel> dither;  // none: each pixel its nearest palette colour

  friend bool operator==(const ReductionOptions&, const ReductionOptions&) = default;
};

// A picture of at most 256 colours: a palette and, row by row, each pixel's entry.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<ColorValue> palette;
  std::vector<std::uint8_t> indexes;
};

enum class ReductionStatus {
  Ok,
  BadPaletteChoice,
  BadColorCountChoice,
  BadDitherChoice,
  BadColorCount,    // an optimised palette of fewer than 1 or more than 256 colours
  NoPicture,        // empty, or its pixel bytes do not match its size
  PictureTooLarge,  // more than kMaxReductionPixels pixels
  OutOfMemory,
};

// The one table from the lists of the reduction dialog (and the command line's indexes) to
// the options; a status other than Ok names the index outside its list.
ReductionStatus OptionsOfChoices(const ReductionChoices& choices, ReductionOptions& options);

// Far above the 800 x 800 the program opens; it keeps the histogram sums within 32 bits.
constexpr std::size_t kMaxReductionPixels = std::size_t(1) << 24;

// Reduces `source` by `options` into `result`; the options are checked first.
ReductionStatus ReduceWithOptions(const Raster& source, const ReductionOptions& options,
                                  IndexedPicture& result);

// Reduces `source` by `choices` into `result`. The result's palette has at most the entries
// the palette choice allows; a picture with no more distinct colours than an optimised
// palette holds keeps them exactly. On any status but Ok, `result` is left as it was.
ReductionStatus ReducePicture(const Raster& source, const ReductionChoices& choices,
                              IndexedPicture& result);

// A short English text of a status, for the command line.
const char* ReductionStatusText(ReductionStatus status);

// The indexed picture as a 24-bit one.
Raster ToRaster(const IndexedPicture& picture);

// The number of distinct colours of a picture.
int CountColors(const Raster& picture);

// The number of distinct colours the pixels of an indexed picture use.
int CountColorsUsed(const IndexedPicture& picture);

}  // namespace kanvista
