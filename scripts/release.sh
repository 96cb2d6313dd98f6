#!/usr/bin/env bash
# Builds the release files of this source, and nothing else (no tests):
#
#   build-release/zirvelon_1.0.0.0_amd64.deb                       the Debian package
#   build-release-windows/Zirvelon-1.0.0.0-win64.exe               the Windows installer
#   build-release-windows/Zirvelon-1.0.0.0-win64.zip               the Windows program folder
#   build-release-windows/package/Zirvelon/zirvelon.exe, zirvelon-cli.exe   the Windows programs
#
# and prints their SHA-256 checksums. The same commit gives the same bytes
# wherever and whenever it is built: the build's time is the last commit's
# (SOURCE_DATE_EPOCH, cmake/SourceDateEpoch.cmake), and no build path, user
# name or umask reaches the files. Installs the packages it needs when they
# are missing; Qt for Windows comes from scripts/windows-qt.sh (its cache,
# or built once).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  cmake ninja-build g++ pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools
  # the Debian package: its dependencies from the binary
  dpkg-dev file
  # the Windows programs, the installer and the zip
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  qt6-translations-l10n nsis python3
)
"$here/scripts/install-packages.sh" "${packages[@]}"

cd "$here"
cmake --preset release >/dev/null
cmake --build --preset release --parallel
(cd build-release && cpack -G DEB >/dev/null)

ZIRVELON_WINDOWS_QT=$("$here/scripts/windows-qt.sh" | tail -n 1)
export ZIRVELON_WINDOWS_QT
cmake --preset windows-release >/dev/null
cmake --build --preset windows-release --parallel >/dev/null

cd "$here"
sha256sum build-release/*.deb build-release-windows/*-win64.exe build-release-windows/*-win64.zip \
  build-release-windows/package/*/zirvelon.exe build-release-windows/package/*/zirvelon-cli.exe
