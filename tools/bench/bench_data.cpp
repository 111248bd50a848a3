/*
 * Finds the prepared benchmark files, reads them whole and reduces repeated timings to the
 * fastest; missing input gives empty or zero results.
 */
#include "tools/bench/bench_data.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kanvista::bench {

std::filesystem::path DataFolder() {
  if (const char* folder = std::getenv("KANVISTA_BENCH_DATA")) return folder;
  return "build-bench/data";
}

std::vector<std::filesystem::path> DataFiles(const std::string& extension) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // With the error code passed in, a missing folder gives an end iterator instead of an exception,
  // so the list stays empty.
  for (const auto& entry : std::filesystem::directory_iterator(DataFolder(), error))
    if (entry.path().extension() == extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

double Fastest(const std::vector<double>& times) {
  return times.empty() ? 0.0 : *std::min_element(times.begin(), times.end());
}

}  // namespace kanvista::bench
