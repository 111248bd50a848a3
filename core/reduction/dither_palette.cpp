#include "core/reduction/dither_palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/base/srgb_transfer.h"
#include "core/reduction/error_diffusion.h"
#include "core/reduction/nearest_color.h"

namespace kanvista {
namespace {

// Links are indexes into the tree's node array, with -1 for none, so they survive the array
// growing.
struct Node {
  std::array<int, 8> children{-1, -1, -1, -1, -1, -1, -1, -1};
  int parent = -1;
  bool pruned = false;
  double distance = 0;                             // pixels x distance from the cube's centre
  double count = 0, red = 0, green = 0, blue = 0;  // the pixels it stands for, and their sums
};

class PrunedOctree {
 public:
  PrunedOctree(const ColorHistogram& histogram, int levels) {
    nodes_.reserve(histogram.colors.size() * 2 + 1);
    nodes_.emplace_back();
    for (const HistogramColor& color : histogram.colors) Add(color, levels);
  }

  void Reduce(int maxColors) {
    // The first threshold leaves about a tenth more nodes than colours wanted, so that the
    // first round does most of the merging; each later round merges the least sums left.
    std::vector<double> sums;
    sums.reserve(nodes_.size() - 1);
    for (std::size_t i = 1; i < nodes_.size(); ++i) sums.push_back(nodes_[i].distance);
    const std::size_t keep = std::size_t(maxColors + 1) * 11 / 10;
    // No sum is negative, so with few nodes the first round merges nothing and only finds the
    // least sum.
    double threshold = -1;
    if (sums.size() > keep) {
      // With maxColors 16, keep is 18; of 100 sums the one at sorted position 82 becomes the
      // threshold, so at most 17 nodes lie above it.
      const auto nth = sums.begin() + std::ptrdiff_t(sums.size() - keep);
      std::nth_element(sums.begin(), nth, sums.end());
      threshold = *nth;
    }
    while (colors_ > maxColors) {
      least_ = std::numeric_limits<double>::infinity();
      colors_ = 0;
      Prune(0, threshold);
      if (colors_ <= maxColors || least_ == std::numeric_limits<double>::infinity()) break;
      // Every sum recorded in least_ was above the old threshold, so the threshold rises each
      // round and the loop ends.
      threshold = least_;
    }
  }

  std::vector<ColorValue> Colors() const {
    std::vector<ColorValue> colors;
    for (const Node& node : nodes_) {
      if (node.pruned || node.count == 0) continue;
      const auto mean = [&](double sum) {
        return std::uint8_t(std::lround(std::clamp(sum / node.count, 0.0, 255.0)));
      };
      colors.push_back(MakeColor(mean(node.red), mean(node.green), mean(node.blue)));
    }
    return colors;
  }

 private:
  void Add(const HistogramColor& color, int levels) {
    const int red = std::clamp(int(color.red), 0, 255);
    const int green = std::clamp(int(color.green), 0, 255);
    const int blue = std::clamp(int(color.blue), 0, 255);
    const double n = color.count;
    // Red 200 has its top two bits set, so its centre moves from 127.5 to 191.5, then 223.5; at
    // level eight it is exactly 200.
    double midRed = 127.5, midGreen = 127.5, midBlue = 127.5, half = 64;
    int index = 0;
    for (int level = 0; level < levels; ++level, half /= 2) {
      const int bit = 7 - level;
      const int octant =
          (((red >> bit) & 1) << 2) | (((green >> bit) & 1) << 1) | ((blue >> bit) & 1);
      midRed += (octant & 4) ? half : -half;
      midGreen += (octant & 2) ? half : -half;
      midBlue += (octant & 1) ? half : -half;
      int child = nodes_[std::size_t(index)].children[std::size_t(octant)];
      if (child < 0) {
        child = int(nodes_.size());
        nodes_[std::size_t(index)].children[std::size_t(octant)] = child;
        Node fresh;
        fresh.parent = index;
        // This may move the array, so nodes are looked up by index again rather than held by
        // reference.
        nodes_.push_back(fresh);
      }
      index = child;
      const double dr = color.red - midRed, dg = color.green - midGreen, db = color.blue - midBlue;
      nodes_[std::size_t(index)].distance += n * std::sqrt(dr * dr + dg * dg + db * db);
    }
    Node& leaf = nodes_[std::size_t(index)];
    if (leaf.count == 0) ++colors_;
    leaf.count += n;
    leaf.red += double(color.red) * n;
    leaf.green += double(color.green) * n;
    leaf.blue += double(color.blue) * n;
  }

