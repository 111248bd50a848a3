// Pictures whose headers claim a huge size must be refused before anything of that size is
// allocated. This program replaces the global allocation functions to watch the largest
// request, so it is a test executable of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "core/base/atomic_file.h"
#include "core/chart/picture_intake.h"
#include "support/bmp_fixture.h"
#include "support/gif_fixture.h"
#include "support/jpeg_fixture.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"

namespace {
// Atomic because any thread may allocate. It is initialised at compile time, so it is ready for
// allocations made before main.
std::atomic<std::size_t> largestRequest{0};

void* Allocate(std::size_t size) {
  std::size_t seen = largestRequest.load();
  // Raises the maximum without a lock. A failed exchange reloads seen, so the loop ends once the
  // stored value is at least as large as this request.
  while (size > seen && !largestRequest.compare_exchange_weak(seen, size)) {
  }
  // malloc may return null for size 0, which operator new must not do, so one byte is requested
  // instead.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Counts what goes through new. A library's direct call to malloc is not seen here.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The memory comes from malloc, so each form of delete, sized or not, has to hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace kanvista {
namespace {

namespace fs = std::filesystem;

// The pixel data stays at 64 bytes whatever size is claimed. A negative height marks a BMP stored
// from the top row down.
std::string BmpHeaderClaiming(int width, int height) {
  test::BmpFields f;
  f.width = width;
  f.height = height;
  f.pixels.assign(64, 0);
  return test::MakeBmp(f);
}

// A 4 x 4 GIF whose screen or first frame is rewritten to `side` x `side`.
std::string GifClaiming(int side, bool frame) {
  test::GifFields fields;
  fields.width = fields.height = 4;
  fields.globalMap = {kBlack, kWhite};
  test::GifFrameSpec first;
  first.width = first.height = 4;
  first.indexes.assign(16, 1);
  fields.frames = {first};
  std::string gif = test::EncodeTestGif(fields);
  // The screen size of a GIF follows the six-byte signature. A frame's size comes five bytes into
  // its descriptor, after the separator and the left and top positions.
  const std::size_t at = frame ? test::GifImageDescriptorAt(gif) + 5 : 6;
  // Writes width, then height, low byte first: 30000 is 0x7530, stored as 30 75 in hex.
  for (std::size_t word = 0; word < 2; ++word) {
    gif[at + 2 * word] = char(side & 0xFF);
    gif[at + 2 * word + 1] = char(side >> 8);
  }
  return gif;
}

struct HugeCase {
  const char* name;
  std::string (*file)();
};

TEST(LargeHeaderTest, HugeClaimsAreRefusedWithoutAllocatingThePicture) {
  const HugeCase cases[] = {
      {"huge.bmp", [] { return BmpHeaderClaiming(30000, 30000); }},
      {"huge-top-down.bmp", [] { return BmpHeaderClaiming(30000, -30000); }},
      {"huge-screen.gif", [] { return GifClaiming(30000, false); }},
      {"huge-frame.gif", [] { return GifClaiming(65535, true); }},
      {"huge.jpg",
       [] {
         return test::WithJpegSize(test::EncodeTestJpeg(Raster(8, 8), test::JpegKind::Progressive),
                                   30000, 30000);
       }},
  };
  const test::TempFolder temp;
  const fs::path folder = temp.FsPath();
  for (const HugeCase& c : cases) {
    const std::string path = (folder / c.name).string();
    ASSERT_TRUE(WriteFileAtomically(path, c.file()));
    test::MessageRecorder messages;
    // Reset after the file is built and written, so that the maximum belongs to the load alone.
    largestRequest = 0;
    EXPECT_FALSE(LoadPictureFile(path, messages)) << c.name;
    // The limit is 1 MiB, while 30000 x 30000 is 900 million pixels, so even one byte for each
    // would go far beyond it.
    EXPECT_LT(largestRequest.load(), std::size_t(1) << 20) << c.name;
    EXPECT_EQ(messages.Last(), kMsgPictureTooLarge) << c.name;
  }
}

}  // namespace
}  // namespace kanvista
