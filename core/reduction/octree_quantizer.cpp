#include "core/reduction/octree_quantizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <type_traits>

namespace kanvista {
namespace {

// Leaves of four units a side at the finest: the k-means that follows places the entries
// within them, and finer leaves would only multiply the nodes of a 256-colour palette.
constexpr int kMaxLevels = 6;

// Calls run(levels) with the levels (1..kMaxLevels) as a constant: with constant shifts the
// colours' paths take a third of the instructions.
template <typename Run>
void WithLevels(int levels, Run run) {
  switch (levels) {
    case 1:
      return run(std::integral_constant<int, 1>());
    case 2:
      return run(std::integral_constant<int, 2>());
    case 3:
      return run(std::integral_constant<int, 3>());
    case 4:
      return run(std::integral_constant<int, 4>());
    case 5:
      return run(std::integral_constant<int, 5>());
    default:
      return run(std::integral_constant<int, kMaxLevels>());
  }
}

// A pixel count and its channel sums.
struct Sums {
  double count = 0, red = 0, green = 0, blue = 0;
};

double SquaredSum(const Sums& sums) {
  return sums.red * sums.red + sums.green * sums.green + sums.blue * sums.blue;
}

std::uint8_t Mean(double sum, double count) {
  return std::uint8_t(std::lround(std::clamp(sum / count, 0.0, 255.0)));
}

// The tree's bottom level, the bins one unit of `levels` bits apart, has no nodes: a twig (a
// node one level above) keeps in each of its octants the bottom colour's place in the
// histogram, or the place of a run of sums when several histogram colours share the bottom.
// Nodes are numbered in the order a walk through the colours, top level first, meets them, and
// twigs add their bottoms' sums in the reverse of the order they were met (their first colour's
// place), and every node its children's in decreasing number: the order of one backward sweep
// over all the nodes of the same tree with a node at each bottom, so the sums and the merge
// costs come out bit for bit the same. The heap pops equal costs by node number, and the
// numbers of the nodes above the bottom keep the order they had among all nodes.
class Octree {
 public:
  explicit Octree(const ColorHistogram& histogram)
      : colors_(histogram.colors), levels_(std::min(histogram.bits, kMaxLevels)) {
    const std::size_t twigKeys = std::size_t(1) << (3 * (levels_ - 1));
    twigOf_.assign(twigKeys, 0);
    // At most one node a level for each colour, and no more than a full tree above the bottom.
    nodes_.reserve(std::min(colors_.size() * std::size_t(levels_) + 1, twigKeys * 8 / 7 + 1));
    nodes_.emplace_back();
    WithLevels(levels_, [this](auto levels) {
      for (std::size_t i = 0; i < colors_.size(); ++i) AddColor<levels>(std::int32_t(i));
    });
    sums_.resize(nodes_.size());
  }

