#!/usr/bin/env bash
# tools/fuzz/run-fuzzers.sh runs every fuzz target (one per tools/fuzz/fuzz_*.cpp), each with
# a folder of seeds.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
expected=$(cd "$top/tools/fuzz" && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//' | sort)
listed=$("$top/tools/fuzz/run-fuzzers.sh" --list)
run=$(cut -d' ' -f1 <<<"$listed" | sort)
if [[ $expected != "$run" ]]; then
  echo "fuzz targets:" $expected
  echo "the script runs:" $run
  exit 1
fi
while read -r reader seeds; do
  if [[ -z $(ls -A "$seeds" 2>/dev/null) ]]; then
    echo "$reader has no seeds in $seeds"
    exit 1
  fi
done <<<"$listed"
