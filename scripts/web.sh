#!/usr/bin/env bash
# The page: installs what is missing, builds the core for WebAssembly and the
# static site (preset web, build-web/), runs the web tests (the core's tests
# in node, the page in headless Chromium against zirvelon-cli of the native
# build in build/, which it builds when it is missing), scores the page with
# Lighthouse (report in build-web/lighthouse/), and writes build-web/site/
# and build-web/Zirvelon-<version>-web.zip. The zip is reproducible: sorted
# entries, every time SOURCE_DATE_EPOCH (by default the last commit's date).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-packages.sh" cmake ninja-build emscripten nodejs googletest \
  chromium python3 python3-websocket faketime terser brotli nginx libnginx-mod-http-brotli-static apache2 poppler-utils libavif-bin webp python3-pil
# npm: Debian's package, unless the node in use brings its own (a Node.js
# built elsewhere conflicts with Debian's npm).
command -v npm >/dev/null || "$here/scripts/install-packages.sh" npm
export NODE_PATH=/usr/share/nodejs

# The page's test tools from npm (axe-core, Lighthouse), at the versions of
# tests/web/tools/package-lock.json, installed once outside the clone, as the
# Windows Qt is, under a folder named after the lock file's hash.
lock="$here/tests/web/tools/package-lock.json"
cache=${ZIRVELON_CACHE:-$HOME/.cache/zirvelon}
tools="$cache/npm-$(sha256sum "$lock" | cut -c1-16)"
if [ ! -f "$tools/installed" ]; then
  rm -rf "$tools.part"
  mkdir -p "$tools.part"
  cp "$here/tests/web/tools/package.json" "$lock" "$tools.part/"
  (cd "$tools.part" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
  touch "$tools.part/installed"
  rm -rf "$tools"
  mv "$tools.part" "$tools"
fi

# zirvelon-cli of the native build, whose listing and report bytes the page's
# are checked against, and the generated typings that the page's test types
# into the date field (tests/engine/DateTypingCases.h).
if [ ! -x "$here/build/bin/zirvelon-cli" ]; then
  "$here/scripts/setup.sh"
  cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$here/build" --parallel 4 --target zirvelon-cli typing_cases

cd "$here"
cmake --preset web -DZIRVELON_PAGE_TOOLS="$tools/node_modules" >/dev/null
cmake --build --preset web --parallel 4
# One test at a time: under node every process has the same id, which the
# tests' temporary folders are named after.
ctest --preset web

# Lighthouse once, on a phone and on a desktop, the site served as the
# README's server setup serves it.
/usr/bin/python3 tests/web/lighthouse.py --site build-web/site --tools "$tools/node_modules" \
  --report build-web/lighthouse

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-web/CMakeCache.txt)
# The zip as the Windows zip is made: sorted, with the build's one time.
epoch=$(cmake -P "$here/cmake/SourceDateEpoch.cmake")
/usr/bin/python3 "$here/cmake/ReproducibleZip.py" "build-web/Zirvelon-$version-web.zip" build-web/site "$epoch" Zirvelon
echo "The page: $here/build-web/site/index.html and $here/build-web/Zirvelon-$version-web.zip"