  // Merges the cheapest mergeable node (a node whose children are all leaves), equal costs by
  // node number, until at most maxColors leaves are left.
  //
  // That order needs no heap. Call a node's due the largest (cost, node) pair in its subtree:
  // the merges go in the order of the dues, and of equal dues (a node and the parents that
  // waited for it) the deepest first. By induction on the merges: the next node x of that order
  // is mergeable, as its children come before it; any other mergeable y has a due larger than
  // x's (equal dues are x's own line, whose other nodes are done or wait on x), and that due is
  // y's own pair, since a due from y's children would be one already passed; x's pair is at
  // most its due, so x is the cheapest. The pairs are distinct and ordered, costs being finite
  // as every colour has pixels. So the merges are the shortest run of that order that takes
  // enough leaves away, found by the dues' exponent and then within one exponent.
  void Reduce(int maxColors) {
    std::vector<Due> dues(nodes_.size());
    for (const std::uint16_t twig : twigs_) dues[twig] = {Ordered(SumTwig(twig)), twig};
    // Children are made after their parents, so one backward sweep sums every subtree.
    for (std::size_t i = nodes_.size() - 1; i > 0; --i) {
      const Sums& node = sums_[i];
      Sums& parent = sums_[nodes_[i].parent];
      parent.count += node.count;
      parent.red += node.red;
      parent.green += node.green;
      parent.blue += node.blue;
    }
    const int excess = leaves_ - maxColors;
    if (excess <= 0) return;
    for (std::size_t i = 0; i < nodes_.size(); ++i)
      if (nodes_[i].level + 1 < levels_) dues[i] = {Ordered(MergeCost(i)), std::uint16_t(i)};
    for (std::size_t i = nodes_.size() - 1; i > 0; --i) {
      Due& parent = dues[nodes_[i].parent];
      if (parent.Before(dues[i])) parent = dues[i];
    }
    constexpr int kExponentBits = 11;  // and the sign
    std::array<int, std::size_t(1) << kExponentBits> taken{};
    const auto group = [](const Due& due) { return std::size_t(due.cost >> (64 - kExponentBits)); };
    for (std::size_t i = 0; i < nodes_.size(); ++i)
      taken[group(dues[i])] += nodes_[i].childCount - 1;
    std::size_t last = 0;
    int before = 0;  // leaves taken away by the groups below `last`
    while (last < taken.size() && before + taken[last] < excess) before += taken[last++];
    std::vector<std::uint16_t> edge;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
      if (group(dues[i]) < last)
        nodes_[i].leaf = true;
      else if (group(dues[i]) == last)
        edge.push_back(std::uint16_t(i));
    }
    std::sort(edge.begin(), edge.end(), [&](std::uint16_t a, std::uint16_t b) {
      const Due& x = dues[a];
      const Due& y = dues[b];
      if (x.cost != y.cost || x.node != y.node) return x.Before(y);
      return nodes_[a].level > nodes_[b].level;
    });
    for (std::size_t k = 0; k < edge.size() && before < excess; ++k) {
      nodes_[edge[k]].leaf = true;
      before += nodes_[edge[k]].childCount - 1;
    }
    leaves_ -= before;
  }

  std::vector<ColorValue> LeafColors() {
    std::vector<ColorValue> colors;
    colors.reserve(std::size_t(leaves_));
    Collect(0, 0, colors);
    return colors;
  }

  // After LeafColors: the leaf each colour went down to, as its place in those colours. A
  // twig's leaf is its own or its nearest leaf above, and parents come before their children;
  // below a twig that kept its bottoms they follow its place in the order of their octants.
  std::vector<std::uint16_t> LeavesOfColors() const {
    std::vector<std::int32_t> cover(nodes_.size(), -1);
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
      const Node& node = nodes_[i];
      if (i > 0) cover[i] = cover[node.parent];
      if (cover[i] < 0 && node.leaf) cover[i] = node.place;
    }
    std::vector<std::uint16_t> leaves(colors_.size());
    WithLevels(levels_, [&](auto levels) {
      for (std::size_t i = 0; i < colors_.size(); ++i) {
        const Path path = PathOf<levels>(colors_[i]);
        const std::size_t twig = std::size_t(twigOf_[path.twigKey] - 1);
        const std::int32_t covered = cover[twig];
        const Node& node = nodes_[twig];
        leaves[i] = std::uint16_t(
            covered >= 0
                ? covered
                : node.place + std::popcount(unsigned(node.octants) & ((1u << path.octant) - 1)));
      }
    });
    return leaves;
  }

