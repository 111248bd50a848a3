/*
 * Fills, empties and looks up the two tables of symbol pictures. LoadSymbolSet tries the file for
 * each number and colour and falls back on GeneratedSymbol, so no entry is null once it has
 * finished. SymbolPicture only picks from the tables; before loading and after FreeSymbolSet it
 * returns a null pointer.
 */
#include "views/symbol_set.h"

#include "core/codecs/metafile_reader.h"

namespace kanvista {
namespace {

// Points at 96 dots per inch, rounded, as a negative (em) height in picture units: 30 points
// are 40 units, 20 points 27.
constexpr std::int32_t EmHeightOfPoints(int points) { return -((points * 96 + 36) / 72); }

}  // namespace

std::string SymbolCode(int symbolNumber) {
  std::string code = std::to_string(symbolNumber);
  while (code.size() < 3) code.insert(code.begin(), '0');
  return code;
}

std::shared_ptr<const VectorPicture> GeneratedSymbol(int symbolNumber, ColorValue textColor,
                                                     TextMeasurer& measurer) {
  auto picture = std::make_shared<VectorPicture>();
  PictureRecorder recorder(*picture, {kGeneratedSymbolExtent, kGeneratedSymbolExtent});
  PictureFont font;
  font.name = "Arial";
  // An Arial digit is about 0.56 of the em wide: two digits at 40 units take about 45 of the 50
  // units, but three would take about 67. At 27 units three digits take about 45 and fit.
  font.height = EmHeightOfPoints(symbolNumber <= 99 ? 30 : 20);
  font.color = textColor;
  recorder.SetFont(font);
  const std::string digits = std::to_string(symbolNumber);
  const PictureSize size = measurer.MeasureText(font, digits);
  // Measured with the font just recorded, or the centring would be off: a text of 44 x 46 units
  // starts at (3, 2).
  recorder.Text(
      {(kGeneratedSymbolExtent - size.width) / 2, (kGeneratedSymbolExtent - size.height) / 2},
      digits, 0);
  return picture;
}

void LoadSymbolSet(SymbolSet& symbols, const std::string& programFolder, TextMeasurer& measurer) {
  const std::string folder = programFolder + "Symbols/";
  for (int index = 0; index < kSymbolCount; ++index) {
    const int number = index + 1;
    const std::string code = SymbolCode(number);
    for (const bool white : {false, true}) {
      std::shared_ptr<const VectorPicture>& entry =
          white ? symbols.SymbolsWhite[index] : symbols.SymbolsBlack[index];
      const std::string path = folder + code + (white ? "W.wmf" : "B.wmf");
      // A file that exists but cannot be read gives the generated picture too.
      std::shared_ptr<const VectorPicture> read = ReadSymbolFile(path);
      entry = read ? std::move(read) : GeneratedSymbol(number, white ? kWhite : kBlack, measurer);
    }
  }
}

void FreeSymbolSet(SymbolSet& symbols) {
  for (auto& picture : symbols.SymbolsBlack) picture.reset();
  for (auto& picture : symbols.SymbolsWhite) picture.reset();
}

const std::shared_ptr<const VectorPicture>& SymbolPicture(const SymbolSet& symbols, int paleteIndex,
                                                          bool onOwnColour, int brightness) {
  // The cast keeps the index within the 256 entries by wrapping it: 256 becomes 0 and -1 becomes
  // 255.
  const auto index = std::size_t(std::uint8_t(paleteIndex));
  return onOwnColour && brightness < 50 ? symbols.SymbolsWhite[index] : symbols.SymbolsBlack[index];
}

}  // namespace kanvista
