#pragma once

#include <array>
#include <memory>
#include <random>

#include "core/render/vector_picture.h"

namespace kanvista::bench {

// 256 symbol pictures shaped like the generated ones: the digits in a 50 x 50 extent.
inline std::array<std::shared_ptr<const VectorPicture>, 256> Symbols(ColorValue ink) {
  std::array<std::shared_ptr<const VectorPicture>, 256> symbols;
  for (int i = 0; i < 256; ++i) {
    auto symbol = std::make_shared<VectorPicture>();
    PictureRecorder recorder(*symbol, {50, 50});
    PictureFont font;
    font.height = i < 99 ? -40 : -27;
    font.color = ink;
    recorder.SetFont(font);
    const std::string digits = std::to_string(i + 1);
    recorder.Text({25 - int(digits.size()) * 6, 3}, digits, 0);
    symbols[std::size_t(i)] = std::move(symbol);
  }
  return symbols;
}

// A whole chart of cells x cells as the chart sheet records it at 600 dpi with 2 mm cells:
// each cell a square in its palette colour, outlined, reaching PenW into its neighbours, with
// its stretched symbol. The palette indexes come from smooth bands broken by noise.
struct ChartPictureMaker {
  std::array<std::shared_ptr<const VectorPicture>, 256> black = Symbols(kBlack);
  std::array<std::shared_ptr<const VectorPicture>, 256> white = Symbols(kWhite);
  std::array<ColorValue, 256> palette{};
  std::vector<std::uint8_t> cells;
  int side;

  explicit ChartPictureMaker(int cellsAcross, unsigned seed = 7) : side(cellsAcross) {
    std::mt19937 random(seed);
    for (ColorValue& color : palette) color = random() & 0xFFFFFF;
    cells.resize(std::size_t(side) * std::size_t(side));
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        cells[std::size_t(y * side + x)] = std::uint8_t((x / 9 + y / 7 * 5 + random() % 3) % 256);
  }

  void Record(VectorPicture& picture) const {
    constexpr double kDotsPerMm = 600 / 25.4;
    constexpr double kCellMm = 2;
    const int penWidth = int(std::lround(0.2 * kDotsPerMm));
    const auto at = [&](int i) { return std::int32_t(std::lround(i * kCellMm * kDotsPerMm)); };
    PictureRecorder recorder(picture, {at(side), at(side)});
    recorder.SetPen({kBlack, penWidth, PenStyle::Solid});
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const std::uint8_t index = cells[std::size_t(y * side + x)];
        const ColorValue color = palette[index];
        recorder.SetBrush({color, false});
        recorder.SetPen({kBlack, penWidth, PenStyle::Solid});
        recorder.Rectangle({at(x), at(y), at(x + 1) + penWidth, at(y + 1) + penWidth});
        recorder.StretchPicture(IsDark(color) ? white[index] : black[index],
                                {at(x), at(y), at(x + 1), at(y + 1)});
      }
    }
  }
};

}  // namespace kanvista::bench
