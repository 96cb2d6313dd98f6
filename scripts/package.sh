#!/usr/bin/env bash
# Installs what is missing, builds Zirvelon and makes its Debian package,
# build/zirvelon_1.0.0.0_amd64.deb (or in the folder given as $1).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$build"
cd "$build"
cpack -G DEB
