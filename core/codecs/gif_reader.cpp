// GIF reading through giflib: the first frame drawn on its logical screen, together with the
// blocks its graphic control joins to it.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/codecs/picture_codecs.h"
#include "core/reduction/reduction_palettes.h"

namespace kanvista {
namespace {

struct MemoryReader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* into, int length) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  if (length <= 0) return 0;
  const std::size_t count = std::min(std::size_t(length), reader->bytes.size() - reader->at);
  std::memcpy(into, reader->bytes.data() + reader->at, count);
  reader->at += count;
  return int(count);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// What a graphic control block says of the image block that follows it.
struct BlockControl {
  bool present = false;
  int transparentIndex = -1;
  int disposal = 0;  // 0 unspecified, 1 leave in place, 2 restore background, 3 restore previous
  bool userInput = false;
  int delay = 0;  // hundredths of a second

  // The next block is drawn over this one at once and stays with it: together they make one
  // picture (a "high colour" GIF draws its colours in several blocks this way).
  bool JoinsNext() const { return present && delay == 0 && !userInput && disposal <= 1; }
};

// Reads one extension with all its sub-blocks. A graphic control block sets the control of
// the block that follows it.
bool ReadExtension(GifFileType* gif, BlockControl& control) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  // block[0] is the length; then flags, a two-byte delay and the index.
  if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
    control.present = true;
    control.transparentIndex = (block[1] & 1) ? block[4] : -1;
    control.userInput = (block[1] & 2) != 0;
    control.disposal = (block[1] >> 2) & 7;
    control.delay = block[2] | (block[3] << 8);
  }
  while (block != nullptr)
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  return true;
}

// The rows of an interlaced frame arrive as every 8th from 0, every 8th from 4, every 4th
// from 2 and every 2nd from 1.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(std::size_t(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  constexpr int kStart[] = {0, 4, 2, 1};
  constexpr int kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
  return rows;
}

// Distinct colour values, one bit each (2 MB, taken at the first Add): a file of many joined
// blocks repeating their maps costs no more memory than one of two.
class ColorSet {
 public:
  void Add(ColorValue color) {
    if (seen_.empty()) seen_.resize(std::size_t(1) << 24);
    const std::size_t at = color & 0xFFFFFF;
    if (!seen_[at]) {
      seen_[at] = true;
      ++count_;
    }
  }
  int Count() const { return count_; }

 private:
  std::vector<bool> seen_;
  int count_ = 0;
};

// The colours of a map; a block with neither a local nor a global map takes the first
// entries of the system palette, as GIF decoders may.
std::vector<ColorValue> ColorsOf(const ColorMapObject* map) {
  if (map == nullptr || map->ColorCount <= 0) return WindowsSystemPalette();
  std::vector<ColorValue> colors;
  colors.reserve(std::size_t(map->ColorCount));
  for (int i = 0; i < map->ColorCount; ++i)
    colors.push_back(MakeColor(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
  return colors;
}

// Draws one image block on the screen: transparent pixels leave the screen showing, indexes
// past the block's map are black, and the part of the block outside the screen is dropped.
// `colors` gets the block's map.
DecodeStatus DrawBlock(GifFileType* gif, int maxSide, int transparentIndex, Raster& screen,
                       std::vector<ColorValue>& colors) {
  if (DGifGetImageDesc(gif) == GIF_ERROR) return DecodeStatus::Failed;
  const GifImageDesc& frame = gif->Image;
  if (frame.Width <= 0 || frame.Height <= 0) return DecodeStatus::Failed;
  // The whole frame is decoded even where it leaves the screen, so its size is bounded too.
  if (frame.Width > maxSide || frame.Height > maxSide) return DecodeStatus::TooLarge;
  colors = ColorsOf(frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap);

  std::vector<GifPixelType> line(std::size_t(frame.Width));
  const int visibleWidth = std::max(0, std::min(frame.Width, screen.width - frame.Left));
  for (int row : RowOrder(frame.Height, frame.Interlace)) {
    if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return DecodeStatus::Failed;
    const int y = frame.Top + row;
    if (y >= screen.height || visibleWidth == 0) continue;
    std::uint8_t* rgb = screen.Row(y) + std::size_t(frame.Left) * 3;
    for (int x = 0; x < visibleWidth; ++x, rgb += 3) {
      const int index = line[std::size_t(x)];
      if (index == transparentIndex) continue;
      const ColorValue color = std::size_t(index) < colors.size() ? colors[index] : kBlack;
      rgb[0] = RedOf(color);
      rgb[1] = GreenOf(color);
      rgb[2] = BlueOf(color);
    }
  }
  return DecodeStatus::Ok;
}

}  // namespace

DecodeStatus DecodeGif(std::span<const std::uint8_t> bytes, int maxSide, DecodedPicture& out) {
  MemoryReader reader{bytes};
  int error = 0;
  // Opening reads the signature, the screen and its global map.
  const GifHandle gif(DGifOpen(&reader, ReadFromMemory, &error));
  if (!gif) return DecodeStatus::Failed;
  if (gif->SWidth <= 0 || gif->SHeight <= 0) return DecodeStatus::Failed;
  if (gif->SWidth > maxSide || gif->SHeight > maxSide) return DecodeStatus::TooLarge;

  // The screen starts as the global map's background colour, or black without a global map.
  Raster screen(gif->SWidth, gif->SHeight);
  const ColorMapObject* global = gif->SColorMap;
  ColorValue background = kBlack;
  if (global != nullptr && gif->SBackGroundColor < global->ColorCount) {
    const GifColorType& c = global->Colors[gif->SBackGroundColor];
    background = MakeColor(c.Red, c.Green, c.Blue);
  }
  screen.Fill(background);

  // The first block, and the blocks its graphic control joins to it, make the picture.
  int blocks = 0;
  int firstMapCount = 0;
  std::vector<ColorValue> firstColors;
  ColorSet colorsShown;  // of joined blocks: their maps' colours and the background
  BlockControl control;
  for (;;) {
    // After a block, whatever is not a further block ends the picture (a missing trailer).
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) {
      if (blocks > 0) break;
      return DecodeStatus::Failed;
    }
    if (record == EXTENSION_RECORD_TYPE) {
      if (!ReadExtension(gif.get(), control)) {
        if (blocks > 0) break;
        return DecodeStatus::Failed;
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) {  // the trailer, or an unknown record
      if (blocks > 0) break;
      return DecodeStatus::Failed;
    }
    std::vector<ColorValue> colors;
    const DecodeStatus status =
        DrawBlock(gif.get(), maxSide, control.transparentIndex, screen, colors);
    if (status != DecodeStatus::Ok) return status;
    if (blocks++ == 0) {
      const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
      firstMapCount = map != nullptr ? map->ColorCount : 0;
      firstColors = std::move(colors);
    } else {
      if (blocks == 2) {
        colorsShown.Add(background);
        for (const ColorValue color : firstColors) colorsShown.Add(color);
      }
      for (const ColorValue color : colors) colorsShown.Add(color);
    }
    if (!control.JoinsNext()) break;
    control = {};
  }

  // One block: the entries of its map, as the intake counts them. Several: every colour
  // their maps and the background can show, so that the count bounds the picture's colours.
  out.colorMapCount = blocks == 1 ? firstMapCount : colorsShown.Count();
  out.raster = std::move(screen);
  return DecodeStatus::Ok;
}

}  // namespace kanvista
