#!/usr/bin/env bash
# The page: installs what is missing, builds the core for WebAssembly and the
# static site (preset web, build-web/), runs the web tests (the core's tests
# in node, the page in headless Chromium against zirvelon-cli of the native
# build in build/, which it builds when it is missing), and writes
# build-web/site/ and build-web/Zirvelon-<version>-web.zip. The zip is
# reproducible: sorted entries, every time SOURCE_DATE_EPOCH (by default the
# last commit's date).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-packages.sh" cmake ninja-build emscripten nodejs googletest \
  chromium python3 python3-websocket faketime
export NODE_PATH=/usr/share/nodejs

# zirvelon-cli of the native build, whose listing and report bytes the page's
# are checked against.
if [ ! -x "$here/build/bin/zirvelon-cli" ]; then
  "$here/scripts/setup.sh"
  cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$here/build" --parallel 4 --target zirvelon-cli

cd "$here"
cmake --preset web >/dev/null
cmake --build --preset web --parallel 4
# One test at a time: under node every process has the same id, which the
# tests' temporary folders are named after.
ctest --preset web

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-web/CMakeCache.txt)
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct 2>/dev/null || echo 315532800)}
/usr/bin/python3 - "build-web/site" "build-web/Zirvelon-$version-web.zip" "$epoch" <<'PY'
import os, pathlib, sys, time, zipfile
site, target, epoch = pathlib.Path(sys.argv[1]), sys.argv[2], int(sys.argv[3])
stamp = time.gmtime(max(epoch, 315532800))[:6]  # a zip holds no time before 1980
with zipfile.ZipFile(target, "w") as archive:
    for path in sorted(p for p in site.rglob("*") if p.is_file()):
        entry = zipfile.ZipInfo("Zirvelon/" + path.relative_to(site).as_posix(), stamp)
        entry.external_attr = 0o644 << 16
        entry.compress_type = zipfile.ZIP_DEFLATED
        archive.writestr(entry, path.read_bytes(), compresslevel=9)
PY
echo "The page: $here/build-web/site/index.html and $here/build-web/Zirvelon-$version-web.zip"
