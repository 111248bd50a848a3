#include "core/reduction/octree_quantizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <queue>

namespace kanvista {
namespace {

// Leaves of four units a side at the finest: the k-means that follows places the entries
// within them, and finer leaves would only multiply the nodes of a 256-colour palette.
constexpr int kMaxLevels = 6;

struct Node {
  std::array<int, 8> children{-1, -1, -1, -1, -1, -1, -1, -1};
  int parent = -1;
  int childCount = 0;
  // Children that are not leaves yet; a node can be merged once this reaches 0.
  int openChildren = 0;
  bool leaf = false;
  std::uint16_t place = 0;                         // a leaf's place among the palette's colours
  double count = 0, red = 0, green = 0, blue = 0;  // pixel count and channel sums
};

class Octree {
 public:
  explicit Octree(const ColorHistogram& histogram) : levels_(std::min(histogram.bits, kMaxLevels)) {
    nodes_.reserve(histogram.colors.size() * 2 + 1);
    nodes_.emplace_back();
    bottoms_.reserve(histogram.colors.size());
    for (const HistogramColor& color : histogram.colors) bottoms_.push_back(Add(color));
    // Children are made after their parents, so one backward sweep sums every subtree.
    for (std::size_t i = nodes_.size() - 1; i > 0; --i) {
      const Node& node = nodes_[i];
      Node& parent = nodes_[std::size_t(node.parent)];
      parent.count += node.count;
      parent.red += node.red;
      parent.green += node.green;
      parent.blue += node.blue;
    }
  }

  // Merges the cheapest mergeable node until at most maxColors leaves are left.
  void Reduce(int maxColors) {
    using Merge = std::pair<double, int>;  // cost, node
    // Heaped at once rather than pushed one by one; the pairs are distinct, so they leave in
    // the same order.
    std::vector<Merge> mergeable;
    for (int i = 0; i < int(nodes_.size()); ++i)
      if (!nodes_[std::size_t(i)].leaf && nodes_[std::size_t(i)].openChildren == 0)
        mergeable.emplace_back(MergeCost(i), i);
    std::priority_queue<Merge, std::vector<Merge>, std::greater<>> queue(std::greater<>(),
                                                                         std::move(mergeable));
    while (leaves_ > maxColors && !queue.empty()) {
      const int index = queue.top().second;
      queue.pop();
      Node& node = nodes_[std::size_t(index)];
      node.leaf = true;
      leaves_ -= node.childCount - 1;
      if (node.parent >= 0 && --nodes_[std::size_t(node.parent)].openChildren == 0)
        queue.emplace(MergeCost(node.parent), node.parent);
    }
  }

  std::vector<ColorValue> LeafColors() {
    std::vector<ColorValue> colors;
    colors.reserve(std::size_t(leaves_));
    Collect(0, colors);
    return colors;
  }

  // After LeafColors: the leaf each colour went down to, as its place in those colours. A
  // node's leaf is its own or its nearest leaf above, and parents come before their children.
  std::vector<std::uint16_t> LeavesOfColors() const {
    std::vector<std::int32_t> cover(nodes_.size(), -1);
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
      const Node& node = nodes_[i];
      if (node.parent >= 0) cover[i] = cover[std::size_t(node.parent)];
      if (cover[i] < 0 && node.leaf) cover[i] = node.place;
    }
    std::vector<std::uint16_t> leaves;
    leaves.reserve(bottoms_.size());
    for (const int bottom : bottoms_) leaves.push_back(std::uint16_t(cover[std::size_t(bottom)]));
    return leaves;
  }

 private:
  // Returns the node at the bottom of the colour's path.
  int Add(const HistogramColor& color) {
    const int red = int(color.red), green = int(color.green), blue = int(color.blue);
    int index = 0;
    for (int level = 0; level < levels_; ++level) {
      const int bit = 7 - level;
      const int octant =
          (((red >> bit) & 1) << 2) | (((green >> bit) & 1) << 1) | ((blue >> bit) & 1);
      int child = nodes_[std::size_t(index)].children[std::size_t(octant)];
      if (child < 0) {
        child = int(nodes_.size());
        Node& parent = nodes_[std::size_t(index)];
        parent.children[std::size_t(octant)] = child;
        ++parent.childCount;
        ++parent.openChildren;  // until the new child becomes a leaf
        Node fresh;
        fresh.parent = index;
        nodes_.push_back(fresh);
      }
      index = child;
    }
    Node& leaf = nodes_[std::size_t(index)];
    if (!leaf.leaf) {
      leaf.leaf = true;
      ++leaves_;
      if (leaf.parent >= 0) --nodes_[std::size_t(leaf.parent)].openChildren;
    }
    const double n = color.count;
    leaf.count += n;
    leaf.red += double(color.red) * n;
    leaf.green += double(color.green) * n;
    leaf.blue += double(color.blue) * n;
    return index;
  }

  // The growth of the summed squared error when the node's children become one colour.
  double MergeCost(int index) const {
    const Node& node = nodes_[std::size_t(index)];
    double cost = -SquaredSum(node) / node.count;
    for (const int child : node.children)
      if (child >= 0)
        cost += SquaredSum(nodes_[std::size_t(child)]) / nodes_[std::size_t(child)].count;
    return cost;
  }
  static double SquaredSum(const Node& node) {
    return node.red * node.red + node.green * node.green + node.blue * node.blue;
  }

  void Collect(int index, std::vector<ColorValue>& colors) {
    Node& node = nodes_[std::size_t(index)];
    if (node.leaf) {
      node.place = std::uint16_t(colors.size());
      const auto mean = [&](double sum) {
        return std::uint8_t(std::lround(std::clamp(sum / node.count, 0.0, 255.0)));
      };
      colors.push_back(MakeColor(mean(node.red), mean(node.green), mean(node.blue)));
      return;
    }
    for (const int child : node.children)
      if (child >= 0) Collect(child, colors);
  }

  int levels_;
  std::vector<Node> nodes_;
  std::vector<int> bottoms_;  // each colour's node at the bottom of its path
  int leaves_ = 0;
};

}  // namespace

std::vector<ColorValue> OctreePalette(const ColorHistogram& histogram, int maxColors,
                                      std::vector<std::uint16_t>* leafOf) {
  if (leafOf) leafOf->clear();
  if (histogram.colors.empty() || maxColors < 1) return {};
  Octree tree(histogram);
  tree.Reduce(maxColors);
  std::vector<ColorValue> colors = tree.LeafColors();
  if (leafOf) *leafOf = tree.LeavesOfColors();
  return colors;
}

}  // namespace kanvista
