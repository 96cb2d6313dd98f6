#!/usr/bin/env bash
# Builds Zirvelon (RelWithDebInfo, as delivered) and runs the benchmarks of
# one area, or of all: bench/run.sh [engine|loader|result|startup|cli|all] [flags...]
# Flags after the area go to the benchmark programs (Google Benchmark's own,
# or --smoke for small inputs; start-up and cli take only --smoke).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
area=${1:-all}
shift || true
"$here/scripts/setup.sh"
"$here/scripts/build.sh" >/dev/null
bin="$here/build/bin"

echo "Zirvelon benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores," \
  "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(uname -sr)"
case $area in
  engine | loader | result) "$bin/${area}_bench" "$@" ;;
  startup) "$here/bench/startup.sh" "$bin" "$@" ;;
  cli) "$here/bench/cli.sh" "$bin" "$@" ;;
  all)
    for a in engine loader result; do "$bin/${a}_bench" "$@"; done
    "$here/bench/startup.sh" "$bin" "$@"
    "$here/bench/cli.sh" "$bin" "$@"
    ;;
  *) echo "usage: bench/run.sh [engine|loader|result|startup|cli|all] [flags...]" >&2; exit 2 ;;
esac
