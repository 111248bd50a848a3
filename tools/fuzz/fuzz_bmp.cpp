// libFuzzer target: the BMP reader, then the chart's palette and cells.
#include "tools/fuzz/fuzz_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kanvista::fuzz::FuzzDecoder(kanvista::DecodeBmp, data, size);
}
