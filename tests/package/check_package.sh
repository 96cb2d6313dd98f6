#!/usr/bin/env bash
# Checks the installation and the Debian package of a built Zirvelon:
#  1. `cmake --install` under another prefix writes a desktop entry for that
#     prefix, without a working folder of its own (Path); the entry and the
#     AppStream metainfo validate.
#  2. cpack builds zirvelon_1.0.0.0_amd64.deb with the dependencies taken from
#     the binary and Qt's translations; lintian finds no errors.
#  3. The package unpacks to exactly the expected files; the programs are
#     stripped and carry no RPATH; the packaged zirvelon-cli, run from a
#     fresh empty folder of this check's own with an empty home folder, finds
#     the packaged texts in its data folder, and fails there without them.
#  4. On a virtual X display, the packaged program started with the desktop
#     entry's command in an empty home folder, as the menu starts it, opens
#     its main window and no message box within 5 seconds after it (watched
#     all along); where neither the working folder nor a data folder holds
#     shifr.dat it shows the error box, as it must.
#  5. Birth dates typed into it key by key, in a Russian and an American
#     regional order, give the listing and the picker that date
#     (tests/ui/birth_date_typing.sh), with the program's clock on the 1st of
#     January (faketime), when one-digit parts equal today's.
# The unpacked package's share folder stands in for /usr/share as the XDG
# data folder.
# Usage: check_package.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "-- $*"; }

desktop_key() {  # desktop_key FILE KEY: the value of KEY in the entry
  sed -n "s/^$2=//p" "$1"
}

step "install under /opt/zirvelon"
DESTDIR="$work/destdir" cmake --install "$build" --prefix /opt/zirvelon >/dev/null
entry="$work/destdir/opt/zirvelon/share/applications/zirvelon.desktop"
[ "$(desktop_key "$entry" Exec)" = /opt/zirvelon/bin/zirvelon ] || fail "Exec of $entry"
! grep -q '^Path=' "$entry" || fail "$entry sets a working folder: $(grep '^Path=' "$entry")"
desktop-file-validate "$entry"
appstreamcli validate --no-net "$work/destdir/opt/zirvelon/share/metainfo/org.example.zirvelon.metainfo.xml"

step "build the package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
deb="$work/cpack/zirvelon_1.0.0.0_amd64.deb"
[ -f "$deb" ] || fail "no $(basename "$deb") in: $(ls "$work/cpack")"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 qt6-qpa-plugins fonts-liberation qt6-translations-l10n; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: '$depends'"
done
lintian --fail-on error "$deb" 2> >(grep -v 'running with root privileges' >&2)

step "unpack the package"
root="$work/root"
dpkg -x "$deb" "$root"
expected=(
  usr/bin/zirvelon
  usr/bin/zirvelon-cli
  usr/share/applications/zirvelon.desktop
  usr/share/doc/zirvelon/changelog.gz
  usr/share/doc/zirvelon/copyright
  usr/share/icons/hicolor/128x128/apps/zirvelon.png
  usr/share/icons/hicolor/16x16/apps/zirvelon.png
  usr/share/icons/hicolor/192x192/apps/zirvelon.png
  usr/share/icons/hicolor/22x22/apps/zirvelon.png
  usr/share/icons/hicolor/24x24/apps/zirvelon.png
  usr/share/icons/hicolor/256x256/apps/zirvelon.png
  usr/share/icons/hicolor/32x32/apps/zirvelon.png
  usr/share/icons/hicolor/48x48/apps/zirvelon.png
  usr/share/icons/hicolor/512x512/apps/zirvelon.png
  usr/share/icons/hicolor/64x64/apps/zirvelon.png
  usr/share/icons/hicolor/scalable/apps/zirvelon.svg
  usr/share/man/man1/zirvelon-cli.1.gz
  usr/share/man/man1/zirvelon.1.gz
  usr/share/metainfo/org.example.zirvelon.metainfo.xml
  usr/share/zirvelon/shifr.dat
)
if ! diff <(printf '%s\n' "${expected[@]}" | LC_ALL=C sort) \
          <(cd "$root" && find . -not -type d | sed 's|^\./||' | LC_ALL=C sort); then
  fail "the package's files differ from the expected layout (< expected, > packaged)"
fi
for size in 16 22 24 32 48 64 128 192 256 512; do
  [[ $(file "$root/usr/share/icons/hicolor/${size}x${size}/apps/zirvelon.png") == \
     *"PNG image data, $size x $size,"* ]] || fail "the $size px icon is not $size x $size"
done
cmp -s "$root/usr/share/zirvelon/shifr.dat" "$(dirname "$0")/../../resources/shifr.dat" || fail "shifr.dat differs"
for program in zirvelon zirvelon-cli; do
  description=$(file "$root/usr/bin/$program")
  [[ $description == *", stripped"* ]] || fail "usr/bin/$program is not stripped: $description"
  if [[ $(readelf -d "$root/usr/bin/$program") =~ \((RPATH|RUNPATH)\) ]]; then
    fail "usr/bin/$program carries an RPATH"
  fi
