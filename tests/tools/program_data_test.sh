#!/usr/bin/env bash
# Building either program, by whatever target, brings the data it reads at start: the thread
# catalogue and, for the window, the sample pictures. Asks Ninja for every command a build of
# the target from nothing would run.
# Usage: program_data_test.sh BUILD_FOLDER NINJA
set -euo pipefail
build=$1
ninja=$2
if [[ ! -f $build/build.ninja ]]; then
  echo "not a Ninja build; nothing to check"
  exit 77
fi
status=0
check() {
  local target=$1 data=$2
  local commands
  # Read whole first: grep -q stops at the first match, and Ninja's broken pipe would then
  # fail the pipeline.
  commands=$("$ninja" -C "$build" -t commands "$target")
  if ! grep -qF -- "$data" <<<"$commands"; then
    echo "building $target does not bring $data"
    status=1
  fi
}
check kanvista app/Sys/ColorsS.sys
check kanvista app/Images/
check kanvista-chart app/Sys/ColorsS.sys
exit $status
