// Paints the sample pictures that the open dialog's first folder holds, so that a newcomer
// can try the program at once:
//   flower.gif     a cross-stitch motif of 16 colours, taken as it is
//   landscape.bmp  a photograph-like scene of thousands of colours, which needs reduction
// Usage: make_samples FOLDER (resources/Images). Everything is drawn here, from a fixed seed.
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "core/base/color.h"
#include "core/base/raster.h"
#include "core/codecs/bmp_writer.h"

namespace kanvista {
namespace {

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

ColorValue ToColor(Rgb c) {
  auto channel = [](double v) { return std::uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
  return MakeColor(channel(c.r), channel(c.g), channel(c.b));
}

// Smooth value noise in 0..1: a lattice of random values, blended with a smoothstep.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : values_(kSize * kSize) {
    std::mt19937 random(seed);
    for (double& v : values_) v = std::uniform_real_distribution<double>(0, 1)(random);
  }
  double At(double x, double y) const {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = Smooth(x - x0), fy = Smooth(y - y0);
    const double top = Lerp(Value(x0, y0), Value(x0 + 1, y0), fx);
    const double bottom = Lerp(Value(x0, y0 + 1), Value(x0 + 1, y0 + 1), fx);
    return Lerp(top, bottom, fy);
  }
  // Several octaves, each twice as fine and half as strong.
  double Fractal(double x, double y, int octaves) const {
    double sum = 0, weight = 0.5, total = 0;
    for (int i = 0; i < octaves; ++i, x *= 2, y *= 2, weight /= 2) {
      sum += At(x, y) * weight;
      total += weight;
    }
    return sum / total;
  }

 private:
  static constexpr int kSize = 64;
  static double Smooth(double t) { return t * t * (3 - 2 * t); }
  static double Lerp(double a, double b, double t) { return a + (b - a) * t; }
  double Value(int x, int y) const {
    return values_[std::size_t(((y % kSize + kSize) % kSize) * kSize +
                               (x % kSize + kSize) % kSize)];
  }
  std::vector<double> values_;
};

// A lake under hills at evening light: gradients, a glowing sun, textured hills, trees and a
// rippled reflection, with a little grain as a camera gives it.
Raster Landscape() {
  constexpr int kWidth = 240, kHeight = 180;
  const int horizon = 118;
  const Noise noise(7);
  std::mt19937 grain(11);
  std::normal_distribution<double> grainOf(0, 3.5);
  Raster picture(kWidth, kHeight);
  auto sky = [&](double x, double y) {
    const Rgb zenith{52, 92, 168}, low{246, 186, 120};
    Rgb c = Mix(zenith, low, std::pow(y / horizon, 1.6));
    const double sunDistance = std::hypot(x - 168, y - 86);
    c = Mix(c, Rgb{255, 236, 170}, std::exp(-sunDistance / 26) * 0.9);
    if (sunDistance < 11) c = Mix(c, Rgb{255, 250, 225}, 1.0 - sunDistance / 22);
    const double cloud = noise.Fractal(x / 38, y / 12, 4);
    if (cloud > 0.56 && y < horizon - 20) c = Mix(c, Rgb{250, 220, 215}, (cloud - 0.56) * 3);
    return c;
  };
  auto land = [&](double x, double y, Rgb& c) {
    // Far hills, then near hills, each an outline drawn from the noise.
    const double far = 96 + noise.Fractal(x / 60, 1.5, 3) * 26;
    const double near = 106 + noise.Fractal(x / 34, 7.5, 4) * 20;
    if (y >= near) {
      const double shade = noise.Fractal(x / 9, y / 9, 3);
      c = Mix(Rgb{46, 78, 40}, Rgb{104, 132, 60}, shade * 1.2 - (y - near) / 40);
      return true;
    }
    if (y >= far) {
      c = Mix(Rgb{96, 104, 132}, Rgb{132, 128, 150}, noise.Fractal(x / 14, y / 14, 3));
      return true;
    }
    return false;
  };
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      Rgb c{};
      if (y < horizon) {
        if (!land(x, y, c)) c = sky(x, y);
      } else {
        // The lake mirrors what stands above the horizon, darker and broken by ripples.
        const double depth = double(y - horizon);
        const double ripple =
            std::sin(depth * 0.9 + noise.At(x / 6.0, y / 2.0) * 6) * (1 + depth / 12);
        const double mirroredY = horizon - depth * 1.1 - 1;
        const double mirroredX = std::clamp(x + ripple, 0.0, kWidth - 1.0);
        Rgb above{};
        if (!land(mirroredX, std::max(mirroredY, 0.0), above))
          above = sky(mirroredX, std::max(mirroredY, 0.0));
        c = Mix(above, Rgb{30, 52, 80}, 0.25 + depth / 160);
      }
      // Dark trees on the near shore.
      for (int tree = 0; tree < 9; ++tree) {
        const double tx = 14 + tree * 11 + noise.At(tree, 3) * 6;
        const double top = 84 + noise.At(tree, 9) * 18;
        const double half = (y - top) * 0.22;
        if (y > top && y < horizon + 2 && std::abs(x - tx) < half)
          c = Mix(Rgb{22, 48, 30}, Rgb{46, 80, 44}, noise.At(x / 3.0, y / 3.0));
      }
      c.r += grainOf(grain), c.g += grainOf(grain), c.b += grainOf(grain);
      picture.Set(x, y, ToColor(c));
    }
  }
  return picture;
}

