#include "app/cli/cli_heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace kanvista::cli {
namespace {

constexpr std::uintptr_t kHugePageBytes = std::uintptr_t(2) << 20;
// malloc's bookkeeping in front of a block and the rounding of its size, with room to spare.
constexpr std::uintptr_t kBlockHeaderBytes = 64;
// More than the room start-up leaves at the top of the heap (glibc's first 132 KiB, less the
// streams' buffers).
constexpr std::uintptr_t kStartRoomBytes = std::uintptr_t(256) << 10;

// Held to the end of the process; volatile, as a block that is never read would be left out.
void* volatile belowFirstLargePage = nullptr;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnAllocator = true;  // the sanitizers' allocator keeps no break-based heap
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

}  // namespace

void PrepareCommandHeap() {
  // Below these sizes blocks come from the heap and freed ones stay there for the next.
  mallopt(M_MMAP_THRESHOLD, int(kCommandHeapBytes));
  mallopt(M_TRIM_THRESHOLD, int(2 * kCommandHeapBytes));
  if (kOwnAllocator) return;

  // Only whole aligned 2 MiB spans can be mapped as large pages, and only while none of their
  // pages has been touched. The first starts a little past the break, beyond the room that
  // start-up left at the top of the heap.
  const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const std::uintptr_t first = (before + kStartRoomBytes + kHugePageBytes) & ~(kHugePageBytes - 1);
  // A block that start-up's room cannot hold makes malloc move the break by the block and the
  // pad together. The block ends below `first`, and so does the header malloc writes after it.
  mallopt(M_TOP_PAD, int(kCommandHeapBytes));
  void* probe = std::malloc(first - before - kBlockHeaderBytes);
  const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
  mallopt(M_TOP_PAD, 128 << 10);  // glibc's own pad for any later growth
  if (probe == nullptr) return;
  const std::uintptr_t last = after & ~(kHugePageBytes - 1);
  // A kernel without transparent huge pages refuses; the heap then works as before.
  if (last <= first || madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE) != 0) {
    std::free(probe);
    return;
  }
  // The room below the first large page is held by the probe, grown in place up to it and
  // never touched, so that the pictures start on large pages.
  const std::size_t below = first - reinterpret_cast<std::uintptr_t>(probe) - kBlockHeaderBytes;
  void* grown = std::realloc(probe, below);
  belowFirstLargePage = grown != nullptr ? grown : probe;
}

}  // namespace kanvista::cli
