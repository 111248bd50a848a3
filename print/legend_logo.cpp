/*
 * Records a square logo as a vector picture: a rounded canvas tile with a heart of red
 * cross-stitches, built afresh on each call. DrawLegend scales it by its extent, so the units here
 * matter only relative to kSide.
 */
#include "print/legend_logo.h"

#include <array>

namespace kanvista {
namespace {

constexpr std::int32_t kSide = 320;
constexpr std::int32_t kStep = 36;  // one stitch
constexpr ColorValue kCanvas = MakeColor(245, 238, 220);
constexpr ColorValue kCanvasEdge = MakeColor(150, 110, 60);
constexpr ColorValue kThreadRed = MakeColor(205, 30, 40);

// Each string must hold at least the seven characters the inner loop reads.
constexpr std::array<const char*, 6> kHeart = {".RR.RR.", "RRRRRRR", "RRRRRRR",
                                               ".RRRRR.", "..RRR..", "...R..."};

}  // namespace

std::shared_ptr<const VectorPicture> LegendLogo() {
  auto logo = std::make_shared<VectorPicture>();
  PictureRecorder out(*logo, {kSide, kSide});
  out.SetPen({kCanvasEdge, 10});
  out.SetBrush({kCanvas});
  out.RoundRect({10, 10, kSide - 10, kSide - 10}, {116, 116});
  out.SetPen({kThreadRed, 11});
  // These centre the pattern: 34 + 7 x 36 + 34 and 52 + 6 x 36 + 52 both make 320. The inset
  // shortens a stitch to 24 units, so neighbours stay apart.
  const std::int32_t left = 34, top = 52, inset = 6;
  for (std::size_t y = 0; y < kHeart.size(); ++y)
    for (std::int32_t x = 0; x < 7; ++x) {
      if (kHeart[y][x] != 'R') continue;
      const std::int32_t x0 = left + x * kStep + inset, x1 = left + (x + 1) * kStep - inset;
      const std::int32_t y0 = top + std::int32_t(y) * kStep + inset;
      const std::int32_t y1 = top + std::int32_t(y + 1) * kStep - inset;
      out.MoveTo({x0, y0});
      out.LineTo({x1, y1});
      out.MoveTo({x1, y0});
      out.LineTo({x0, y1});
    }
  return logo;
}

}  // namespace kanvista
