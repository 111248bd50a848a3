#pragma once

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "core/chart/chart_build.h"
#include "core/chart/picture_intake.h"
#include "core/codecs/picture_codecs.h"

namespace kanvista::fuzz {

using Decoder = DecodeStatus (*)(std::span<const std::uint8_t>, int, DecodedPicture&);

// A broken promise is a finding: libFuzzer reports the abort with the input.
inline void Require(bool holds) {
  if (!holds) std::abort();
}

// Decodes the input and, when it holds at most 256 colours, builds its palette and cells and
// checks what the chart relies on.
inline int FuzzDecoder(Decoder decode, const std::uint8_t* data, std::size_t size) {
  DecodedPicture decoded;
  if (decode(std::span<const std::uint8_t>(data, size), kMaxPictureSide, decoded) !=
      DecodeStatus::Ok)
    return 0;
  const Raster& picture = decoded.raster;
  Require(!picture.Empty() && picture.width <= kMaxPictureSide &&
          picture.height <= kMaxPictureSide && picture.rgb.size() == picture.PixelCount() * 3);
  Require(decoded.colorMapCount >= 0 && decoded.colorMapCount <= 256);

  std::vector<TPaleteItem> palete;
  std::vector<TChartCell> cells;
  if (!BuildPaleteAndCells(picture, palete, cells)) return 0;  // more than 256 colours
  Require(!palete.empty() && palete.size() <= 256 && cells.size() == picture.PixelCount());
  std::size_t total = 0;
  for (std::size_t i = 0; i < palete.size(); ++i) {
    Require(palete[i].CellCount >= 1);
    total += std::size_t(palete[i].CellCount);
    if (i > 0) Require(ColorToDecimal(palete[i - 1].Color) > ColorToDecimal(palete[i].Color));
  }
  Require(total == cells.size());
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const TChartCell& cell = cells[k];
    Require(cell.PaleteIndex < palete.size() && palete[cell.PaleteIndex].Color == cell.Color);
    const int x = int(k % std::size_t(picture.width)), y = int(k / std::size_t(picture.width));
    Require(picture.At(x, y) == cell.Color);
  }
  return 0;
}

}  // namespace kanvista::fuzz
