#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for SECONDS seconds, all at
# the same time on one core each. New inputs go to tools/fuzz/findings/<reader>/corpus,
# crashes and slow inputs to tools/fuzz/findings/<reader>/; the logs beside them.
#   tools/fuzz/run-fuzzers.sh 600
set -euo pipefail
seconds=${1:?usage: run-fuzzers.sh SECONDS}
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build="$top/build-fuzz"

"$top/tools/dev/install-packages.sh"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKANVISTA_FUZZ=ON
cmake --build "$build" -j4 --target fuzz_bmp fuzz_gif fuzz_jpeg fuzz_color_table fuzz_metafile

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
pids=()
for reader in bmp gif jpeg color_table metafile; do
  findings="$here/findings/$reader"
  mkdir -p "$findings/corpus"
  # The first folder takes the new inputs; the committed seeds are only read.
  "$build/tools/fuzz/fuzz_$reader" "$findings/corpus" "$here/corpus/$reader" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$findings/" -print_final_stats=1 \
    >"$findings/fuzz.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!pids[@]}"; do
  reader=$(echo bmp gif jpeg color_table metafile | cut -d' ' -f$((i + 1)))
  if wait "${pids[$i]}"; then
    result="no finding"
  else
    result="FINDING (see tools/fuzz/findings/$reader/)"
    status=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$here/findings/$reader/fuzz.log" |
    grep -o '[0-9]*$' || echo "?")
  echo "$reader: $runs runs in ${seconds}s, $result"
done
exit $status
