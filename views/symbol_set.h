#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/render/drawing_surface.h"
#include "core/render/vector_picture.h"

namespace kanvista {

constexpr int kSymbolCount = 256;
// Every symbol picture, read or generated, is stretched from this many units square or from
// its own extent.
constexpr int kGeneratedSymbolExtent = 50;

using SymbolTable = std::array<std::shared_ptr<const VectorPicture>, kSymbolCount>;

// The two tables of symbol pictures, indexed by palette index; symbol number n = index + 1.
struct SymbolSet {
  SymbolTable SymbolsBlack;
  SymbolTable SymbolsWhite;
};

// "001" for 1, "042" for 42, "256" for 256.
std::string SymbolCode(int symbolNumber);

// The picture drawn when a symbol file is missing or cannot be read: the digits of the number
// in Arial, 30 points for 1..99 and 20 for 100..256 at 96 dots per inch, centred in the 50 x 50
// extent by their measured size, on a transparent background.
std::shared_ptr<const VectorPicture> GeneratedSymbol(int symbolNumber, ColorValue textColor,
                                                     TextMeasurer& measurer);

// Fills both tables from programFolder + "Symbols/" (001B.wmf, 001W.wmf ... 256W.wmf), a
// generated picture for every file that is missing or cannot be read.
void LoadSymbolSet(SymbolSet& symbols, const std::string& programFolder, TextMeasurer& measurer);

// Releases all 512 pictures.
void FreeSymbolSet(SymbolSet& symbols);

// The white picture when the symbol sits on its own colour and that colour is dark (brightness
// below 50), the black one otherwise.
const std::shared_ptr<const VectorPicture>& SymbolPicture(const SymbolSet& symbols, int paleteIndex,
                                                          bool onOwnColour, int brightness);

}  // namespace kanvista
