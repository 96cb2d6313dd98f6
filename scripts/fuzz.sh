#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ (preset fuzz) and runs
# each of them, side by side, for the given number of seconds (5 unless told):
#
#   scripts/fuzz.sh        a few seconds each, as the test command does
#   scripts/fuzz.sh 600    ten minutes each
#
# An input that fails a target is kept in build-fuzz/findings/; run the
# target on that file alone to see the failure again.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-5}
cd "$here"
cmake --preset fuzz -DZIRVELON_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build --preset fuzz --parallel
ctest --preset fuzz --parallel "$(nproc)"