  // Children first, so that a node counts as a colour once it holds what they gave it. The
  // depth is at most eight levels.
  void Prune(int index, double threshold) {
    for (const int child : nodes_[std::size_t(index)].children)
      if (child >= 0 && !nodes_[std::size_t(child)].pruned) Prune(child, threshold);
    const Node& node = nodes_[std::size_t(index)];
    // The root has no parent and is never merged, so it can end up holding pixels itself.
    if (index != 0 && node.distance <= threshold) {
      MergeIntoParent(index);
      return;
    }
    if (node.count > 0) ++colors_;
    if (index != 0) least_ = std::min(least_, node.distance);
  }

  void MergeIntoParent(int index) {
    // Descendants go too, even those whose own sum is above the threshold; otherwise their pixels
    // would hang below a pruned node.
    for (const int child : nodes_[std::size_t(index)].children)
      if (child >= 0 && !nodes_[std::size_t(child)].pruned) MergeIntoParent(child);
    Node& node = nodes_[std::size_t(index)];
    Node& parent = nodes_[std::size_t(node.parent)];
    parent.count += node.count;
    parent.red += node.red;
    parent.green += node.green;
    parent.blue += node.blue;
    // The distance sum is not handed on, because the parent's already covers these pixels.
    node.pruned = true;
    node.count = 0;
  }

  std::vector<Node> nodes_;
  int colors_ = 0;  // nodes that hold pixels
  double least_ = 0;
};

// The trial's pixels and the share of the way an entry moves (tuning photographs at 32 and
// 256 colours, blurred error and mean error against ImageMagick's; a second trial, finer
// trials or larger shares raised the mean error or cost more than a tenth of the reduction).
constexpr int kTrialStep = 4;
constexpr double kNudgeShare = 0.1;

// Linear light 0..1 as an sRGB channel value 0..255.
double EncodeSrgb(double linear) { return 255 * LinearToSrgb(std::clamp(linear, 0.0, 1.0)); }

}  // namespace

void NudgeTowardDiffusedTargets(const Raster& picture, std::vector<ColorValue>& palette,
                                std::size_t first, std::size_t last) {
  Raster trial(picture.width / kTrialStep, picture.height / kTrialStep);
  if (trial.Empty() || palette.empty() || first >= last) return;
  for (int y = 0; y < trial.height; ++y) {
    const std::uint8_t* from = picture.Row(y * kTrialStep);
    std::uint8_t* to = trial.Row(y);
    for (int x = 0; x < trial.width; ++x, to += 3, from += 3 * kTrialStep)
      std::copy(from, from + 3, to);
  }
  NearestColorFinder finder(palette);
  const std::vector<DiffusedTarget> targets = DiffusedTargets(trial, finder);
  for (std::size_t i = first; i < std::min(last, palette.size()); ++i) {
    const DiffusedTarget& target = targets[i];
    if (target.pixels == 0) continue;
    const double pixels = double(target.pixels);
    const ColorValue entry = palette[i];
    const auto moved = [&](std::uint8_t value, double wanted) {
      const double to = value + kNudgeShare * (EncodeSrgb(wanted / pixels) - value);
      return std::uint8_t(std::clamp(std::lround(to), 0L, 255L));
    };
    palette[i] = MakeColor(moved(RedOf(entry), target.red), moved(GreenOf(entry), target.green),
                           moved(BlueOf(entry), target.blue));
  }
}

std::vector<ColorValue> PrunedOctreePalette(const ColorHistogram& histogram, int maxColors,
                                            int levels) {
  if (histogram.colors.empty() || maxColors < 1) return {};
  PrunedOctree tree(histogram, std::clamp(levels, 1, 8));
  tree.Reduce(maxColors);
  return tree.Colors();
}

int PrunedOctreeLevelsFor(int colors) {
  int digits = 0;  // of the count in base 4
  // 16 colours give 3 digits and 256 give 5; counts below 4 are lifted to 2.
  for (int c = colors; c > 0; c >>= 2) ++digits;
  return std::max(digits, 2);
}

}  // namespace kanvista
