// The undithered optimised palette's mean error on the prepared photographs, as the error
// column of compare-reduction.sh: CIE76 in CIELAB (sRGB, D65 white), one figure a picture and
// colour count, then the sums of the tuning and held-out parts. In process, so that a change
// of the palette is judged in seconds.
// Usage: reduction_errors [COUNT...] (16 32 64 128 256 by default); the data folder as for
// the benchmarks, the held-out names in KANVISTA_HELDOUT (spaces between).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/srgb_transfer.h"
#include "core/reduction/color_reduction.h"
#include "tools/bench/bench_data.h"
#include "tools/bench/bench_photos.h"

namespace kanvista {
namespace {

// A colour in CIELAB. Straight-line distance between two of these is the CIE76 difference that
// MeanError averages.
struct Lab {
  double l, a, b;
};

double Linear(int channel) { return SrgbToLinear(channel / 255.0); }

Lab LabOf(int red, int green, int blue) {
  // Built on the first call and kept, so converting a pixel costs three lookups instead of three
  // transfer-curve evaluations. Channels must lie in 0..255.
  static const std::vector<double> linear = [] {
    std::vector<double> table(256);
    for (int v = 0; v < 256; ++v) table[std::size_t(v)] = Linear(v);
    return table;
  }();
  const double r = linear[std::size_t(red)], g = linear[std::size_t(green)],
               b = linear[std::size_t(blue)];
  // Each row is divided by its white value, so 255, 255, 255 gives x = y = z = 1 and thus l = 100,
  // a = b = 0. The y row already sums to 1.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const auto f = [](double t) {
    constexpr double e = 216.0 / 24389.0;
    // The two branches meet at e, where both give 6/29, so dark colours cross the threshold
    // without a jump. The straight part also keeps the slope finite near black.
    return t > e ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
  };
  const double fx = f(x), fy = f(y), fz = f(z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Needs sourceLab in the pixel order of source and at least one pixel. Two pixels, one exact and
// one off by (3, 4, 0), give (0 + 5) / 2 = 2.5.
double MeanError(const Raster& source, const std::vector<Lab>& sourceLab,
                 const IndexedPicture& result) {
  std::vector<Lab> palette;
  for (const ColorValue c : result.palette)
    palette.push_back(LabOf(RedOf(c), GreenOf(c), BlueOf(c)));
  double sum = 0;
  for (std::size_t i = 0; i < source.PixelCount(); ++i) {
    const Lab& s = sourceLab[i];
    const Lab& r = palette[result.indexes[i]];
    sum += std::sqrt((s.l - r.l) * (s.l - r.l) + (s.a - r.a) * (s.a - r.a) +
                     (s.b - r.b) * (s.b - r.b));
  }
  return sum / double(source.PixelCount());
}

}  // namespace
}  // namespace kanvista

int main(int argc, char** argv) {
  using namespace kanvista;
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {16, 32, 64, 128, 256};
  std::set<std::string> heldOut;
  // When the variable is unset the set stays empty and every picture counts as tuning.
  if (const char* names = std::getenv("KANVISTA_HELDOUT")) {
    std::istringstream in(names);
    for (std::string name; in >> name;) heldOut.insert(name);
  }
  std::map<std::string, std::map<int, double>> sums;
  for (const auto& path : bench::DataFiles(".bmp")) {
    const std::optional<Raster> decoded = bench::DecodedPhotograph(path);
    if (!decoded) continue;
    const Raster& source = *decoded;
    // Converted once per picture, outside the loop over counts, since only the palette side
    // changes with the count.
    std::vector<Lab> sourceLab(source.PixelCount());
    for (std::size_t i = 0; i < source.PixelCount(); ++i)
      sourceLab[i] = LabOf(source.rgb[3 * i], source.rgb[3 * i + 1], source.rgb[3 * i + 2]);
    // The name has no extension, so the held-out names must be given without .bmp.
    const std::string name = path.stem().string();
    const std::string part = heldOut.count(name) ? "heldout" : "tuning";
    std::printf("%-8s %-13s", part.c_str(), name.c_str());
    for (const int count : counts) {
      ReductionOptions options;
      options.palette = PaletteKind::Optimised;
      options.colorCount = count;
      IndexedPicture result;
      if (ReduceWithOptions(source, options, result) != ReductionStatus::Ok) return 1;
      const double error = MeanError(source, sourceLab, result);
      // Adds the picture's mean, not its pixel total, so large and small pictures weigh the same.
      sums[part][count] += error;
      std::printf(" %7.3f", error);
    }
    std::printf("\n");
  }
  // The map's order puts heldout before tuning, and a part without pictures gets no row.
  for (const auto& [part, byCount] : sums) {
    std::printf("%-8s %-13s", part.c_str(), "sum");
    double total = 0;
    for (const int count : counts) {
      std::printf(" %7.3f", byCount.at(count));
      total += byCount.at(count);
    }
    std::printf("  all %.3f\n", total);
  }
  return 0;
}
