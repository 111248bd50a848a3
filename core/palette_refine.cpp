#include "palette_refine.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kanvista {
namespace {

// k-means stops once no entry moves farther than this, in channel units.
constexpr float kSettled = 0.05f;
constexpr float kFar = std::numeric_limits<float>::max();

struct Point {
  float red, green, blue;
};

float SquaredDistance(const Point& a, const Point& b) {
  const float dr = a.red - b.red;
  const float dg = a.green - b.green;
  const float db = a.blue - b.blue;
  return dr * dr + dg * dg + db * db;
}

std::uint8_t RoundChannel(float value) {
  return std::uint8_t(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

ColorValue RoundedColor(const Point& p) {
  return MakeColor(RoundChannel(p.red), RoundChannel(p.green), RoundChannel(p.blue));
}

// k-means over weighted points with Hamerly's bounds: each point keeps an upper bound on
// the distance to its own centre and a lower bound on the distance to any other, both
// corrected by how far the centres moved, and is searched again only when they overlap.
class KMeans {
 public:
  KMeans(const ColorHistogram& histogram, std::vector<Point> centres, std::size_t movableBegin,
         std::size_t movableEnd)
      : centres_(std::move(centres)), movableBegin_(movableBegin), movableEnd_(movableEnd) {
    points_.reserve(histogram.colors.size());
    weights_.reserve(histogram.colors.size());
    for (const HistogramColor& color : histogram.colors) {
      points_.push_back({color.red, color.green, color.blue});
      weights_.push_back(float(color.count));
    }
    owner_.resize(points_.size());
    upper_.resize(points_.size());
    lower_.resize(points_.size());
    AssignAll();
  }

  // Adds up to `count` movable centres at the points of the largest weighted error.
  void Seed(std::size_t count) {
    std::vector<std::pair<float, std::size_t>> errors;
    errors.reserve(points_.size());
    for (std::size_t i = 0; i < points_.size(); ++i) {
      // A point that rounds to its own centre gains nothing from a second one.
      if (RoundedColor(points_[i]) != RoundedColor(centres_[owner_[i]]))
        errors.emplace_back(weights_[i] * upper_[i] * upper_[i], i);
    }
    count = std::min(count, errors.size());
    if (count == 0) return;
    std::partial_sort(errors.begin(), errors.begin() + std::ptrdiff_t(count), errors.end(),
                      std::greater<>());
    std::vector<Point> added;
    for (std::size_t k = 0; k < count; ++k) {
      const ColorValue color = RoundedColor(points_[errors[k].second]);
      added.push_back({float(RedOf(color)), float(GreenOf(color)), float(BlueOf(color))});
    }
    centres_.insert(centres_.begin() + std::ptrdiff_t(movableEnd_), added.begin(), added.end());
    movableEnd_ += count;
    AssignAll();
  }

  void Run(int maxPasses) {
    const std::size_t k = centres_.size();
    sums_.assign(k, {0, 0, 0, 0});
    for (std::size_t i = 0; i < points_.size(); ++i) AddTo(owner_[i], i, 1);
    std::vector<float> halfGap(k), moved(k);
    for (int pass = 0; pass < maxPasses; ++pass) {
      // Half the distance from each centre to its nearest other one: a point closer than
      // that to its own centre cannot be nearer to another.
      for (std::size_t a = 0; a < k; ++a) {
        float nearest = kFar;
        for (std::size_t b = 0; b < k; ++b)
          if (b != a) nearest = std::min(nearest, SquaredDistance(centres_[a], centres_[b]));
        halfGap[a] = 0.5f * std::sqrt(nearest);
      }
      for (std::size_t i = 0; i < points_.size(); ++i) {
        const std::size_t own = owner_[i];
        const float bound = std::max(halfGap[own], lower_[i]);
        if (upper_[i] <= bound) continue;
        upper_[i] = std::sqrt(SquaredDistance(points_[i], centres_[own]));
        if (upper_[i] <= bound) continue;
        Assign(i);
        if (owner_[i] != own) {
          AddTo(own, i, -1);
          AddTo(owner_[i], i, 1);
        }
      }
      float farthest = 0, secondFarthest = 0;
      std::size_t farthestCentre = 0;
      for (std::size_t c = movableBegin_; c < movableEnd_; ++c) {
        moved[c] = 0;
        const Sum& sum = sums_[c];
        if (sum.count <= 0) continue;
        const Point mean{float(sum.red / sum.count), float(sum.green / sum.count),
                         float(sum.blue / sum.count)};
        moved[c] = std::sqrt(SquaredDistance(mean, centres_[c]));
        centres_[c] = mean;
        if (moved[c] > farthest) {
          secondFarthest = farthest;
          farthest = moved[c];
          farthestCentre = c;
        } else if (moved[c] > secondFarthest) {
          secondFarthest = moved[c];
        }
      }
      if (farthest < kSettled) break;
      LoadCentres();
      for (std::size_t i = 0; i < points_.size(); ++i) {
        upper_[i] += moved[owner_[i]];
        lower_[i] -= owner_[i] == farthestCentre ? secondFarthest : farthest;
      }
    }
  }

  std::vector<ColorValue> Colors() const {
    std::vector<ColorValue> colors;
    colors.reserve(centres_.size());
    for (const Point& c : centres_) colors.push_back(RoundedColor(c));
    return colors;
  }

  std::size_t MovableEnd() const { return movableEnd_; }

 private:
  struct Sum {
    double red, green, blue, count;
  };

  void LoadCentres() {
    const std::size_t k = centres_.size();
    red_.resize(k);
    green_.resize(k);
    blue_.resize(k);
    keys_.resize(k);
    for (std::size_t c = 0; c < k; ++c) {
      red_[c] = centres_[c].red;
      green_[c] = centres_[c].green;
      blue_[c] = centres_[c].blue;
    }
  }

  void AssignAll() {
    LoadCentres();
    for (std::size_t i = 0; i < points_.size(); ++i) Assign(i);
  }

  // The nearest centre of point i, with tight bounds. Every centre is compared; the loops
  // are plain so that the compiler can run them several centres at a time.
  void Assign(std::size_t i) {
    const Point& p = points_[i];
    const std::size_t k = keys_.size();
    for (std::size_t c = 0; c < k; ++c) {
      const float dr = p.red - red_[c], dg = p.green - green_[c], db = p.blue - blue_[c];
      // A non-negative float orders like its bits; the low byte gives way to the index.
      std::uint32_t bits;
      const float d = dr * dr + dg * dg + db * db;
      std::memcpy(&bits, &d, sizeof bits);
      keys_[c] = (bits & ~0xFFu) | std::uint32_t(c & 0xFF);
    }
    std::uint32_t best = UINT32_MAX;
    for (std::size_t c = 0; c < k; ++c) best = std::min(best, keys_[c]);
    std::uint32_t second = UINT32_MAX;
    for (std::size_t c = 0; c < k; ++c) second = std::min(second, keys_[c] == best ? UINT32_MAX : keys_[c]);
    const auto distanceOf = [](std::uint32_t key) {
      float d;
      key |= 0xFF;  // rounds the distance up, so the bound stays on the safe side
      std::memcpy(&d, &key, sizeof d);
      return std::sqrt(d);
    };
    owner_[i] = best & 0xFF;
    upper_[i] = std::sqrt(SquaredDistance(p, centres_[owner_[i]]));
    lower_[i] = second == UINT32_MAX ? kFar : distanceOf(second & ~0xFFu);
  }

  void AddTo(std::size_t centre, std::size_t i, double sign) {
    const double w = double(weights_[i]) * sign;
    sums_[centre].red += w * points_[i].red;
    sums_[centre].green += w * points_[i].green;
    sums_[centre].blue += w * points_[i].blue;
    sums_[centre].count += w;
  }

  std::vector<Point> points_;
  std::vector<float> weights_;
  std::vector<Point> centres_;
  std::size_t movableBegin_, movableEnd_;
  std::vector<float> red_, green_, blue_;
  std::vector<std::uint32_t> keys_;
  std::vector<std::size_t> owner_;
  std::vector<float> upper_, lower_;
  std::vector<Sum> sums_;
};

}  // namespace

std::vector<ColorValue> JoinRuns(const PaletteRuns& palette) {
  std::vector<ColorValue> joined;
  joined.reserve(palette.front.size() + palette.movable.size() + palette.back.size());
  joined.insert(joined.end(), palette.front.begin(), palette.front.end());
  joined.insert(joined.end(), palette.movable.begin(), palette.movable.end());
  joined.insert(joined.end(), palette.back.begin(), palette.back.end());
  return joined;
}

void RefinePalette(const ColorHistogram& histogram, PaletteRuns& palette, int movableLimit,
                   int maxPasses) {
  if (palette.movable.size() > std::size_t(movableLimit))
    palette.movable.resize(std::size_t(movableLimit));
  const std::vector<ColorValue> joined = JoinRuns(palette);
  if (histogram.colors.empty() || joined.empty()) return;
  std::vector<Point> centres;
  for (const ColorValue color : joined)
    centres.push_back({float(RedOf(color)), float(GreenOf(color)), float(BlueOf(color))});
  const std::size_t begin = palette.front.size();
  KMeans kmeans(histogram, std::move(centres), begin, begin + palette.movable.size());
  if (palette.movable.size() < std::size_t(movableLimit))
    kmeans.Seed(std::size_t(movableLimit) - palette.movable.size());
  kmeans.Run(maxPasses);
  const std::vector<ColorValue> colors = kmeans.Colors();
  palette.movable.assign(colors.begin() + std::ptrdiff_t(begin),
                         colors.begin() + std::ptrdiff_t(kmeans.MovableEnd()));
}

}  // namespace kanvista
