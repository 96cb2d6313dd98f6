#!/usr/bin/env bash
# The Windows build in one command, on Debian 12: installs what is missing,
# builds Qt for Windows when its cache lacks it (scripts/windows-qt.sh),
# cross-builds Zirvelon with the preset windows in build-windows/, runs the
# Windows tests under Wine on a headless X display, makes the installer and
# the zip,
#
#   build-windows/Zirvelon-1.0.0.0-win64.exe
#   build-windows/Zirvelon-1.0.0.0-win64.zip
#   build-windows/winget/                      winget's manifests for that installer
#
# and checks them, installed and uninstalled under Wine
# (tests/windows/check_windows.sh; screenshots in build-windows/screenshots/),
# and a signed build of them with a throwaway certificate
# (tests/windows/check_signing.sh).
#
# When ZIRVELON_SIGN_PKCS12 names a PKCS#12 file with a code-signing
# certificate and ZIRVELON_SIGN_PASSWORD_FILE the file holding its password,
# every .exe it makes is signed (and time-stamped by the server that
# ZIRVELON_SIGN_TIMESTAMP_URL names, if set): cmake/AuthenticodeSign.cmake.
# Each run has Wine prefixes of its own (one for the tests, one for each
# check of the packages), removed at the end with the Wine processes, the X
# server and the window manager it started.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
started=$SECONDS

say() { printf 'windows: %s\n' "$*"; }
phase() { say "$1 ($((SECONDS - phase_start)) s)"; phase_start=$SECONDS; }
phase_start=$SECONDS
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# --- Debian packages ----------------------------------------------------------

packages=(
  # the cross build: MinGW-w64 with the POSIX thread model, the build
  # machine's Qt for moc, uic and rcc, GoogleTest's sources
  cmake ninja-build g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  qt6-base-dev qt6-base-dev-tools googletest
  # zlib for Windows, for the zip inside .ods and .xlsx lists
  libz-mingw-w64-dev
  # the program folder: Qt's Russian translation; the installer and the zip
  qt6-translations-l10n nsis python3
  # the Linux zirvelon-cli, the reference for the Windows one's bytes
  g++
  # the tests under Wine, on a headless X display with a window manager
  wine wine64 xvfb xauth x11-utils xdotool xclip openbox imagemagick fonts-liberation locales
  # the console check of zirvelon-cli.exe, in a terminal
  tmux
  # the checks of the programs' resources and of the zip; winget's manifests read back
  icoutils unzip python3-yaml
  # Authenticode signatures (cmake/AuthenticodeSign.cmake), and the check of
  # a signed build with a test CA of its own, compared with the unsigned one
  # (tests/windows/check_signing.sh, scripts/compare-unsigned.py)
  osslsigncode openssl p7zip-full
)
"$here/scripts/install-packages.sh" "${packages[@]}"

# Wine takes a program's regional settings from the locale it runs in: the
# tests run in Russian and in American English.
for locale in ru_RU en_US; do
  if ! locale -a 2>/dev/null | grep -qix "$locale.utf-\?8"; then
    say "generating the locale $locale.UTF-8"
    as_root localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
  fi
done
phase "packages"

# --- Qt, and the builds -------------------------------------------------------

ZIRVELON_WINDOWS_QT=$("$here/scripts/windows-qt.sh" | tail -n 1)
export ZIRVELON_WINDOWS_QT
phase "Qt for Windows in $ZIRVELON_WINDOWS_QT"

cd "$here"
cmake --preset windows >/dev/null
cmake --build --preset windows
phase "cross build in build-windows/"

# The Linux zirvelon-cli, from the Linux build when there is one.
if [ -f "$here/build/CMakeCache.txt" ]; then
  host_build=$here/build
else
  host_build=$here/build-windows/host
  cmake -S "$here" -B "$host_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZIRVELON_BUILD_TESTS=OFF -DZIRVELON_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$host_build" --target zirvelon-cli >/dev/null
linux_cli=$host_build/bin/zirvelon-cli
phase "Linux zirvelon-cli in $host_build"

# --- a Wine prefix and an X display for this run ------------------------------

session=$(mktemp -d "${TMPDIR:-/tmp}/zirvelon-windows.XXXXXX")
export WINEPREFIX=$session/prefix-tests WINEDEBUG=-all
wineserver=/usr/lib/wine/wineserver64
xvfb_pid="" openbox_pid=""
finish() {
  local prefix
  for prefix in "$session"/prefix*; do
    [ ! -d "$prefix" ] || WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
  done
  [ -z "$openbox_pid" ] || kill "$openbox_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$session"
}
trap finish EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$session/display" 2>"$session/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$session/display" ] && break; sleep 0.1; done
[ -s "$session/display" ] || { cat "$session/xvfb.log" >&2; say "Xvfb did not start"; exit 1; }
export DISPLAY=:$(cat "$session/display")
openbox --sm-disable >"$session/openbox.log" 2>&1 &
openbox_pid=$!

# A new Wine prefix NAME for what follows, with one Wine server, so that each
# program starts in a fraction of a second; the prefix before it ends with
# its server.
new_prefix() {
  "$wineserver" -k 2>/dev/null || true
  export WINEPREFIX=$session/prefix-$1
  mkdir -p "$WINEPREFIX"
  "$wineserver" -p
  LC_ALL=ru_RU.UTF-8 /usr/lib/wine/wine64 wineboot -i >"$session/wineboot-$1.log" 2>&1
}
new_prefix tests
phase "Wine prefix $WINEPREFIX on display $DISPLAY"

# --- tests, packages, checks --------------------------------------------------

ctest --preset windows --parallel "$(nproc)"
phase "tests under Wine"

if [ -n "${ZIRVELON_SIGN_PKCS12:-}" ]; then
  say "signing the programs, the uninstaller and the installer with $ZIRVELON_SIGN_PKCS12"
fi
cmake --build --preset windows --target windows_packages >/dev/null
phase "installer and zip"

# winget's manifests, for the installer as it is published: made last.
installer=$(sed -n 's/^OutFile "\(.*\)"$/\1/p' "$here/build-windows/package/zirvelon.nsi")
python3 "$here/cmake/WingetManifests.py" "$here/build-windows/package/winget.json" "$installer" "$here/build-windows/winget"
phase "winget manifests in build-windows/winget/"

# Each check in a Wine prefix of its own: what one installed, the other
# does not see.
new_prefix check-windows
"$here/tests/windows/check_windows.sh" "$here/build-windows" "$linux_cli"
phase "checks of the installer, the program folder and the programs"

new_prefix check-signing
"$here/tests/windows/check_signing.sh" "$here/build-windows"
phase "signed build with a test certificate, its signatures, and the password kept"

say "done in $((SECONDS - started)) s:"
ls -l "$here"/build-windows/Zirvelon-*-win64.*
say "CPU time of this run (user, system; then that of the programs it ran):"
times
