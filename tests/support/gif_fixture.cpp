/*
 * Encodes small GIF files into a string through giflib and finds the first image descriptor in the
 * result. EncodeTestGif follows the order of the format: screen, then for each frame an optional
 * control block, the descriptor and the lines. A refusal by giflib on the way becomes an
 * exception.
 */
#include "gif_fixture.h"

#include <gif_lib.h>

#include <algorithm>
#include <stdexcept>

namespace kanvista::test {
namespace {

// giflib takes a count other than `length` as a failed write.
int AppendToString(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<std::string*>(gif->UserData)
      ->append(reinterpret_cast<const char*>(bytes), std::size_t(length));
  return length;
}

// Null stands for no map. Otherwise the caller owns the result and must free it with
// GifFreeMapObject.
ColorMapObject* MapOf(const std::vector<ColorValue>& colors) {
  if (colors.empty()) return nullptr;
  std::vector<GifColorType> entries;
  for (ColorValue color : colors) entries.push_back({RedOf(color), GreenOf(color), BlueOf(color)});
  ColorMapObject* map = GifMakeMapObject(int(entries.size()), entries.data());
  if (!map) throw std::invalid_argument("a GIF colour map holds a power of two entries");
  return map;
}

void Check(int result, const char* what) {
  if (result == GIF_ERROR) throw std::runtime_error(std::string("giflib refused ") + what);
}

// Interlaced rows: every 8th from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<int> RowOrder(int height, bool interlaced) {
  // A height of 5 gives 0, 4, 2, 1, 3: one row from each of the first three passes, two from the
  // last.
  std::vector<int> rows;
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  const int start[] = {0, 4, 2, 1};
  const int step[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = start[pass]; y < height; y += step[pass]) rows.push_back(y);
  return rows;
}

}  // namespace

std::string EncodeTestGif(const GifFields& fields) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendToString, &error);
  if (!gif) throw std::runtime_error("EGifOpen failed");
  // Control blocks belong to GIF89a, and the version is written with the screen, so it is chosen
  // before that.
  EGifSetGifVersion(gif, true);
  ColorMapObject* global = MapOf(fields.globalMap);
  Check(EGifPutScreenDesc(gif, fields.width, fields.height, 8, fields.background, global),
        "the screen");
  // giflib keeps its own copy of the map, so this one can go at once.
  GifFreeMapObject(global);
  for (const GifFrameSpec& frame : fields.frames) {
    if (frame.transparentIndex >= 0 || frame.delay >= 0 || frame.userInput || frame.disposal != 0) {
      // A block written for another reason turns the delay of -1 into 0.
      GraphicsControlBlock control{frame.disposal, frame.userInput, std::max(frame.delay, 0),
                                   frame.transparentIndex};
      GifByteType block[4];
      EGifGCBToExtension(&control, block);
      Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block), "the control block");
    }
    ColorMapObject* local = MapOf(frame.localMap);
    Check(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced,
                           local),
          "the frame");
    GifFreeMapObject(local);
    std::vector<GifPixelType> line(std::size_t(frame.width));
    for (int y : RowOrder(frame.height, frame.interlaced)) {
      // `indexes` runs from the top row down, so y picks the source row while the loop sets the
      // order of storage.
      for (int x = 0; x < frame.width; ++x)
        line[std::size_t(x)] = frame.indexes[std::size_t(y * frame.width + x)];
      Check(EGifPutLine(gif, line.data(), frame.width), "a line");
    }
  }
  // Closing writes the trailer through AppendToString, so `out` is complete only after this call.
  Check(EGifCloseFile(gif, &error), "the end");
  return out;
}

std::size_t GifImageDescriptorAt(const std::string& gif) {
  auto byte = [&](std::size_t at) { return static_cast<unsigned char>(gif[at]); };
  if (gif.size() < 13) return std::string::npos;
  // 6 bytes of signature and 7 of screen descriptor come first.
  std::size_t at = 13;
  // The low three bits n mean 2^(n+1) colours of 3 bytes: n = 1 skips 3 << 2 = 12 bytes.
  if (byte(10) & 0x80) at += 3u << ((byte(10) & 7) + 1);
  while (at < gif.size() && byte(at) == '!') {
    at += 2;  // introducer and label, then sub-blocks up to an empty one
    while (at < gif.size() && byte(at) != 0) at += 1 + byte(at);
    ++at;
  }
  return at < gif.size() && byte(at) == ',' ? at : std::string::npos;
}

}  // namespace kanvista::test
