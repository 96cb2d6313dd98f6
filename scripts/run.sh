#!/usr/bin/env bash
# Installs what building and running Zirvelon needs, builds the programs
# (not the tests: scripts/test.sh adds them) and starts the window in the
# folder that holds the delivered "shifr.dat".
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" --run
# A build folder made here leaves the tests and benchmarks out; one that
# scripts/build.sh made keeps them, and only the programs are built.
if [ ! -f "$here/build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZIRVELON_BUILD_TESTS=OFF -DZIRVELON_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$here/build" --parallel --target zirvelon zirvelon-cli
cd "$here/build/bin"
exec ./zirvelon
