#!/usr/bin/env bash
# Configures and builds Zirvelon with its tests and benchmarks in build/ (or
# in the folder given as $1), also where scripts/run.sh made it without them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZIRVELON_BUILD_TESTS=ON -DZIRVELON_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --parallel
