#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kanvista::bench {

// The pictures run-benchmarks.sh prepares: the folder named by KANVISTA_BENCH_DATA, or
// build-bench/data below the current folder.
std::filesystem::path DataFolder();

// The files of the data folder whose names end in `extension` (".jpg"), sorted.
std::vector<std::filesystem::path> DataFiles(const std::string& extension);

std::string ReadBytes(const std::filesystem::path& path);

// The fastest of the repetitions: on a shared machine the least disturbed run.
double Fastest(const std::vector<double>& times);

}  // namespace kanvista::bench
