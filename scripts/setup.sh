#!/usr/bin/env bash
# Installs the Debian 12 packages that Zirvelon needs. Does nothing when they
# are all present. Runs as root or through sudo.
#
#   scripts/setup.sh --run    what building and running the programs needs
#                             (scripts/run.sh)
#   scripts/setup.sh          that, and what the tests, the benchmarks and the
#                             Debian package need (scripts/test.sh and the rest)
#   scripts/setup.sh --list [--run]   prints the packages, one a line
set -euo pipefail

# Building and running the window and zirvelon-cli.
run_packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools
  qt6-tools-dev qt6-l10n-tools
  # zirvelon-cli: the zip inside .ods and .xlsx lists
  zlib1g-dev
  # run time: Qt's own texts in Russian, the window's fonts
  qt6-translations-l10n fonts-dejavu-core fonts-liberation
)

# Only the tests, the benchmarks and the packages.
test_packages=(
  # tests
  libgtest-dev libgmock-dev libicu-dev
  xvfb xauth x11-utils
  xdotool xclip faketime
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

list=false
packages=("${run_packages[@]}" "${test_packages[@]}")
for argument in "$@"; do
  case $argument in
    --run) packages=("${run_packages[@]}") ;;
    --list) list=true ;;
    *) echo "usage: scripts/setup.sh [--list] [--run]" >&2; exit 2 ;;
  esac
done
if $list; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
"$(dirname "$0")/install-packages.sh" "${packages[@]}"