done
# An installed program's surroundings: an empty home folder, and the
# package's share folder as the system's data folder.
mkdir "$work/home"
installed=(env HOME="$work/home" XDG_DATA_HOME= XDG_DATA_DIRS="$root/usr/share")
# In a fresh empty folder, where only the data folder has the texts (not in
# a shared folder such as /tmp, where anyone may have left a shifr.dat); the
# same run without the data folder fails, so the texts came from there.
folder=$(mktemp -d "$work/fresh.XXXXXX")
[ -z "$(ls -A "$folder")" ] || fail "$folder is not empty"
reading=$(cd "$folder" && "${installed[@]}" "$root/usr/bin/zirvelon-cli" --first Иван 2>&1) ||
  fail "the packaged zirvelon-cli gives no reading in $folder: $reading"
[[ $reading == *"Число вашего имени"* ]] || fail "the packaged zirvelon-cli gives no reading in $folder: $reading"
if (cd "$folder" && HOME="$work/home" XDG_DATA_HOME= XDG_DATA_DIRS="$folder" "$root/usr/bin/zirvelon-cli" \
  --first Иван >/dev/null 2>&1); then
  fail "the packaged zirvelon-cli gives a reading in $folder without the data folder"
fi
appstreamcli validate-tree --no-net "$root"

step "start the packaged program on a virtual display"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

main_title="Zirvelon. ver 1.00 - Гадание по имени"
box_title="Zirvelon"

shown() {  # shown TITLE: is a window with exactly this title on the screen?
  local id
  for id in $(xwininfo -root -tree | grep -F " \"$1\": (" | awk '{print $1}'); do
    [[ $(xwininfo -id "$id" 2>/dev/null) == *"Map State: IsViewable"* ]] && return 0
  done
  return 1
}

# start FOLDER DATA: starts the program like the menu does, in FOLDER, with
# DATA as the XDG data folder; through the command in the array launcher
# when it holds one.
launcher=()
start() {
  (cd "$1" && HOME="$work/home" XDG_DATA_HOME= XDG_DATA_DIRS="$2" \
     exec "${launcher[@]}" "$root$(desktop_key "$root/usr/share/applications/zirvelon.desktop" Exec)") \
    >"$work/program.log" 2>&1 &
  program_pid=$!
}
stop() { kill "$program_pid" 2>/dev/null || true; wait "$program_pid" 2>/dev/null || true; }

# stays_absent SECONDS TITLE: watches for the window for that long, every
# tenth of a second, and fails as soon as it is shown.
stays_absent() {
  local until=$((SECONDS + $1))
  while [ "$SECONDS" -lt "$until" ]; do
    ! shown "$2" || return 1
    sleep 0.1
  done
}

# wait_for TITLE...: waits until one of the windows is shown; sets `appeared`
# to its title.
wait_for() {
  local title
  for _ in $(seq 300); do
    for title in "$@"; do
      if shown "$title"; then appeared=$title; return 0; fi
    done
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
    sleep 0.1
  done
  fail "none of these windows appeared: $*"
}

! grep -q '^Path=' "$root/usr/share/applications/zirvelon.desktop" || fail "the packaged entry sets a working folder"
start "$work/home" "$root/usr/share"
wait_for "$main_title" "$box_title"
[ "$appeared" = "$main_title" ] || fail "a message box opened in the empty home folder"
stays_absent 5 "$box_title" || fail "a message box opened within 5 seconds after the main window"
stop

mkdir "$work/elsewhere"
start "$work/elsewhere" "$work/elsewhere"
wait_for "$box_title"
stop

# Birth dates typed key by key into the packaged program, in the Russian
# order and in the American one (month first), on the 1st of January, its
# clock started there and running on: libfaketime preloaded into the program
# itself (the faketime command would run it as a child, which stop would not
# end).
source "$(dirname "$0")/../ui/birth_date_typing.sh"
libfaketime=$(dpkg -L libfaketime | grep -m 1 '/libfaketimeMT\.so\.1$') || fail "libfaketime is not installed"
launcher=(env LD_PRELOAD="$libfaketime" FAKETIME="@$birth_date_today 10:00:00")
for regional in "ru_RU.UTF-8 d.m.y %02d.%02d.%d" "en_US.UTF-8 m/d/y %d/%d/%d"; do
  read -r locale order shown <<<"$regional"
  step "birth dates typed into the packaged program in $locale"
  LC_ALL=$locale start "$work/home" "$root/usr/share"
  wait_for "$main_title"
  window=$(xdotool search --name '^Zirvelon\. ver 1\.00 - ' | head -n 1)
  xdotool windowfocus --sync "$window"
  type_birth_dates "$window" "$order" "$shown"
  stop
done

echo "package checks passed"