 private:
  // At a twig a child is a bottom: a histogram colour's place when it is the bottom's only
  // colour, or -2 - its place among the shared bottoms.
  struct Node {
    std::array<std::int32_t, 8> children{-1, -1, -1, -1, -1, -1, -1, -1};
    std::uint32_t madeOrder = 0;  // a twig's bottom octants in the order they were met, 3 bits each
    std::uint16_t parent = 0;
    std::uint8_t childCount = 0;
    std::uint8_t level = 0;    // the root's is 0
    std::uint8_t octants = 0;  // a mask of the children
    bool leaf = false;
    // A leaf's place among the palette's colours; at a twig that kept its bottoms, the first's.
    std::uint16_t place = 0;
  };
  // A merge cost as an integer of the same order, and its node.
  struct Due {
    std::uint64_t cost;
    std::uint16_t node;
    bool Before(const Due& other) const {
      return cost < other.cost || (cost == other.cost && node < other.node);
    }
  };
  static std::uint64_t Ordered(double cost) {
    // + 0.0 makes -0 the 0 it equals; negatives count down from the middle, positives up.
    const auto bits = std::bit_cast<std::uint64_t>(cost + 0.0);
    return bits >> 63 ? ~bits : bits | (std::uint64_t(1) << 63);
  }
  struct SharedBottom {
    std::int32_t firstColor;
    Sums sums;
  };
  struct Path {
    std::size_t twigKey;
    int octant;  // at the bottom level
  };

  // The channels' bits above the bottom level as the twig's key, and the bottom's octant.
  template <int kLevels>
  static Path PathOf(const HistogramColor& color) {
    const int red = int(color.red), green = int(color.green), blue = int(color.blue);
    constexpr int twigBits = kLevels - 1, bottom = 8 - kLevels;
    constexpr int mask = (1 << twigBits) - 1;
    const auto high = [&](int channel) { return std::size_t((channel >> (bottom + 1)) & mask); };
    return {(high(red) << (2 * twigBits)) | (high(green) << twigBits) | high(blue),
            (((red >> bottom) & 1) << 2) | (((green >> bottom) & 1) << 1) | ((blue >> bottom) & 1)};
  }

  static Sums SumsOf(const HistogramColor& color) {
    const double n = color.count;
    return {n, double(color.red) * n, double(color.green) * n, double(color.blue) * n};
  }
  Sums BottomSums(std::int32_t child) const {
    return child >= 0 ? SumsOf(colors_[std::size_t(child)]) : shared_[std::size_t(-2 - child)].sums;
  }

  template <int kLevels>
  void AddColor(std::int32_t index) {
    const HistogramColor& color = colors_[std::size_t(index)];
    const Path path = PathOf<kLevels>(color);
    std::uint16_t& twigPlace = twigOf_[path.twigKey];
    if (twigPlace == 0) twigPlace = std::uint16_t(MakeTwig(color) + 1);
    Node& twig = nodes_[twigPlace - 1u];
    std::int32_t& child = twig.children[std::size_t(path.octant)];
    if (child == -1) {
      child = index;
      twig.madeOrder |= std::uint32_t(path.octant) << (3 * twig.childCount);
      ++twig.childCount;
      twig.octants = std::uint8_t(twig.octants | (1u << path.octant));
      ++leaves_;
      return;
    }
    // The bottom's sums in the histogram's order, from its first colour's.
    if (child >= 0) {
      shared_.push_back({child, SumsOf(colors_[std::size_t(child)])});
      child = -2 - std::int32_t(shared_.size() - 1);
    }
    Sums& sums = shared_[std::size_t(-2 - child)].sums;
    const double n = color.count;
    sums.count += n;
    sums.red += double(color.red) * n;
    sums.green += double(color.green) * n;
    sums.blue += double(color.blue) * n;
  }

  // Makes the nodes of the colour's path down to its twig, which is new, and returns the twig.
  std::uint16_t MakeTwig(const HistogramColor& color) {
    const int red = int(color.red), green = int(color.green), blue = int(color.blue);
    std::uint16_t index = 0;
    for (int level = 0; level + 1 < levels_; ++level) {
      const int bit = 7 - level;
      const int octant =
          (((red >> bit) & 1) << 2) | (((green >> bit) & 1) << 1) | ((blue >> bit) & 1);
      std::int32_t child = nodes_[index].children[std::size_t(octant)];
      if (child < 0) {
        child = std::int32_t(nodes_.size());
        Node& parent = nodes_[index];
        parent.children[std::size_t(octant)] = child;
        parent.octants = std::uint8_t(parent.octants | (1u << octant));
        ++parent.childCount;
        Node fresh;
        fresh.parent = index;
        fresh.level = std::uint8_t(level + 1);
        nodes_.push_back(fresh);
      }
      index = std::uint16_t(child);
    }
    twigs_.push_back(index);
    return index;
  }

