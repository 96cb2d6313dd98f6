#!/usr/bin/env bash
# zirvelon-cli --list on lists of 10^4, 10^5 and 10^6 rows, with the
# delivered shifr.dat and with nine short texts, on all cores (its default),
# beside the pipe floor: the
# same number of output bytes pushed through a pipe into the same reader
# (wc -c), measured in the same run and the same way: written in pieces of
# 64 KiB, as zirvelon-cli writes its output (dd from /dev/zero), both
# writers started by GNU time, which gives zirvelon-cli's peak memory.
# Wall times are the median of the runs, of more runs for the shorter lists,
# whose times a busy machine moves most; peak memory is the maximum resident
# set of zirvelon-cli over them. A first line gives the start and end of the
# program alone (--version) beside that of the floor's two programs with
# nothing to carry, which is what the shortest list's ratio is made of.
#   bench/cli.sh BIN_DIR [--smoke]
set -euo pipefail
bin=$(cd "$1" && pwd)
mode=${2:-}
sizes="10000 100000 1000000"
smoke=false
if [ "$mode" = --smoke ]; then sizes=1000 smoke=true; fi
# The runs for a list of this many rows.
runs_for() {
  if $smoke; then echo 1; elif [ "$1" -le 10000 ]; then echo 21; elif [ "$1" -le 100000 ]; then echo 9; else echo 5; fi
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cli=$bin/zirvelon-cli

printf 'one\n@\ntwo\n@\nthree\n@\nfour\n@\nfive\n@\nsix\n@\nseven\n@\neight\n@\nnine\n' >"$work/short.dat"

# A list of Russian names and dotted dates, the same for every run.
make_list() {
  awk -v rows="$1" 'BEGIN {
    split("Петров Иванова Сидоров Ёжикова Козлов Смирнова Кузнецов Попова", surname, " ")
    split("Иван Анна Олег Алёна Пётр Мария Сергей Ольга", first, " ")
    split("Сергеевич Петровна Ильич Андреевна", patronymic, " ")
    print "surname;first;patronymic;nickname;birth"
    seed = 1
    for (i = 0; i < rows; i++) {
      seed = (seed * 1103515245 + 12345) % 2147483648
      printf "%s;%s;%s;;%02d.%02d.%d\n", surname[seed % 8 + 1], first[int(seed / 8) % 8 + 1],
        patronymic[int(seed / 64) % 4 + 1], int(seed / 256) % 28 + 1, int(seed / 8192) % 12 + 1,
        1930 + int(seed / 131072) % 80
    }
  }'
}

now() { date +%s.%N; }

# Appends to the file the seconds since the start given.
elapsed() { awk -v a="$2" -v b="$(now)" 'BEGIN { print b - a }' >>"$1"; }

# The floor: that many bytes through the pipe into wc -c, in 64 KiB pieces.
floor_run() {
  /usr/bin/time -o "$work/floor-peak" -f %M dd if=/dev/zero bs=64K count="$1" iflag=count_bytes status=none |
    wc -c >/dev/null
}

# The median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The start and end alone: zirvelon-cli --version beside dd of nothing into
# wc -c, both through the same pipe and GNU time as the lists.
: >"$work/times" && : >"$work/floors"
for _ in $(seq "$(runs_for 10000)"); do
  start=$(now)
  /usr/bin/time -o "$work/peak" -f %M "$cli" --version | wc -c >/dev/null
  elapsed "$work/times" "$start"
  start=$(now)
  floor_run 0
  elapsed "$work/floors" "$start"
done
awk -v time="$(median <"$work/times")" -v floor="$(median <"$work/floors")" \
  'BEGIN { printf "start and end alone: --version %.4f s, floor %.4f s\n", time, floor }'

printf '%-9s %-10s %10s %9s %12s %9s %7s %9s\n' rows texts "output MB" "time s" "rows/s" "floor s" ratio "peak MB"
for rows in $sizes; do
  runs=$(runs_for "$rows")
  make_list "$rows" >"$work/list.csv"
  for texts in delivered short; do
    data=$bin/shifr.dat
    [ "$texts" = short ] && data=$work/short.dat
    : >"$work/times" && : >"$work/floors" && : >"$work/peaks"
    bytes=0
    for _ in $(seq "$runs"); do
      start=$(now)
      bytes=$(/usr/bin/time -o "$work/peak" -f %M "$cli" --texts "$data" --list "$work/list.csv" --today 2026-12-22 2>/dev/null | wc -c)
      elapsed "$work/times" "$start"
      cat "$work/peak" >>"$work/peaks"
      start=$(now)
      floor_run "$bytes"
      elapsed "$work/floors" "$start"
    done
    time=$(median <"$work/times")
    floor=$(median <"$work/floors")
    peak=$(sort -n "$work/peaks" | tail -n 1)
    awk -v rows="$rows" -v texts="$texts" -v bytes="$bytes" -v time="$time" -v floor="$floor" -v peak="$peak" \
      'BEGIN { printf "%-9d %-10s %10.1f %9.3f %12.0f %9.3f %7.2f %9.1f\n",
               rows, texts, bytes / 1e6, time, rows / time, floor, time / floor, peak / 1024 }'
  done
done
echo "Goals: ratio at most 2 with the short texts and at most 1.3 with the delivered ones (time within that many" \
  "times the pipe floor), peak at most 64 MB for any number of rows."
