#!/usr/bin/env bash
# Checks that every C++ source in git follows .clang-format, as formatted by
# Debian 12's clang-format 14.0.6 (another version formats some lines
# otherwise, so the version is pinned):
#
#   scripts/style.sh          names the lines that differ, and fails
#   scripts/style.sh --fix    formats those files in place
#
# scripts/test.sh runs the check first.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
clang_format=clang-format-14
pinned=14.0.6

"$here/scripts/install-packages.sh" clang-format-14 git
version=$("$clang_format" --version | sed -n 's/.* version \([0-9][0-9.]*\).*/\1/p')
if [ "$version" != "$pinned" ]; then
  echo "style: $clang_format is version $version; the style is that of $pinned (Debian 12)" >&2
  exit 1
fi

cd "$here"
git rev-parse --git-dir >/dev/null 2>&1 || { echo "style: $here is no git checkout; the check lists the sources with git" >&2; exit 1; }
mapfile -d '' sources < <(git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc' '*.cxx')
if [ "${1:-}" = --fix ]; then
  "$clang_format" -i "${sources[@]}"
  exit 0
fi
if ! "$clang_format" --dry-run --Werror "${sources[@]}"; then
  echo "style: the sources above differ from .clang-format; scripts/style.sh --fix formats them" >&2
  exit 1
fi
echo "style: ${#sources[@]} sources follow .clang-format ($clang_format $version)"
