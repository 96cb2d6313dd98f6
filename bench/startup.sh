#!/usr/bin/env bash
# Start-up of Zirvelon, from launch to its main window painted, beside its
# floors: the least Qt Widgets program with a window of the same size, the
# same with one line of text, and the main window's bare form without the
# program's start-up work. Offscreen and under Xvfb; the programs take turns
# in every round (hyperfine times each run), so that the machine's load
# weighs on all alike; peak memory by GNU time.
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
# Each round runs every program once, in an order that turns by one from
# round to round; the warm-up rounds are not counted.
times() {
  local programs=("zirvelon ./zirvelon_startup" "minimal ./minimal_window" "text ./minimal_text_window"
    "bare ./bare_form")
  local round i arguments
  : >"$runtime/all.csv"
  for round in $(seq 0 $((warmup + runs - 1))); do
    arguments=()
    for i in "${!programs[@]}"; do
      read -r name command <<<"${programs[$(((i + round) % ${#programs[@]}))]}"
      arguments+=(-n "$name" "$command")
    done
    hyperfine -N --style none --runs 1 --export-csv "$runtime/round.csv" "${arguments[@]}" >/dev/null
    # command,mean,stddev,median,user,system,min,max (seconds)
    [ "$round" -lt "$warmup" ] || tail -n +2 "$runtime/round.csv" >>"$runtime/all.csv"
  done
  sort -t, -k1,1 -k2,2g "$runtime/all.csv" | awk -F, '
    function flush() {
      if (name == "") return
      m = n % 2 ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2
      printf "%s %.1f\n", name, m * 1000
    }
    $1 != name { flush(); name = $1; n = 0 }
    { t[++n] = $2 }
    END { flush() }'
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
  local figures zirvelon minimal text bare peakZ peakM
  figures=$(times)
  zirvelon=$(awk '$1 == "zirvelon" { print $2 }' <<<"$figures")
  minimal=$(awk '$1 == "minimal" { print $2 }' <<<"$figures")
  text=$(awk '$1 == "text" { print $2 }' <<<"$figures")
  bare=$(awk '$1 == "bare" { print $2 }' <<<"$figures")
  peakZ=$(peak ./zirvelon_startup)
  peakM=$(peak ./minimal_window)
  awk -v p="$platform" -v z="$zirvelon" -v m="$minimal" -v t="$text" -v b="$bare" -v pz="$peakZ" -v pm="$peakM" \
    -v smoke="$runs" 'BEGIN {
    verdict = smoke < 10 ? "" : (z / b <= 1.03 ? "met" : "missed")
    printf "%-9s %10.1f ms %10.1f ms %6.2f %10.1f ms %6.2f %10.1f ms %6.2f %-7s %9.1f MB %9.1f MB %6.2f\n", p, z, m, z / m, t, z / t, b, z / b, verdict, pz, pm, pz / pm
  }'
}

# Run again inside Xvfb, for the row of that platform.
if [ "$mode" = --xvfb-row ]; then
  QT_QPA_PLATFORM=xcb report Xvfb
  exit 0
fi

printf "%-9s %13s %13s %6s %13s %6s %13s %6s %-7s %12s %12s %6s\n" "start-up" "zirvelon" "minimal" "ratio" \
  "with text" "ratio" "bare form" "ratio" "<= 1.03" "peak memory" "minimal's" "ratio"
QT_QPA_PLATFORM=offscreen report offscreen
xvfb-run -a -s "-screen 0 1280x1024x24" "$self" "$bin" --xvfb-row "$([ "$runs" -lt 10 ] && echo --smoke)"