  // A twig's sums from its bottoms, the last met first, and then its merge cost.
  double SumTwig(std::uint16_t index) {
    const Node& twig = nodes_[index];
    double terms[8];  // each bottom's squared sum over its count, by octant
    Sums& sums = sums_[index];
    for (int k = twig.childCount - 1; k >= 0; --k) {
      const std::size_t octant = (twig.madeOrder >> (3 * k)) & 7;
      const Sums bottom = BottomSums(twig.children[octant]);
      terms[octant] = SquaredSum(bottom) / bottom.count;
      sums.count += bottom.count;
      sums.red += bottom.red;
      sums.green += bottom.green;
      sums.blue += bottom.blue;
    }
    double cost = -SquaredSum(sums) / sums.count;
    for (std::size_t octant = 0; octant < 8; ++octant)
      if (twig.children[octant] != -1) cost += terms[octant];
    return cost;
  }

  // The growth of the summed squared error when the node's children become one colour.
  double MergeCost(std::size_t index) const {
    const Sums& node = sums_[index];
    double cost = -SquaredSum(node) / node.count;
    for (const std::int32_t child : nodes_[index].children)
      if (child >= 0)
        cost += SquaredSum(sums_[std::size_t(child)]) / sums_[std::size_t(child)].count;
    return cost;
  }

  void Collect(std::uint16_t index, int level, std::vector<ColorValue>& colors) {
    Node& node = nodes_[index];
    const auto add = [&colors](const Sums& sums) {
      colors.push_back(MakeColor(Mean(sums.red, sums.count), Mean(sums.green, sums.count),
                                 Mean(sums.blue, sums.count)));
    };
    if (node.leaf) {
      node.place = std::uint16_t(colors.size());
      add(sums_[index]);
      return;
    }
    if (level + 1 == levels_) {
      node.place = std::uint16_t(colors.size());
      for (const std::int32_t child : node.children)
        if (child != -1) add(BottomSums(child));
      return;
    }
    for (const std::int32_t child : node.children)
      if (child >= 0) Collect(std::uint16_t(child), level + 1, colors);
  }

  const std::vector<HistogramColor>& colors_;
  int levels_;
  std::vector<Node> nodes_;
  std::vector<Sums> sums_;             // each node's, apart from the links the walks follow
  std::vector<std::uint16_t> twigOf_;  // each twig's node + 1 by its key, 0 before it is made
  std::vector<std::uint16_t> twigs_;   // in the order they were made
  std::vector<SharedBottom> shared_;
  int leaves_ = 0;
};

// Without levels every colour is the root's: one leaf, the mean of all the pixels.
std::vector<ColorValue> RootPalette(const ColorHistogram& histogram,
                                    std::vector<std::uint16_t>* leafOf) {
  Sums sums;
  for (const HistogramColor& color : histogram.colors) {
    const double n = color.count;
    sums.count += n;
    sums.red += double(color.red) * n;
    sums.green += double(color.green) * n;
    sums.blue += double(color.blue) * n;
  }
  if (leafOf) leafOf->assign(histogram.colors.size(), 0);
  return {MakeColor(Mean(sums.red, sums.count), Mean(sums.green, sums.count),
                    Mean(sums.blue, sums.count))};
}

}  // namespace

std::vector<ColorValue> OctreePalette(const ColorHistogram& histogram, int maxColors,
                                      std::vector<std::uint16_t>* leafOf) {
  if (leafOf) leafOf->clear();
  if (histogram.colors.empty() || maxColors < 1) return {};
  if (histogram.bits < 1) return RootPalette(histogram, leafOf);
  Octree tree(histogram);
  tree.Reduce(maxColors);
  std::vector<ColorValue> colors = tree.LeafColors();
  if (leafOf) *leafOf = tree.LeavesOfColors();
  return colors;
}

}  // namespace kanvista
