#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace kanvista {

// A histogram bin's key in two parts: its block, from the bits above the lowest three of each
// channel's bin number, and its place within the block of 8 x 8 x 8 bins, from those three.
// Neighbouring colours share a block.
inline constexpr int kBlockBits = 3;
inline constexpr std::uint32_t kBinsPerBlock = 1u << (3 * kBlockBits);

struct BinKey {
  std::uint32_t block, inBlock;
};

// The key of the bin with the channel bin numbers (red, green, blue) at `bits` (1..8) a
// channel; each part holds red lowest and blue highest.
inline BinKey KeyOfBin(std::uint32_t red, std::uint32_t green, std::uint32_t blue, int bits) {
  const int low = std::min(bits, kBlockBits), high = bits - low;
  const std::uint32_t lowMask = (1u << low) - 1;
  return {(red >> low) | ((green >> low) << high) | ((blue >> low) << (2 * high)),
          (red & lowMask) | ((green & lowMask) << low) | ((blue & lowMask) << (2 * low))};
}

// How many blocks the keys at `bits` a channel name.
inline std::size_t BlocksAt(int bits) {
  return std::size_t(1) << (3 * std::max(0, bits - kBlockBits));
}

// Which bin of those in use each bin key names, 0 for none yet. Only the blocks that a
// picture's colours fall into hold memory, and they are made as their first colour comes:
// a photograph at seven bits a channel fills a few hundred of the 4096 blocks (a table of
// every bin was 8 MiB, zeroed and mapped in every reduction; each fresh page costs a fault,
// several microseconds on a virtual machine). Blocks are made from the end of the room down,
// so that a room placed after growing data leaves the pages between them untouched.
class BinPlaces {
 public:
  // Places a room must hold for keys naming `blocks` blocks of which at most `maxBlocks` are
  // used; a `flat` table makes every block at once, block b at b's place in key order, so that
  // a bin's place needs no look-up of its block (for small tables, whose pages a photograph
  // fills anyway).
  static std::size_t RoomFor(std::size_t blocks, std::size_t maxBlocks, bool flat) {
    return (flat ? blocks : std::min(blocks, maxBlocks) + 1) * kBinsPerBlock;
  }

  // With a room of its own.
  BinPlaces(std::size_t blocks, std::size_t maxBlocks, bool flat = false)
      : ownRoom_(new std::uint32_t[RoomFor(blocks, maxBlocks, flat)]) {
    Start(blocks, RoomFor(blocks, maxBlocks, flat), flat, ownRoom_.get());
  }
  // In `room` of RoomFor(blocks, maxBlocks, flat) places, which outlives the table.
  BinPlaces(std::size_t blocks, std::size_t maxBlocks, bool flat, std::uint32_t* room) {
    Start(blocks, RoomFor(blocks, maxBlocks, flat), flat, room);
  }

  // The place of the bin, for writing; its block is made on its first bin.
  std::uint32_t& At(std::uint32_t block, std::uint32_t inBlock) {
    std::uint32_t& start = starts_[block];
    if (start == unused_) {
      nextStart_ -= kBinsPerBlock;
      start = nextStart_;
      std::fill_n(&places_[start], kBinsPerBlock, 0u);
    }
    return places_[start + inBlock];
  }

  // For the pixel loops, which keep both in registers: the place of (block, inBlock) is
  // Places()[Starts()[block] + inBlock], or in a flat table Places()[block * kBinsPerBlock +
  // inBlock].
  const std::uint32_t* Starts() const { return starts_.get(); }
  const std::uint32_t* Places() const { return places_; }

 private:
  void Start(std::size_t blocks, std::size_t room, bool flat, std::uint32_t* places) {
    places_ = places;
    starts_.reset(new std::uint32_t[blocks]);
    if (flat) {
      std::fill_n(places_, room, 0u);
      for (std::size_t b = 0; b < blocks; ++b) starts_[b] = std::uint32_t(b * kBinsPerBlock);
      unused_ = UINT32_MAX;
    } else {
      // Every block starts as the shared block of unused bins at the end.
      unused_ = nextStart_ = std::uint32_t(room - kBinsPerBlock);
      std::fill_n(&places_[unused_], kBinsPerBlock, 0u);
      std::fill_n(starts_.get(), blocks, unused_);
    }
  }

  std::unique_ptr<std::uint32_t[]> ownRoom_;
  std::uint32_t* places_ = nullptr;
  std::unique_ptr<std::uint32_t[]> starts_;  // each block's first place
  std::uint32_t unused_ = 0;                 // the start of blocks not made yet
  std::uint32_t nextStart_ = 0;
};

}  // namespace kanvista
