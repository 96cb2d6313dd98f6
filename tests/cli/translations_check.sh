#!/usr/bin/env bash
# Checks that zirvelon-cli's Russian translation is complete: lupdate, run on
# a copy of the .ts file over the program's sources, finds no text that the
# file lacks or no longer needs, and every text has its translation.
# Usage: translations_check.sh LUPDATE TS_FILE INCLUDE_FOLDER SOURCE...
set -euo pipefail
lupdate=$1 ts=$2 include=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$ts" "$work/copy.ts"
"$lupdate" -silent -no-obsolete -locations none -I "$include" "$@" -ts "$work/copy.ts" 2>/dev/null
if ! diff -u "$ts" "$work/copy.ts"; then
  echo "FAIL: $ts is not up to date with the sources: cmake --build build --target update_translations" >&2
  exit 1
fi
if grep -n 'type="unfinished"' "$ts"; then
  echo "FAIL: $ts has texts without a translation" >&2
  exit 1
fi
echo "translations complete"
