#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Zirvelon
# need. Does nothing when they are all present. Runs as root or through sudo.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools
  qt6-tools-dev qt6-l10n-tools
  # zirvelon-cli: the zip inside .ods and .xlsx lists
  zlib1g-dev
  # run time: Qt's own texts in Russian
  qt6-translations-l10n
  # tests
  libgtest-dev libgmock-dev libicu-dev
  xvfb xauth x11-utils fonts-dejavu-core fonts-liberation
  xdotool xclip
  dbus at-spi2-core python3-pyatspi
  chromium w3m lynx libreoffice-writer-nogui libreoffice-calc-nogui
  # benchmarks (bench/)
  libbenchmark-dev hyperfine time
  # the Debian package and its checks
  dpkg-dev file desktop-file-utils appstream lintian
  # fuzz targets (libFuzzer, with AddressSanitizer and UndefinedBehaviorSanitizer)
  clang-14 libclang-rt-14-dev
  # the style check (scripts/style.sh) and the second build of the release
  # files, compared with the first (scripts/reproduce.sh)
  git clang-format-14 diffoscope
)

"$(dirname "$0")/install-packages.sh" "${packages[@]}"
