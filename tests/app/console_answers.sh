#!/usr/bin/env bash
# zirvelon --help and --version answer on the standard output and end at
# once, without a display (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM
# unset: opening the window would fail); another argument still reaches Qt,
# which then tries to open the window and fails without a display.
#
#   console_answers.sh PROGRAM VERSION
set -euo pipefail
program=$1 version=$2
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" "$@"; }
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[ "$(run --version)" = "Zirvelon $version" ] || fail "--version printed \"$(run --version 2>&1)\""
help=$(run --help) || fail "--help ended with an error"
grep -qx 'Usage: zirvelon \[--help | --version\]' <<<"$help" || fail "--help printed no usage line: $help"
grep -q -- '--version  shows the version' <<<"$help" || fail "--help does not name --version"
# Another argument is the window's, as before: without a display Qt fails.
if run --no-such-option >/dev/null 2>&1; then fail "--no-such-option ended without an error, without a display"; fi
echo "console_answers.sh: passed"
