#!/usr/bin/env bash
# Builds Qt 6.4.2 for 64-bit Windows (x86_64-w64-mingw32, shared libraries:
# Core, Gui, Widgets, the windows platform plugin and the windowsvista style)
# from Debian's qt6-base source, once, into a cache folder outside the
# repository, and prints that Qt's install prefix as the last line of stdout:
#
#   qt=$(scripts/windows-qt.sh)
#   "$qt/bin/qt-cmake" -S . -B build-win -G Ninja
#
# The folder is ${ZIRVELON_CACHE:-$HOME/.cache/zirvelon}/qt-6.4.2-mingw64-<key>.
# <key> is a short hash of the source package's checksums (from its .dsc),
# the configure options and cmake/toolchains/mingw-w64-x86_64.cmake: a change
# to any of them builds a new Qt, an unchanged set reuses the one built before.
# The stamp file .zirvelon-qt-stamp (the key's inputs) is written last; a
# folder without it (an interrupted build) is built again from scratch. The
# source package is kept in downloads/; the build runs in
# qt-6.4.2-mingw64-<key>.build/, which is deleted after the install.
#
# Installs the Debian packages it needs when they are missing and adds a
# deb-src entry for Debian's archive when there is none (through sudo when
# not run as root). Messages go to stderr; the output of the build itself goes
# to qt-6.4.2-mingw64-<key>.log in the cache folder.
set -euo pipefail

# Everything but the final line goes to stderr.
exec 3>&1 1>&2

here=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$here/cmake/toolchains/mingw-w64-x86_64.cmake
qt_version=6.4.2
cache=${ZIRVELON_CACHE:-$HOME/.cache/zirvelon}
downloads=$cache/downloads

say() { printf 'windows-qt: %s\n' "$*" >&2; }
die() { say "$*"; exit 1; }

# Runs a command as root: directly when root, through sudo otherwise.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    die "needs root for: $* (not root, and sudo is missing)"
  fi
}

# --- Debian packages ---------------------------------------------------------

packages=(
  cmake ninja-build perl dpkg-dev xz-utils
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  # the build machine's Qt of the same version, for moc, rcc, uic and the CMake files
  qt6-base-dev qt6-base-dev-tools
)
"$here/scripts/install-packages.sh" "${packages[@]}"

host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev)
case $host_qt in
  "$qt_version"+*|"$qt_version"-*) ;;
  *) die "qt6-base-dev is $host_qt; this build needs the build machine's Qt to be $qt_version" ;;
esac

# --- deb-src entry -----------------------------------------------------------

src_list=/etc/apt/sources.list.d/zirvelon-src.sources

# Prints the enabled deb-src entries of the deb822 files given.
deb822_src_entries() {
  awk '
    function flush() { if (src && enabled) found = 1; src = 0; enabled = 1 }
    BEGIN { enabled = 1 }
    /^[ \t]*#/ { next }
    /^[ \t]*$/ { flush(); next }
    tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb-src") src = 1 }
    tolower($1) == "enabled:" && tolower($2) == "no" { enabled = 0 }
    END { flush(); exit !found }
  ' "$@"
}

has_deb_src() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && grep -Eq '^[[:space:]]*deb-src[[:space:]]' "$f" && return 0
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && deb822_src_entries "$f" && return 0
  done
  return 1
}

# Prints a deb-src entry for each enabled deb entry, with the same archive,
# suites, components and key.
src_entries_from_deb() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush() {
        if (deb && enabled && uris != "") {
          printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", uris, suites, comps
          if (signed != "") printf "Signed-By: %s\n", signed
          print ""
        }
        deb = 0; enabled = 1; uris = suites = comps = signed = ""
      }
      function rest() { sub(/^[^:]*:[ \t]*/, ""); return $0 }
      BEGIN { enabled = 1 }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      { key = tolower($1) }
      key == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1; next }
      key == "enabled:" { if (tolower($2) == "no") enabled = 0; next }
      key == "uris:" { uris = rest(); next }
      key == "suites:" { suites = rest(); next }
      key == "components:" { comps = rest(); next }
      key == "signed-by:" { signed = rest(); next }
      END { flush() }
    ' "$f"
  done
  # One-line entries: deb [options] URI suite component...
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '
      $1 != "deb" { next }
      {
        signed = ""; i = 2
        if ($2 ~ /^\[/) {
          while (i <= NF) {
            if ($i ~ /^\[?signed-by=/) { s = $i; sub(/^\[?signed-by=/, "", s); sub(/\]$/, "", s); signed = s }
            if ($i ~ /\]$/) { i++; break }
            i++
          }
        }
        uri = $i; suite = $(i + 1); comps = ""
        for (j = i + 2; j <= NF; j++) comps = comps (comps == "" ? "" : " ") $j
        printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", uri, suite, comps
        if (signed != "") printf "Signed-By: %s\n", signed
        print ""
      }
    ' "$f"
  done
}

