#pragma once

#include <cstddef>

namespace kanvista::cli {

// The heap of one short command. Its pictures, tables and files (a few megabytes each) come
// and go one after the other; kept in one heap, each reuses the pages of the last, and the
// heap grows once, over 2 MiB pages where the kernel gives them on request. A first touch of
// a 4 KiB page costs 3 to 5 us on a virtual machine, so a reduction's thousand of them were a
// good part of its time; a 2 MiB page costs 0.35 to 0.55 ms when its memory was used before.
// Call it first thing in main, before any thread starts.
void PrepareCommandHeap();

// How far the heap grows at once: the largest job (a 256-colour reduction of an 800 x 800
// picture, its 8 MiB histogram table and the files) fits with room to spare. Untouched
// parts cost no memory.
inline constexpr std::size_t kCommandHeapBytes = std::size_t(64) << 20;

}  // namespace kanvista::cli
