// GIF reading through giflib: the first frame drawn on its logical screen.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/codecs/picture_codecs.h"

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

// Reads one extension with all its sub-blocks. A graphic control block sets the transparent
// index for the frame that follows it.
bool ReadExtension(GifFileType* gif, int& transparentIndex) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  // block[0] is the length; then flags, a two-byte delay and the index.
  if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4)
    transparentIndex = (block[1] & 1) ? block[4] : -1;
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

// The screen starts as the global map's background colour, or black without a global map;
// transparent pixels leave it showing, indexes past the frame's map are black, and the part
// of the frame outside the screen is dropped.
DecodeStatus ReadFirstFrame(GifFileType* gif, int maxSide, int transparentIndex,
                            DecodedPicture& out) {
  if (DGifGetImageDesc(gif) == GIF_ERROR) return DecodeStatus::Failed;
  const GifImageDesc& frame = gif->Image;
  const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
  if (map == nullptr || map->ColorCount <= 0) return DecodeStatus::Failed;
  if (frame.Width <= 0 || frame.Height <= 0) return DecodeStatus::Failed;
  // The whole frame is decoded even where it leaves the screen, so its size is bounded too.
  if (frame.Width > maxSide || frame.Height > maxSide) return DecodeStatus::TooLarge;

  Raster screen(gif->SWidth, gif->SHeight);
  const ColorMapObject* global = gif->SColorMap;
  if (global != nullptr && gif->SBackGroundColor < global->ColorCount) {
    const GifColorType& c = global->Colors[gif->SBackGroundColor];
    screen.Fill(MakeColor(c.Red, c.Green, c.Blue));
  }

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
      if (index < map->ColorCount) {
        const GifColorType& c = map->Colors[index];
        rgb[0] = c.Red;
        rgb[1] = c.Green;
        rgb[2] = c.Blue;
      } else {
        rgb[0] = rgb[1] = rgb[2] = 0;
      }
    }
  }
  out.colorMapCount = map->ColorCount;
  out.raster = std::move(screen);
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

  int transparentIndex = -1;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return DecodeStatus::Failed;
    switch (record) {
      case EXTENSION_RECORD_TYPE:
        if (!ReadExtension(gif.get(), transparentIndex)) return DecodeStatus::Failed;
        break;
      case IMAGE_DESC_RECORD_TYPE:
        return ReadFirstFrame(gif.get(), maxSide, transparentIndex, out);
      default:  // the trailer before any frame
        return DecodeStatus::Failed;
    }
  }
}

}  // namespace kanvista