apt_updated=no
if ! has_deb_src; then
  entries=$(src_entries_from_deb)
  [ -n "$entries" ] || die "no deb entry for Debian's archive in /etc/apt to copy into $src_list"
  say "adding $src_list"
  printf '# Debian source packages (scripts/windows-qt.sh fetches qt6-base).\n%s\n' "$entries" \
    | as_root tee "$src_list" >/dev/null
  as_root apt-get update -q
  apt_updated=yes
fi

# --- source package ----------------------------------------------------------

# The source of the build machine's Qt; any later Debian revision of the same
# upstream version when that one has left the archive.
source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
mkdir -p "$downloads"

# One run at a time in this cache; a second caller waits, then reuses the
# source and the Qt that the first one made.
exec 9>"$cache/windows-qt.lock"
flock 9

# Prints "sha256 size name" for each file that a .dsc lists.
dsc_files() {
  awk '/^Checksums-Sha256:/ { f = 1; next } f && /^ / { print $1, $2, $3; next } { f = 0 }' "$1"
}

# Checks the files a .dsc lists against its checksums.
dsc_complete() {
  [ -f "$1" ] || return 1
  local listed
  listed=$(dsc_files "$1")
  [ -n "$listed" ] || return 1
  (cd "$(dirname "$1")" && awk '{ print $1 "  " $3 }' <<<"$listed" | sha256sum -c --quiet --status)
}

dsc=$downloads/qt6-base_${source_version#*:}.dsc
if ! dsc_complete "$dsc"; then
  say "downloading the qt6-base source into $downloads"
  if [ "$apt_updated" = no ] && ! grep -q '^Package:' <<<"$(apt-cache showsrc qt6-base 2>/dev/null)"; then
    as_root apt-get update -q
  fi
  if ! (cd "$downloads" && apt-get source -q --download-only "qt6-base=$source_version"); then
    say "qt6-base $source_version is not in the archive; taking its newest source"
    (cd "$downloads" && apt-get source -q --download-only qt6-base)
    newest=$(apt-cache showsrc qt6-base | awk '$1 == "Version:" { print $2 }' | sort -V | tail -n 1)
    dsc=$downloads/qt6-base_${newest#*:}.dsc
  fi
  dsc_complete "$dsc" || die "$dsc or a file it lists is missing or damaged"
fi
case $(basename "$dsc") in
  qt6-base_"$qt_version"+*|qt6-base_"$qt_version"-*) ;;
  *) die "$(basename "$dsc") is not Qt $qt_version" ;;
esac

# --- configure options -------------------------------------------------------

options=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DQT_BUILD_MANUAL_TESTS=OFF
  # Debian's source lacks src/3rdparty/wintab, which tablet events need on Windows.
  -DFEATURE_tabletevent=OFF
  # OpenGL stays on (dynamic, chosen at run time): the windows platform plugin
  # of 6.4.2 does not compile without it. Qt6OpenGL.dll and
  # Qt6OpenGLWidgets.dll come with it; a Widgets program does not need them.
  -DINPUT_opengl=dynamic
  # Modules the program does not use.
  -DFEATURE_network=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_testlib=OFF
  # Plugins other than the windows platform plugin and the windowsvista style
  # (Qt always builds the minimal platform plugin). Direct 2D itself stays on:
  # Gui's DirectWrite font database, which the windows platform plugin links
  # to, is built only with it; 1.1 is only the direct2d platform plugin.
  # FreeType is only the offscreen platform plugin's and an optional font engine.
  -DFEATURE_direct2d1_1=OFF
  -DFEATURE_freetype=OFF
  -DFEATURE_imageformatplugin=OFF
  # Third-party code bundled with Qt, nothing from the build machine.
  -DFEATURE_pkg_config=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_system_libb2=OFF
  -DFEATURE_icu=OFF
  -DFEATURE_zstd=OFF
)