// A flower in a border, drawn in 16 colours: the indexes into kFlowerMap.
const std::vector<ColorValue> kFlowerMap = {
    MakeColor(250, 246, 232), MakeColor(236, 228, 206), MakeColor(196, 30, 58),
    MakeColor(232, 84, 102),  MakeColor(248, 160, 170), MakeColor(250, 204, 64),
    MakeColor(214, 140, 30),  MakeColor(40, 110, 50),   MakeColor(90, 160, 70),
    MakeColor(150, 200, 110), MakeColor(110, 70, 40),   MakeColor(50, 70, 150),
    MakeColor(110, 140, 210), MakeColor(30, 30, 36),    MakeColor(160, 120, 190),
    MakeColor(255, 255, 255)};

std::vector<std::uint8_t> Flower(int size) {
  std::vector<std::uint8_t> indexes(std::size_t(size * size), 0);
  auto set = [&](int x, int y, std::uint8_t index) {
    if (x >= 0 && y >= 0 && x < size && y < size) indexes[std::size_t(y * size + x)] = index;
  };
  const double cx = size / 2.0, cy = size * 0.42;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The background is a check of two creams, the border two rows of blue.
      std::uint8_t index = (x / 4 + y / 4) % 2 ? 1 : 0;
      const int edge = std::min({x, y, size - 1 - x, size - 1 - y});
      if (edge < 2)
        index = 11;
      else if (edge == 3)
        index = 12;
      else if (edge > 4 && edge < 7 && (x + y) % 4 == 0)
        index = 14;
      // The stem and two leaves.
      const double stemX = cx + std::sin((y - cy) / 9.0) * 1.5;
      if (y > cy && y < size - 8 && std::abs(x - stemX) < 1.2) index = 7;
      for (const int side : {-1, 1}) {
        const double lx = (x - (cx + side * 7)) / 7.5, ly = (y - (size * 0.72 - side * 3)) / 3.2;
        const double r = lx * lx + ly * ly;
        if (r < 1) index = r < 0.35 ? 9 : (lx * side < 0 ? 8 : 7);
      }
      // Eight petals around the centre, darker at their roots.
      const double dx = x - cx, dy = y - cy;
      const double radius = std::hypot(dx, dy);
      const double angle = std::atan2(dy, dx);
      const double petal = size * 0.22 * (0.62 + 0.38 * std::abs(std::cos(angle * 4)));
      if (radius < petal) index = radius < petal * 0.55 ? 2 : (radius < petal * 0.82 ? 3 : 4);
      if (radius < petal && radius > petal - 1.1) index = 2;
      if (radius < size * 0.08) index = radius < size * 0.045 ? 6 : 5;
      set(x, y, index);
    }
  }
  // A small pot at the bottom.
  for (int y = size - 9; y < size - 5; ++y)
    for (int x = int(cx) - 5 + (y - (size - 9)) / 2; x <= int(cx) + 5 - (y - (size - 9)) / 2; ++x)
      set(x, y, y == size - 9 ? 13 : 10);
  return indexes;
}

bool WriteGif(const std::filesystem::path& path, int size, const std::vector<std::uint8_t>& indexes,
              const std::vector<ColorValue>& map) {
  std::vector<GifColorType> entries;
  for (ColorValue c : map) entries.push_back({RedOf(c), GreenOf(c), BlueOf(c)});
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) return false;
  ColorMapObject* colorMap = GifMakeMapObject(int(entries.size()), entries.data());
  bool ok = colorMap && EGifPutScreenDesc(gif, size, size, 8, 0, colorMap) != GIF_ERROR &&
            EGifPutImageDesc(gif, 0, 0, size, size, false, nullptr) != GIF_ERROR;
  std::vector<GifPixelType> line(static_cast<std::size_t>(size));
  for (int y = 0; ok && y < size; ++y) {
    std::copy_n(indexes.begin() + y * size, size, line.begin());
    ok = EGifPutLine(gif, line.data(), size) != GIF_ERROR;
  }
  GifFreeMapObject(colorMap);
  return EGifCloseFile(gif, &error) != GIF_ERROR && ok;
}

bool WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return bool(out.flush());
}

}  // namespace
}  // namespace kanvista

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_samples FOLDER\n";
    return 2;
  }
  using namespace kanvista;
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  constexpr int kFlowerSide = 72;
  const bool ok = WriteGif(folder / "flower.gif", kFlowerSide, Flower(kFlowerSide), kFlowerMap) &&
                  WriteBytes(folder / "landscape.bmp", EncodeBmp24(Landscape()));
  if (!ok) std::cerr << "cannot write the samples into " << folder << '\n';
  return ok ? 0 : 1;
}
