#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Zirvelon
# need. Does nothing when they are all present. Runs as root or through sudo.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools
  qt6-tools-dev qt6-l10n-tools
  # run time: Qt's own texts in Russian
  qt6-translations-l10n
  # tests
  libgtest-dev libgmock-dev libicu-dev
  xvfb xauth x11-utils fonts-dejavu-core fonts-liberation
  dbus at-spi2-core python3-pyatspi
  chromium
  # benchmarks (bench/)
  libbenchmark-dev hyperfine time
  # the Debian package and its checks
  dpkg-dev file desktop-file-utils appstream lintian
  # fuzz targets (libFuzzer, with AddressSanitizer and UndefinedBehaviorSanitizer)
  clang-14 libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