# --- cache key ---------------------------------------------------------------

# The compilers write the build folder as "." into Qt (the source file
# names of Qt's messages, __FILE__), so that the DLLs in the program folder
# do not hold the cache's path with the user's home folder: the same Qt from
# any cache. The folder itself is no part of the key.
prefix_map_flags() { printf -- '-ffile-prefix-map=%s=.' "$1"; }

key_inputs() {
  echo "source $(basename "$dsc")"
  dsc_files "$dsc"
  echo "configure"
  printf '%s\n' "${options[@]}"
  echo "compiler flags $(prefix_map_flags BUILD-FOLDER)"
  echo "toolchain"
  cat "$toolchain"
}
key=$(key_inputs | sha256sum | cut -c1-12)
name=qt-$qt_version-mingw64-$key
prefix=$cache/$name
build=$cache/$name.build
log=$cache/$name.log
stamp=$prefix/.zirvelon-qt-stamp

# Qt's licence texts, for the program folder that ships Qt's DLLs: from the
# source package into share/zirvelon/licenses/ of the prefix (also into a
# prefix built before this step existed).
licenses=(LGPL-3.0-only.txt GPL-3.0-only.txt)
add_licenses() {
  local folder=$prefix/share/zirvelon/licenses name orig missing=()
  for name in "${licenses[@]}"; do [ -f "$folder/$name" ] || missing+=("$name"); done
  [ ${#missing[@]} -gt 0 ] || return 0
  orig=$(dsc_files "$dsc" | awk '$3 ~ /\.orig\.tar\./ { print $3 }')
  [ -n "$orig" ] || die "$(basename "$dsc") lists no .orig tarball"
  mkdir -p "$folder"
  tar -xf "$(dirname "$dsc")/$orig" -C "$folder" --no-same-owner --strip-components=2 --wildcards \
    "${missing[@]/#/*/LICENSES/}" || die "no Qt licence texts in $orig"
}

if [ -f "$stamp" ]; then
  say "reusing $prefix"
  add_licenses
  printf '%s\n' "$prefix" >&3
  exit 0
fi

# --- build -------------------------------------------------------------------

run() {
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    die "failed: $* (whole output in $log)"
  fi
}

# Folders that a build left without a stamp, for this key or another one.
for old in "$cache"/qt-$qt_version-mingw64-*; do
  [ -d "$old" ] || continue
  case $old in *.build) old=${old%.build} ;; esac
  if [ ! -f "$old/.zirvelon-qt-stamp" ]; then
    say "removing the unfinished $old"
    rm -rf "$old" "$old.build" "$old.log"
  fi
done

say "building Qt $qt_version for x86_64-w64-mingw32 into $prefix, $(nproc) jobs; output in $log"
started=$SECONDS
mkdir -p "$prefix/share/zirvelon" "$build"
: >"$log"

# Qt's installed qt.toolchain.cmake loads the toolchain file it was built
# with by its path; a copy in the prefix keeps the prefix independent of this
# checkout. The key holds its contents.
cp "$toolchain" "$prefix/share/zirvelon/mingw-w64-x86_64.cmake"

say "unpacking $(basename "$dsc") with Debian's patches"
run dpkg-source -x "$dsc" "$build/src"

say "configuring"
run cmake -S "$build/src" -B "$build/build" \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/share/zirvelon/mingw-w64-x86_64.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_C_FLAGS="$(prefix_map_flags "$build")" -DCMAKE_CXX_FLAGS="$(prefix_map_flags "$build")" \
  "${options[@]}"

say "building"
run cmake --build "$build/build" --parallel "$(nproc)"

say "installing"
run cmake --install "$build/build"

rm -rf "$build"
add_licenses
key_inputs >"$stamp"
say "done in $((SECONDS - started)) s"
printf '%s\n' "$prefix" >&3
