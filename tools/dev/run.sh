#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts Kanvista.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
"$top/tools/dev/install-packages.sh"
cmake -S "$top" -B "$top/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKANVISTA_TESTS=OFF
cmake --build "$top/build-release" --target kanvista kanvista-chart
exec "$top/build-release/app/kanvista"
