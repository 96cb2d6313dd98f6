#!/usr/bin/env bash
# Start-up of Zirvelon, from launch to its main window painted, beside the
# least Qt Widgets program with a window of the same size: offscreen and
# under Xvfb, times by hyperfine, peak memory by GNU time.
#   bench/startup.sh BIN_DIR [--smoke]
set -euo pipefail
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
bin=$(cd "$1" && pwd)
mode=${2:-}
runs=40
warmup=5
if [ "$mode" = --smoke ] || [ "${3:-}" = --smoke ]; then runs=2 warmup=0; fi
cd "$bin"  # the program reads shifr.dat from its working directory
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime

# Median wall time in milliseconds of each program, "program median" lines.
times() {
  hyperfine --style none --warmup "$warmup" --runs "$runs" --export-csv "$runtime/times.csv" \
    -n zirvelon ./zirvelon_startup -n minimal ./minimal_window -n text ./minimal_text_window >/dev/null
  # command,mean,stddev,median,user,system,min,max (seconds)
  awk -F, 'NR > 1 { printf "%s %.1f\n", $1, $4 * 1000 }' "$runtime/times.csv"
}

# Highest resident memory in MB over a few runs.
peak() {
  local most=0 kb
  for _ in $(seq "$(( runs < 5 ? 1 : 5 ))"); do
    kb=$(/usr/bin/time -f %M "$1" 2>&1 >/dev/null | tail -n 1)
    [ "$kb" -gt "$most" ] && most=$kb
  done
  awk -v kb="$most" 'BEGIN { printf "%.1f", kb / 1024 }'
}

report() {
  local platform=$1
  local figures zirvelon minimal text peakZ peakM
  figures=$(times)
  zirvelon=$(awk '$1 == "zirvelon" { print $2 }' <<<"$figures")
  minimal=$(awk '$1 == "minimal" { print $2 }' <<<"$figures")
  text=$(awk '$1 == "text" { print $2 }' <<<"$figures")
  peakZ=$(peak ./zirvelon_startup)
  peakM=$(peak ./minimal_window)
  awk -v p="$platform" -v z="$zirvelon" -v m="$minimal" -v t="$text" -v pz="$peakZ" -v pm="$peakM" -v smoke="$runs" 'BEGIN {
    verdict = smoke < 10 ? "" : (z / m <= 1.2 ? "met" : "missed")
    printf "%-9s %10.1f ms %10.1f ms %6.2f %-8s %9.1f MB %9.1f MB %6.2f %10.1f ms %6.2f\n", p, z, m, z / m, verdict, pz, pm, pz / pm, t, z / t
  }'
}

# Run again inside Xvfb, for the row of that platform.
if [ "$mode" = --xvfb-row ]; then
  QT_QPA_PLATFORM=xcb report Xvfb
  exit 0
fi

printf "%-9s %13s %13s %6s %-8s %12s %12s %6s %13s %6s\n" "start-up" "zirvelon" "minimal" "ratio" "goal 1.2" \
  "peak memory" "minimal's" "ratio" "with text" "ratio"
QT_QPA_PLATFORM=offscreen report offscreen
xvfb-run -a -s "-screen 0 1280x1024x24" "$self" "$bin" --xvfb-row "$([ "$runs" -lt 10 ] && echo --smoke)"
