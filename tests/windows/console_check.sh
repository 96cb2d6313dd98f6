#!/usr/bin/env bash
# zirvelon-cli.exe in a console window, as a Windows user runs it: under
# Wine, "cmd /c zirvelon-cli.exe --first Иван" in a terminal of its own
# (a tmux server on a private socket), whose screen must show the Russian
# listing readably, and the same listing as the program writes into a pipe.
#   tests/windows/console_check.sh BIN_DIR
# BIN_DIR holds zirvelon-cli.exe, its DLLs and shifr.dat. The Wine prefix is
# $WINEPREFIX, as for the other Windows tests.
set -euo pipefail
bin=$(cd "$1" && pwd)
command -v tmux >/dev/null || { echo "tmux is missing: console check skipped"; exit 77; }
session=$(mktemp -d "${TMPDIR:-/tmp}/zirvelon-console.XXXXXX")
socket=$session/tmux
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$session"' EXIT
export LC_ALL=ru_RU.UTF-8 WINEDEBUG=-all
unset LANGUAGE
wine=/usr/lib/wine/wine64
arguments=(--first Иван --today 2026-12-22)

# The listing through a pipe: the UTF-8 bytes, as on Linux.
(cd "$bin" && "$wine" cmd /c zirvelon-cli.exe "${arguments[@]}") >"$session/pipe.txt"
grep -q '^Число вашего имени 2' "$session/pipe.txt" || { echo "no listing through the pipe:"; cat "$session/pipe.txt"; exit 1; }

# The listing on the console's screen: the program ends, the window stays
# until the mark is seen.
tmux -S "$socket" new-session -d -x 160 -y 60 -c "$bin" \
  "$wine cmd /c zirvelon-cli.exe ${arguments[*]}; echo console-check-done; sleep 600"
for _ in $(seq 300); do
  tmux -S "$socket" capture-pane -p -J -S - -E - >"$session/screen.txt"
  grep -q console-check-done "$session/screen.txt" && break
  sleep 0.1
done
grep -q console-check-done "$session/screen.txt" || { echo "the program did not end:"; cat "$session/screen.txt"; exit 1; }

# Each line of the listing, as it reads in the pipe, is on the screen (UTF-8
# read in the console's code page would show "Р§РёСЃР»Рѕ" for "Число").
failed=0
while IFS= read -r line; do
  [ -z "$line" ] && continue
  grep -qF -- "${line:0:60}" "$session/screen.txt" || { echo "not on the screen: $line"; failed=1; }
done <"$session/pipe.txt"
if [ "$failed" -ne 0 ]; then
  echo "screen:"
  cat "$session/screen.txt"
  exit 1
fi
echo "the console shows the listing: $(head -n 2 "$session/screen.txt" | tr '\n' ' ')"
