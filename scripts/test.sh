#!/usr/bin/env bash
# Installs what is missing, checks the code's style, builds Zirvelon and
# runs every test: the whole suite in the normal build, then once more in the
# sanitizer build (build-asan/, AddressSanitizer and UndefinedBehaviorSanitizer),
# then each fuzz target for a few seconds (build-fuzz/), then the page
# (build-web/) with its tests in node and headless Chromium, its site and its
# zip, then the Windows build (build-windows/) with its tests under Wine, its
# installer and its zip; last, the release files are built a second time from
# a clean clone and compared byte for byte with those of this build
# (build-reproduce/).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
echo "Style (clang-format):"
"$here/scripts/style.sh"
"$here/scripts/build.sh"
(cd "$here/build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)")

echo "Sanitizer build (build-asan):"
cd "$here"
cmake --preset asan >/dev/null
cmake --build --preset asan --parallel
ctest --preset asan --parallel "$(nproc)"

echo "Fuzz targets (build-fuzz):"
"$here/scripts/fuzz.sh"

echo "The page (build-web), tests in node and headless Chromium, site and zip:"
"$here/scripts/web.sh"

echo "Windows build (build-windows), tests under Wine, installer and zip:"
"$here/scripts/windows.sh"

echo "The Debian package (build/):"
cmake --build "$here/build" --parallel >/dev/null  # up to date with the last commit's time
(cd "$here/build" && cpack -G DEB >/dev/null)

echo "The release files built again from a second clone, compared (build-reproduce):"
"$here/scripts/reproduce.sh"
