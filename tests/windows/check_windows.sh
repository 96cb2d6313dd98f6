#!/usr/bin/env bash
# Checks what the Windows build delivers, under Wine on an X display:
#
#   - the programs' file resources (icon in every size, Russian version block,
#     application manifest) and subsystems; zirvelon.exe --version and
#     --help answer on a redirected output without a window;
#   - the program folder, and the zip holding the same folder;
#   - zirvelon-cli.exe prints the listing and the JSON, and writes the report,
#     with the same bytes as the Linux zirvelon-cli, also into folders named
#     in Cyrillic (the report's time of day masked);
#   - winget's manifests fit the installer: its SHA-256, its name, both
#     scopes with their switches, which the installations below use, and
#     the product code, the name of the uninstall entry's key;
#   - run interactively, the installer asks first for whom, then for the
#     folder, in Russian (window_texts.exe reads its pages), and Cancel
#     installs nothing;
#   - the installer installs silently into the folder that /D= names, with
#     its shortcut, its App Paths and its entry in the list of installed
#     programs, every value of it as Settings and tools read it;
#     installed again without /D=, it goes into the same folder, replaces
#     the program, removes what it no longer ships and keeps the user's
#     changed shifr.dat (the delivered one beside it as shifr.dat.new);
#   - beside that installation for all users, one for the current user:
#     an earlier installer with other texts, then this one over it, which
#     replaces the untouched shifr.dat, then both again over a changed one,
#     which stays; interactively, one page tells of the upgrade, with
#     Cancel, and the details are in Russian; while the program runs, the
#     installer and that installation's quiet uninstall give up; its quiet
#     uninstall removes it and leaves the one for all users as it was;
#   - the installed program, started through
#     the shortcut, opens its window with the texts loaded (screenshots in
#     <build>/screenshots/); saved through the system's Save dialog, the
#     report goes to the user's Documents folder under the name that the
#     extension rule gives the typed one, and "Нет" to the overwrite question
#     opens the dialog again; saved over a read-only file, the error box
#     holds the file error's message and, beneath it, the Russian line that
#     names the file and what to do; birth dates typed into it key by key,
#     with its clock on the 1st of January (ZIRVELON_CLOCK_START), give the
#     listing and the picker that date, in Russian and, started once more, in
#     American English (tests/ui/birth_date_typing.sh); while it runs, the
#     installer and the registered quiet uninstall command give up with an
#     exit code that says so and change nothing; once it has ended, it opens
#     at 192 dots per inch at twice the size, the Result button showing the
#     eye drawn at 2x pixel for pixel; then, beside a file that another
#     program holds, the quiet uninstall command ends with 2 and keeps what
#     it needs to run again; run again, it removes it all, before it returns,
#     but the user's shifr.dat and a file that the installer did not put
#     there, and leaves nothing in %TEMP%.
#   - with a texts file of one's own in %APPDATA%\Zirvelon, both installed
#     programs, started in the program's folder, read it (before it is
#     there, zirvelon-cli.exe reads the program folder's).
#
#   tests/windows/check_windows.sh BUILD-WINDOWS LINUX-ZIRVELON-CLI
#
# Runs in the Wine prefix $WINEPREFIX, on the display $DISPLAY, as
# scripts/windows.sh sets them up. Fails at the first check that does not
# hold, saying which.
set -euo pipefail

build=$(cd "$1" && pwd)
linux_cli=$(realpath "$2")
here=$(cd "$(dirname "$0")/../.." && pwd)
: "${WINEPREFIX:?the Wine prefix to use}" "${DISPLAY:?an X display}"
export WINEDEBUG=-all LC_ALL=ru_RU.UTF-8
wine=/usr/lib/wine/wine64
name=$(sed -n 's/^!define PRODUCT "\(.*\)"$/\1/p' "$build/package/zirvelon.nsi")
version=$(sed -n 's/^!define VERSION "\(.*\)"$/\1/p' "$build/package/zirvelon.nsi")
maker=$(sed -n 's/^!define MAKER "\(.*\)"$/\1/p' "$build/package/zirvelon.nsi")
package=$name-$version-win64
folder=$build/package/$name
shots=$build/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$shots"
mkdir -p "$shots"

check_day=$(date +%Y%m%d)

step() { printf 'check_windows: %s\n' "$*"; }
fail() {
  printf 'check_windows: FAILED: %s\n' "$*" >&2
  exit 1
}
# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 4))); do
    "$@" && return 0
    sleep 0.25
  done
  return 1
}
# Watches for $1 seconds, every quarter of a second, that the command after
# it never succeeds; fails as soon as it does.
never_within() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 4))); do
    ! "$@" || return 1
    sleep 0.25
  done
}
windows_path() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
unix_path() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }

# --- file resources -----------------------------------------------------------

step "file resources and subsystems"
for exe in zirvelon.exe zirvelon-cli.exe; do
  resources=$(wrestool -l "$folder/$exe")
  grep -q -- '--type=14 .*--language=1049' <<<"$resources" || fail "$exe: no icon group in Russian: $resources"
  grep -q -- '--type=16 --name=1 --language=1049' <<<"$resources" || fail "$exe: no Russian version block: $resources"
  block=$(wrestool -x --raw --type=16 "$folder/$exe" | iconv -f UTF-16LE -t UTF-8 -c | tr '\0' '\n')
  for text in VS_VERSION_INFO 041904E3 "FileDescription" "Нумерология" "FileVersion" "ProductName" "$name" \
    "$version" "CompanyName" "$maker"; do
    grep -qF -- "$text" <<<"$block" || fail "$exe: the version block lacks \"$text\""
  done
  # VarFileInfo\Translation: Russian (0x0419), code page 1251 (0x04E3)
  wrestool -x --raw --type=16 "$folder/$exe" | od -An -tx1 | tr -d ' \n' | grep -q '1904e304' ||
    fail "$exe: the version block's translation is not 0x0419, 1251"
done
# The program's icon: a bitmap for the title bar, the task bar and Explorer
# at every scale of the screen (100 % to 300 %).
wrestool -x --type=14 "$folder/zirvelon.exe" -o "$work/zirvelon.ico" || fail "zirvelon.exe: no icon to extract"
icon_sizes=$(icotool -l "$work/zirvelon.ico" 2>/dev/null | sed -n 's/.* --width=\([0-9]*\) .*/\1/p' | xargs)
[ "$icon_sizes" = "16 20 24 32 40 48 64 256" ] || fail "zirvelon.exe's icon holds the sizes $icon_sizes"
# The application manifest of both programs, read back from their resources
# (tests/windows/check_manifest.py), and the reader's finding no manifest in
# a program built without one.
check_manifests() {
  python3 "$here/tests/windows/check_manifest.py" "$folder/zirvelon.exe" "$folder/zirvelon-cli.exe" ||
    fail "the programs' application manifest"
  python3 "$here/tests/windows/check_manifest.py" --none "$build/bin/hold_file.exe" ||
    fail "the manifest reader finds a manifest in hold_file.exe"
}
check_manifests
subsystem() { x86_64-w64-mingw32-objdump -p "$folder/$1" | awk '$1 == "Subsystem" { print $3, $4 }'; }
[ "$(subsystem zirvelon.exe)" = "(Windows GUI)" ] || fail "zirvelon.exe is not a GUI program: $(subsystem zirvelon.exe)"
[ "$(subsystem zirvelon-cli.exe)" = "(Windows CUI)" ] ||
  fail "zirvelon-cli.exe is not a console program: $(subsystem zirvelon-cli.exe)"

# The GUI program's answers on a redirected standard output, without a window.
program_answers_on_the_console() {
  step "zirvelon.exe --version and --help, redirected"
  local answer
  answer=$(cd "$folder" && timeout 60 "$wine" zirvelon.exe --version | tr -d '\r') || fail "zirvelon.exe --version failed"
  [ "$answer" = "$name $version" ] || fail "zirvelon.exe --version wrote \"$answer\""
  answer=$(cd "$folder" && timeout 60 "$wine" zirvelon.exe --help | tr -d '\r') || fail "zirvelon.exe --help failed"
  grep -qxF 'Usage: zirvelon [--help | --version]' <<<"$answer" || fail "zirvelon.exe --help wrote \"$answer\""
  [ -z "$(xdotool search --onlyvisible --name '^Zirvelon' 2>/dev/null)" ] || fail "zirvelon.exe --help opened a window"
}
program_answers_on_the_console

# --- the program folder and the zip -------------------------------------------

step "the program folder and $package.zip"
expected_files="Qt6Core.dll
Qt6Gui.dll
Qt6Widgets.dll
libgcc_s_seh-1.dll
libstdc++-6.dll
libwinpthread-1.dll
licenses/MinGW-w64-GCC-runtime.txt
licenses/MinGW-w64-runtime.txt
licenses/Qt-GPL-3.0.txt
licenses/Qt-LGPL-3.0.txt
licenses/Zirvelon.txt
platforms/qwindows.dll
shifr.dat
styles/qwindowsvistastyle.dll
translations/qtbase_ru.qm
zirvelon-cli.exe
zirvelon.exe"
files=$(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$files" = "$(LC_ALL=C sort <<<"$expected_files")" ] || fail "the program folder holds:
$files"
cmp -s "$folder/shifr.dat" "$here/resources/shifr.dat" || fail "shifr.dat is not the delivered one"
zipped=$(unzip -Z1 "$build/$package.zip" | grep -v '/$' | LC_ALL=C sort)
[ "$zipped" = "$(sed "s|^|$name/|" <<<"$files" | LC_ALL=C sort)" ] || fail "$package.zip holds:
$zipped"
mkdir "$work/zip"
unzip -q "$build/$package.zip" -d "$work/zip"
diff -r "$folder" "$work/zip/$name" >/dev/null || fail "$package.zip differs from the program folder"

# --- zirvelon-cli.exe against the Linux zirvelon-cli --------------------------

# Each case: the arguments, one per line; a report path is written as
# @REPORT@, for which each program gets a file of its own.
petrov=(--surname Петров --first Иван --patronymic Сергеевич --birth 1980-03-15 --today 2026-12-22)
ivan=(--first Иван --patronymic Петрович --surname Сидоров --nickname Ваня --birth 1985-03-15 --today 2024-06-07)

# The report with its time of day (line 8, "Время: ..." in Windows-1251) masked.
masked() { LC_ALL=C sed 's/\(\xc2\xf0\xe5\xec\xff: \)[0-9:]*/\1TIME/' "$1"; }

# Runs both programs in a folder holding shifr.dat and compares exit code,
# standard output and error, and the report when asked for.
compare() {
  local title=$1 report_dir=${2:-}
  shift 2
  local linux_report="" windows_report="" windows_arg=""
  local -a linux_args=("$@") windows_args=("$@")
  if [ -n "$report_dir" ]; then
    mkdir -p "$work/linux" "$report_dir"
    linux_report=$work/linux/report.html
    windows_report="$report_dir/Отчёт $title.html"
    windows_arg=$(windows_path "$windows_report")
    [ -n "$windows_arg" ] || fail "no Windows path for $windows_report"
    linux_args+=(--report "$linux_report")
    windows_args+=(--report "$windows_arg")
    rm -f "$linux_report" "$windows_report"
  fi
  local linux_code=0 windows_code=0
  (cd "$here/resources" && "$linux_cli" "${linux_args[@]}") >"$work/linux.out" 2>"$work/linux.err" || linux_code=$?
  (cd "$folder" && "$wine" ./zirvelon-cli.exe "${windows_args[@]}") >"$work/windows.out" 2>"$work/windows.err" ||
    windows_code=$?
  [ "$linux_code" = "$windows_code" ] || fail "$title: exit code $windows_code on Windows, $linux_code on Linux"
  cmp -s "$work/linux.out" "$work/windows.out" ||
    fail "$title: the output differs: $(diff <(od -c "$work/linux.out") <(od -c "$work/windows.out") | head -20)"
  cmp -s "$work/linux.err" "$work/windows.err" ||
    fail "$title: the errors differ: $(cat "$work/linux.err") / $(cat "$work/windows.err")"
  if [ -n "$report_dir" ]; then
    [ -f "$windows_report" ] || fail "$title: no report at $windows_arg"
    cmp -s <(masked "$linux_report") <(masked "$windows_report") ||
      fail "$title: the reports differ: $(diff <(masked "$linux_report" | iconv -f CP1251) <(masked "$windows_report" | iconv -f CP1251) | head -20)"
    grep -q $'\r$' "$windows_report" || fail "$title: the report's lines do not end in CR LF"
  fi
  step "  same bytes: $title"
}

step "zirvelon-cli.exe gives the Linux zirvelon-cli's bytes"
compare "listing" "" "${petrov[@]}"
compare "json" "" "${petrov[@]}" --json
compare "first-name-only" "" --first Иван --today 2026-12-22
compare "birth-date-only" "" --birth 1926-12-22 --today 2026-12-22 --json
compare "report" "$work/plain" "${ivan[@]}"
compare "report-json" "$work/plain" "${petrov[@]}" --json
compare "report-cyrillic-folder" "$work/Папка отчётов/Ёлки" "${ivan[@]}"
compare "report-on-c-drive" "$(unix_path 'C:\users\Public\Документы Zirvelon')" "${petrov[@]}"
compare "texts-missing" "" --texts nowhere/shifr.dat --first Иван
compare "bad-date" "" --birth 1980-13-45

# --- the installer ------------------------------------------------------------

program_files=$(unix_path 'C:\Program Files')
# Installed where /D= says: a folder of the user's choice, which a second
# installation has to find.
installed_windows='C:\Apps\'"$name"
installed=$(unix_path "$installed_windows")
shortcut=$(unix_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')/$name.lnk
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$name"
[ ! -e "$installed" ] || fail "$installed is there before the installation"

# winget's manifests, read back and checked against the installer; the
# installations below use their switches of each scope.
check_winget_manifests() {
  step "winget's manifests in $build/winget"
  local checked
  checked=$(python3 "$here/tests/windows/check_winget.py" "$build/winget" "$build/$package.exe" "$version") ||
    fail "winget's manifests do not fit the installer"
  { read -r user_switches; read -r machine_switches; read -r product_code; } <<<"$checked"
  [ "$product_code" = "$name" ] || fail "winget's ProductCode is $product_code, the uninstall entry's key $name"
}
check_winget_manifests

# The installer's window, as window_texts.exe reads it: the texts of the
# page shown, and the details.
installer_page() { "$wine" "$build/bin/window_texts.exe" "$name $version" 2>/dev/null | tr -d '\r' >"$work/page.txt"; }
page_shows() { installer_page && grep -qF -- "$1" "$work/page.txt"; }
installer_key() {
  local window
  window=$(xdotool search --onlyvisible --name "^$name $version" 2>/dev/null | head -n 1)
  [ -n "$window" ] || fail "no installer window for the key $1"
  xdotool windowactivate --sync "$window" key "$1"
}
# Fails when the page's texts hold a Latin word that is no name: paths and
# file names, and the product's name, may be Latin.
expect_russian_page() {
  python3 - "$name" "$work/page.txt" "$1" <<'PY' || fail "$1 holds Latin words:
$(cat "$work/page.txt")"
import re, sys
name, page = sys.argv[1], open(sys.argv[2], encoding="utf-8").read()
words = [w.strip("«»\"'()[],.:;!?&") for w in page.split()]
latin = [w for w in words if re.search("[A-Za-z]", w) and w != name and "\\" not in w
         and not re.fullmatch(r"[\w.+-]+\.[a-z]{2,4}", w)]
sys.exit(f"Latin: {latin}" if latin else 0)
PY
}

# Interactively, before any installation, the first page asks for whom:
# for all users (chosen, since the account may) or for the current user;
# the folder page then offers Program Files. Cancel, confirmed, installs
# nothing and ends with exit code 1.
ask_for_whom() {
  step "$package.exe, run interactively: for whom, and the folder"
  "$wine" "$build/$package.exe" &
  local installer=$! code=0
  wait_for 30 page_shows "Установить только для текущего пользователя" || fail "no page asks for whom:
$(cat "$work/page.txt")"
  grep -qxF "Установить для всех пользователей" "$work/page.txt" || fail "the page offers no installation for all users"
  expect_russian_page "the page that asks for whom"
  import -window root "$shots/installer-mode.png"
  installer_key Return
  wait_for 30 page_shows "C:\\Program Files\\$name" || fail "the folder page does not offer C:\\Program Files\\$name:
$(cat "$work/page.txt")"
  expect_russian_page "the folder page"
  installer_key Escape
  wait_for 10 page_shows "Вы действительно" || fail "Cancel asked nothing:
$(cat "$work/page.txt")"
  installer_key Return
  wait "$installer" || code=$?
  [ "$code" = 1 ] || fail "the cancelled installer ended with $code, not 1"
  ! "$wine" reg query "$uninstall_key" >/dev/null 2>&1 || fail "the cancelled installer wrote $uninstall_key"
  [ ! -e "$program_files/$name" ] || fail "the cancelled installer made $program_files/$name"
}
ask_for_whom

step "$package.exe /S /D=$installed_windows"
"$wine" "$build/$package.exe" /S "/D=$installed_windows" || fail "the installer ended with $?"
wait_for 30 test -f "$installed/uninstall.exe" || fail "no uninstaller in $installed"
# The installed files: the program folder's, and the uninstaller and the
# install log, and those named here.
expect_installed() {
  local installed_files
  installed_files=$(cd "$installed" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
  [ "$installed_files" = "$(printf '%s\n' "$files" install.log uninstall.exe "$@" | LC_ALL=C sort)" ] ||
    fail "the installed folder holds:
$installed_files"
}
expect_installed
diff -r -x uninstall.exe -x install.log "$folder" "$installed" >/dev/null ||
  fail "the installed files differ from the program folder"
[ -f "$shortcut" ] || fail "no Start-menu shortcut $shortcut"
# The shortcut's working folder: among its strings, each a count of UTF-16
# units (Windows counts the characters, Wine the closing NUL too) and the
# units, the program's folder on its own.
hex() { od -An -tx1 -v | tr -d ' \n'; }
lnk_string() {
  local units count
  units=$(printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE | hex)
  count=$((${#units} / 4))
  printf '(%02x|%02x)00%s' "$count" "$((count + 1))" "$units"
}
hex <"$shortcut" | grep -Eq "$(lnk_string "$installed_windows")" ||
  fail "the shortcut does not start the program in $installed_windows"
# A key as a .reg file (UTF-16), whose lines read "Name"="value" with
# backslashes and quotes escaped, and "Name"=dword:0000000a.
exported() {
  rm -f "$work/exported.reg"
  "$wine" reg export "$1" "$(windows_path "$work/exported.reg")" >/dev/null 2>&1 || fail "no $1"
  iconv -f UTF-16 -t UTF-8 "$work/exported.reg" | tr -d '\r'
}
reg_string() { printf '"%s"' "$(sed 's/[\\"]/\\&/g' <<<"$1")"; }
fact() { python3 -c 'import json, sys; print(json.load(open(sys.argv[1], encoding="utf-8"))[sys.argv[2]])' "$build/package/winget.json" "$1"; }
# The uninstall entry KEY of the installation in the folder FOLDER (Windows'
# path) as Settings and tools read it, its App Paths beside it, and the
# SHA-256 of the delivered texts TEXTS (default: this version's).
check_entry() {
  local key=$1 folder_windows=$2 texts=${3:-$here/resources/shifr.dat} registry folder minor
  registry=$(exported "$key")
  expect_value() {
    grep -qxF "\"$1\"=$2" <<<"$registry" || fail "$key: $1 is not $2:
$registry"
  }
  expect_value DisplayName "$(reg_string "$name")"
  expect_value DisplayVersion "$(reg_string "$version")"
  expect_value VersionMajor "dword:$(printf %08x "${version%%.*}")"
  minor=${version#*.}
  expect_value VersionMinor "dword:$(printf %08x "${minor%%.*}")"
  expect_value Publisher "$(reg_string "$maker")"
  expect_value DisplayIcon "$(reg_string "$folder_windows\\zirvelon.exe,0")"
  expect_value InstallLocation "$(reg_string "$folder_windows")"
  expect_value UninstallString "$(reg_string "\"$folder_windows\\uninstall.exe\"")"
  expect_value URLInfoAbout "$(reg_string "$(fact homepage)")"
  expect_value HelpLink "$(reg_string "$(fact help)")"
  expect_value URLUpdateInfo "$(reg_string "$(fact download)")"
  expect_value DeliveredTextsSha256 "$(reg_string "$(sha256sum <"$texts" | cut -d' ' -f1)")"
  # The day of the installation, by the clock of the run: the day when the
  # check began or, past midnight, today.
  grep -qxE "\"InstallDate\"=\"($check_day|$(date +%Y%m%d))\"" <<<"$registry" || fail "$key: InstallDate is not the day of the installation:
$registry"
  # The folder's size in KB, as the installer measured it: the file sizes,
  # summed; the install log was still being written then.
  folder=$(unix_path "$folder_windows")
  local kb size
  kb=$(find "$folder" -type f -printf '%s\n' | awk '{ bytes += $1 } END { print int(bytes / 1024) }')
  size=$(sed -n 's/^"EstimatedSize"=dword:\(.*\)$/\1/p' <<<"$registry")
  [ -n "$size" ] && [ $((kb - 16#$size)) -ge 0 ] && [ $((kb - 16#$size)) -le 1 ] ||
    fail "$key: EstimatedSize is ${size:-missing} (hex), the folder holds $kb KB"
  local program paths
  for program in zirvelon.exe zirvelon-cli.exe; do
    paths=$(exported "${key%%\\*}\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\$program")
    grep -qxF "@=$(reg_string "$folder_windows\\$program")" <<<"$paths" &&
      grep -qxF "\"Path\"=$(reg_string "$folder_windows")" <<<"$paths" || fail "App Paths of $program:
$paths"
  done
}
check_entry "$uninstall_key" "$installed_windows"

step "the installed zirvelon-cli.exe"
installed_out=$(cd "$installed" && "$wine" ./zirvelon-cli.exe "${petrov[@]}" | od -c)
[ "$installed_out" = "$(cd "$here/resources" && "$linux_cli" "${petrov[@]}" | od -c)" ] ||
  fail "the installed zirvelon-cli.exe prints another listing"

# Runs the uninstall entry's QuietUninstallString as written in the registry
# (run_registered_command.exe starts the whole line, as the system's tools
# do) and sets quiet_code to its exit code; fails when it returns before it has ended,
# which %TEMP% shows: it must hold nothing new then.
temp=$(unix_path "$("$wine" cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')")
[ -d "$temp" ] || fail "no %TEMP% folder in the prefix: \"$temp\""
quiet_uninstall() {
  local before_temp
  before_temp=$(cd "$temp" && find . | LC_ALL=C sort)
  quiet_code=0
  "$wine" "$build/bin/run_registered_command.exe" "${1:-$uninstall_key}" QuietUninstallString || quiet_code=$?
  [ "$(cd "$temp" && find . | LC_ALL=C sort)" = "$before_temp" ] ||
    fail "the quiet uninstall command left in %TEMP%: $(cd "$temp" && find . | LC_ALL=C sort | diff <(echo "$before_temp") - | grep '^>')"
}

# A folder with "%" in its name is refused: cmd.exe, which runs the quiet
# uninstall command, would read a variable in it.
refuse_percent_folder() {
  step "$package.exe /S /D=C:\\Apps\\100%"
  local code=0
  "$wine" "$build/$package.exe" /S '/D=C:\Apps\100%' || code=$?
  [ "$code" = 2 ] || fail "the installer into C:\\Apps\\100% ended with $code, not 2"
  [ ! -e "$(unix_path 'C:\Apps\100%')" ] || fail "the installer made C:\\Apps\\100%"
}
refuse_percent_folder

# --- installing again -----------------------------------------------------------

# Over the first installation, without /D=: the installer finds its folder,
# replaces the program (a damaged zirvelon.exe becomes the delivered one
# again), removes a file that the earlier installer recorded and this one
# does not ship, and keeps the user's shifr.dat, changed in one byte (its
# size the same), with the delivered one beside it.
install_again() {
  step "$package.exe $machine_switches over the installation in $installed_windows"
  printf '\xcd' | dd of="$installed/shifr.dat" bs=1 count=1 conv=notrunc status=none  # "Ваше" becomes "Наше"
  cp "$installed/shifr.dat" "$work/users-shifr.dat"
  cmp -s "$installed/shifr.dat" "$here/resources/shifr.dat" && fail "shifr.dat did not change"
  echo damaged >"$installed/zirvelon.exe"
  echo old >"$installed/styles/qwindowsstyle.dll"
  "$wine" reg add "$uninstall_key\\Files" /v 'styles\qwindowsstyle.dll' /d '' /f >/dev/null 2>&1 ||
    fail "cannot record styles\\qwindowsstyle.dll as installed"
  # shellcheck disable=SC2086 # the switches, a word each
  "$wine" "$build/$package.exe" $machine_switches || fail "the installer, run again, ended with $?"
  [ ! -e "$program_files/$name" ] || fail "the second installation went into $program_files/$name"
  "$wine" reg query "$uninstall_key" /v InstallLocation 2>/dev/null | tr -d '\r' | grep -qF "$installed_windows" ||
    fail "the uninstall entry no longer names $installed_windows"
  expect_installed shifr.dat.new
  diff -r -x uninstall.exe -x install.log -x shifr.dat -x shifr.dat.new "$folder" "$installed" >/dev/null ||
    fail "the files installed again differ from the program folder"
  cmp -s "$installed/shifr.dat" "$work/users-shifr.dat" || fail "the reinstall replaced the user's shifr.dat"
  cmp -s "$installed/shifr.dat.new" "$here/resources/shifr.dat" || fail "shifr.dat.new is not the delivered shifr.dat"
  iconv -f UTF-16 -t UTF-8 "$installed/install.log" | grep -qF "shifr.dat изменён и оставлен" ||
    fail "the install log does not say that shifr.dat was kept: $(iconv -f UTF-16 -t UTF-8 "$installed/install.log")"
}
install_again

# --- for the current user alone ------------------------------------------------

user_installed_windows=$("$wine" cmd /c echo '%LOCALAPPDATA%' 2>/dev/null | tr -d '\r')\\Programs\\$name
user_installed=$(unix_path "$user_installed_windows")
user_shortcut=$(unix_path "$("$wine" cmd /c echo '%APPDATA%' 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs")/$name.lnk
user_key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product_code"
# What the installation for all users is: its files, entry, App Paths and
# shortcut, which nothing done for the current user may change.
machine_state() {
  (cd "$installed" && find . -type f -printf '%p %s %T@\n' | LC_ALL=C sort)
  exported "$uninstall_key"
  exported "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\zirvelon-cli.exe"
  ls -l --time-style=full-iso "$shortcut"
}

# An installer as an earlier version's: the same but for its delivered
# texts, compressed faster.
make_earlier_installer() {
  mkdir -p "$work/earlier"
  cp "$here/resources/shifr.dat" "$work/earlier/shifr.dat"
  printf '\xcd' | dd of="$work/earlier/shifr.dat" bs=1 count=1 conv=notrunc status=none
  sed -e "s|^!define DELIVERED_TEXTS .*|!define DELIVERED_TEXTS \"$work/earlier/shifr.dat\"|" \
    -e "s|^OutFile .*|OutFile \"$work/earlier/setup.exe\"|" -e '/^ *!\(un\)\?\(inst\)\?finalize /d' \
    "$build/package/zirvelon.nsi" >"$work/earlier/zirvelon.nsi"
  makensis -V1 -INPUTCHARSET UTF8 "-XSetCompressor /FINAL zlib" "$work/earlier/zirvelon.nsi" >/dev/null ||
    fail "makensis did not make the earlier installer"
}

# With the user scope's switches, beside the installation for all users:
# the earlier installer installs for the current user alone, into
# %LOCALAPPDATA%\Programs, with its entry under HKCU and the shortcut in the
# user's Start menu; this version's, over it, replaces its shifr.dat, which
# the user never touched, and keeps one that the user changed.
install_for_the_current_user() {
  local machine
  machine=$(machine_state)
  make_earlier_installer
  step "an earlier installer $user_switches, beside the installation for all users"
  [ ! -e "$user_installed" ] || fail "$user_installed is there before the installation for the current user"
  # shellcheck disable=SC2086 # the switches, a word each
  "$wine" "$work/earlier/setup.exe" $user_switches || fail "the earlier installer for the current user ended with $?"
  diff -r -x uninstall.exe -x install.log -x shifr.dat "$folder" "$user_installed" >/dev/null ||
    fail "the files installed for the current user differ from the program folder"
  cmp -s "$user_installed/shifr.dat" "$work/earlier/shifr.dat" || fail "the earlier installer did not install its shifr.dat"
  check_entry "$user_key" "$user_installed_windows" "$work/earlier/shifr.dat"
  [ -f "$user_shortcut" ] || fail "no shortcut $user_shortcut in the user's Start menu"
  hex <"$user_shortcut" | grep -Eq "$(lnk_string "$user_installed_windows")" ||
    fail "the user's shortcut does not start the program in $user_installed_windows"
  [ "$(machine_state)" = "$machine" ] || fail "the installation for the current user changed the one for all users"

  step "$package.exe $user_switches over it: the untouched shifr.dat becomes this version's"
  # shellcheck disable=SC2086
  "$wine" "$build/$package.exe" $user_switches || fail "the installer for the current user ended with $?"
  cmp -s "$user_installed/shifr.dat" "$here/resources/shifr.dat" || fail "the upgrade kept the earlier, untouched shifr.dat"
  [ ! -e "$user_installed/shifr.dat.new" ] || fail "the upgrade of an untouched shifr.dat made shifr.dat.new"
  check_entry "$user_key" "$user_installed_windows"

  step "the earlier installer, and this one over a shifr.dat that the user changed"
  # shellcheck disable=SC2086
  "$wine" "$work/earlier/setup.exe" $user_switches || fail "the earlier installer, run again, ended with $?"
  cmp -s "$user_installed/shifr.dat" "$work/earlier/shifr.dat" || fail "the earlier installer kept this version's untouched shifr.dat"
  printf '\xcd' | dd of="$user_installed/shifr.dat" bs=1 seek=2 count=1 conv=notrunc status=none
  cp "$user_installed/shifr.dat" "$work/users-own-shifr.dat"
  # shellcheck disable=SC2086
  "$wine" "$build/$package.exe" $user_switches || fail "the installer over the changed shifr.dat ended with $?"
  cmp -s "$user_installed/shifr.dat" "$work/users-own-shifr.dat" || fail "the upgrade replaced the user's changed shifr.dat"
  cmp -s "$user_installed/shifr.dat.new" "$here/resources/shifr.dat" || fail "shifr.dat.new is not this version's shifr.dat"
  check_entry "$user_key" "$user_installed_windows"
  [ "$(machine_state)" = "$machine" ] || fail "the upgrades for the current user changed the installation for all users"
}
install_for_the_current_user

# Interactively over that installation: one page says what will happen
# (the version installed, for whom, the folder, an upgrade in place), with
# Cancel, which changes nothing; "Установить" installs, and the details say
# in Russian what was done.
upgrade_interactively() {
  step "$package.exe /CurrentUser, run interactively over the installation"
  local installer code=0 before
  before=$( (cd "$user_installed" && find . -type f -printf '%p %s %T@\n' | LC_ALL=C sort); exported "$user_key")
  "$wine" "$build/$package.exe" /CurrentUser &
  installer=$!
  wait_for 30 page_shows "на том же месте" || fail "no page tells of the upgrade:
$(cat "$work/page.txt")"
  for text in "Версия $version установлена для текущего пользователя в папке  $user_installed_windows" Отмена; do
    grep -qF -- "$text" "$work/page.txt" || fail "the upgrade page lacks \"$text\":
$(cat "$work/page.txt")"
  done
  expect_russian_page "the upgrade page"
  import -window root "$shots/installer-upgrade.png"
  installer_key Escape
  wait_for 10 page_shows "Вы действительно" || fail "Cancel asked nothing"
  installer_key Return
  wait "$installer" || code=$?
  [ "$code" = 1 ] || fail "the cancelled upgrade ended with $code, not 1"
  [ "$( (cd "$user_installed" && find . -type f -printf '%p %s %T@\n' | LC_ALL=C sort); exported "$user_key")" = "$before" ] ||
    fail "the cancelled upgrade changed the installation"

  # Untouched texts, so that no message interrupts the details.
  cp "$here/resources/shifr.dat" "$user_installed/shifr.dat"
  "$wine" "$build/$package.exe" /CurrentUser &
  installer=$!
  code=0
  wait_for 30 page_shows "на том же месте" || fail "no page tells of the upgrade, the second time"
  installer_key Return
  wait_for 60 page_shows "Установка успешно завершена" || fail "the upgrade did not end:
$(cat "$work/page.txt")"
  grep -qF "Извлечение: zirvelon.exe" "$work/page.txt" || fail "the details are not in Russian:
$(cat "$work/page.txt")"
  expect_russian_page "the details of the upgrade"
  import -window root "$shots/installer-details.png"
  installer_key Return
  wait_for 30 page_shows "ярлыком «$name»" || fail "no Finish page"
  expect_russian_page "the Finish page"
  installer_key Return
  wait "$installer" || code=$?
  [ "$code" = 0 ] || fail "the interactive upgrade ended with $code"
  [ ! -e "$user_installed/shifr.dat.new" ] || fail "the upgrade over untouched texts left shifr.dat.new"
}
upgrade_interactively

# While Zirvelon runs, the installer and the quiet uninstall command of the
# current user's installation give up as well, with exit code 2, and change
# nothing.
current_user_while_the_program_runs() {
  step "the installer $user_switches and the current user's quiet uninstall command while the program runs"
  local before code=0
  before=$( (cd "$user_installed" && find . -printf '%p %s %T@\n' | LC_ALL=C sort); exported "$user_key"; ls -l --time-style=full-iso "$user_shortcut")
  # shellcheck disable=SC2086
  "$wine" "$build/$package.exe" $user_switches || code=$?
  [ "$code" = 2 ] || fail "the installer $user_switches over the running program ended with $code, not 2"
  quiet_uninstall "$user_key"
  [ "$quiet_code" = 2 ] || fail "the current user's quiet uninstall beside the running program ended with $quiet_code, not 2"
  [ "$( (cd "$user_installed" && find . -printf '%p %s %T@\n' | LC_ALL=C sort); exported "$user_key"; ls -l --time-style=full-iso "$user_shortcut")" = "$before" ] ||
    fail "the current user's installation changed while the program ran"
}

# The current user's quiet uninstall removes that installation and leaves
# the one for all users as it is.
uninstall_for_the_current_user() {
  step "the quiet uninstall command of the installation for the current user"
  local machine
  machine=$(machine_state)
  quiet_uninstall "$user_key"
  [ "$quiet_code" = 0 ] || fail "the current user's quiet uninstall ended with $quiet_code, not 0"
  [ ! -e "$user_installed" ] || fail "after the current user's uninstall, $user_installed holds:
$(cd "$user_installed" && find .)"
  [ ! -e "$user_shortcut" ] || fail "the user's shortcut $user_shortcut is still there"
  ! "$wine" reg query "$user_key" >/dev/null 2>&1 || fail "$user_key is still there"
  ! "$wine" reg query "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\zirvelon-cli.exe" >/dev/null 2>&1 ||
    fail "the current user's App Paths are still there"
  [ "$(machine_state)" = "$machine" ] || fail "the current user's uninstall changed the installation for all users"
}
# A normal user may not write into the program's folder: texts of one's own
# go to %APPDATA%\Zirvelon, saved as Notepad saves a new file (UTF-8 without
# a mark). Both programs, started in the program's folder as the shortcut
# starts them, read that file; the window's report below shows its texts.
# The file goes again once the window has read it.
step "texts of one's own in %APPDATA%\\Zirvelon"
own=$(unix_path "$("$wine" cmd /c echo '%APPDATA%' 2>/dev/null | tr -d '\r')\\$name")
[ -n "$own" ] && [ ! -e "$own/shifr.dat" ] || fail "no %APPDATA% in the prefix, or $own/shifr.dat is there before the check"
mkdir -p "$own"
for n in 1 2 3 4 5 6 7 8 9; do printf 'Свой текст %s\r\n@\r\n' "$n"; done >"$own/shifr.dat"
own_out=$(cd "$installed" && "$wine" ./zirvelon-cli.exe "${petrov[@]}")
[ "$(grep -c '^ Свой текст [1-9]$' <<<"$own_out")" = 4 ] ||
  fail "the installed zirvelon-cli.exe does not read $own/shifr.dat: $own_out"

# --- the installed program's window -------------------------------------------

title="Zirvelon. ver 1.00 - Гадание по имени"
# Found by the title's ASCII start; the whole title is compared below.
main_window() { xdotool search --onlyvisible --name '^Zirvelon\. ver 1\.00 - ' 2>/dev/null | head -n 1; }
# Every visible window whose name is exactly the application title: the
# message box of a failure (such as the texts not found) is captioned so.
error_boxes() { xdotool search --onlyvisible --name '^Zirvelon$' 2>/dev/null || true; }

step "the program started through its Start-menu shortcut"
# Its clock on the 1st of January, for the birth dates typed below: Wine's
# programs take the environment that wine is started in.
source "$here/tests/ui/birth_date_typing.sh"
program_clock="ZIRVELON_CLOCK_START=${birth_date_today}T10:00:00"
env "$program_clock" "$wine" start "$(windows_path "$shortcut")" || fail "start of the shortcut ended with $?"
# Whether the program runs, this Wine prefix's own server says (winedbg lists
# the prefix's processes), not a search among the machine's processes: another
# Zirvelon may run there. (`start /wait` of a shortcut returns at once.)
program_runs() { "$wine" winedbg --command "info process" 2>/dev/null | tr -d '\r' | grep -qF "'zirvelon.exe'"; }
has_main_window() { [ -n "$(main_window)" ]; }
wait_for 30 has_main_window || {
  import -window root "$shots/no-main-window.png" 2>/dev/null || true
  fail "no window titled \"$title\" (screen in $shots/no-main-window.png)"
}
# A message box that would follow the window is watched for 5 seconds, which
# also give the window its first paint.
has_error_box() { [ -n "$(error_boxes)" ]; }
never_within 5 has_error_box || {
  import -window root "$shots/error-box.png"
  fail "a message box captioned \"Zirvelon\" opened within 5 seconds: the texts did not load (screen in $shots/error-box.png)"
}
program_runs || fail "the prefix's Wine server lists no zirvelon.exe while its window is open"
window=$(main_window)
[ "$(xprop -id "$window" _NET_WM_NAME)" = "_NET_WM_NAME(UTF8_STRING) = \"$title\"" ] ||
  fail "the window's title is $(xprop -id "$window" _NET_WM_NAME)"
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the window shows no 32 × 32 icon"
import -window "$window" -frame "$shots/main-window.png" 2>/dev/null || import -window root "$shots/main-window.png"
import -window root "$shots/screen.png"

step "the About dialog"
# A window's place on the screen, its menu bar included: xwininfo's (xdotool
# reports a reparented window one frame lower).
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
                           /Width:/ { w = $2 } /Height:/ { h = $2 } END { print "X=" x, "Y=" y, "WIDTH=" w, "HEIGHT=" h }'
}
eval "$(geometry "$window")"
main_x=$X main_y=$Y
xdotool mousemove $((main_x + 30)) $((main_y + 10)) click 1  # "О программе", at the menu bar's left
windows_now() { xdotool search --onlyvisible --name . 2>/dev/null | sort; }
has_dialog() { windows_now | grep -vxqF "$window"; }
wait_for 10 has_dialog || fail "the About dialog did not open"
sleep 1
import -window root "$shots/about-dialog.png"
# Its OK button, across the dialog's foot, closes it; the menu command
# "Выход " ends the program.
eval "$(geometry "$(windows_now | grep -vxF "$window" | head -n 1)")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 22)) click 1
wait_for 10 eval '! has_dialog' || fail "OK did not close the About dialog"

step "saving through the system's Save dialog"
# The first save of a program started from its shortcut, in its own folder,
# goes to the user's Documents folder, which a fresh prefix links to the
# Linux home folder: a folder of the prefix's own takes its place. Each name
# is typed into the dialog as it stands; the extension rule alone decides
# the file's name, and Windows drops a name's last dot ("dot." is "dot").
documents=$(unix_path 'C:\users\'"$(id -un)"'\Documents')
[ -n "$documents" ] || fail "no Documents folder in the prefix"
rm -f "$documents"
mkdir -p "$documents"
save_dialog() { xdotool search --onlyvisible --name '^Сохранить как$' 2>/dev/null | head -n 1; }
has_save_dialog() { [ -n "$(save_dialog)" ]; }
has_question() { [ -n "$(error_boxes)" ]; }
setxkbmap -display "$DISPLAY" ru
xdotool mousemove $((main_x + 67)) $((main_y + 35)) click 1  # FirstName
xdotool type --delay 50 'Иван'
xdotool mousemove $((main_x + 128)) $((main_y + 279)) click 1  # Result
sleep 1
setxkbmap -display "$DISPLAY" us
for typed in plain report.txt UP.HTML dot.; do
  xdotool mousemove $((main_x + 364)) $((main_y + 377)) click 1  # Save as
  wait_for 10 has_save_dialog || {
    import -window root "$shots/no-save-dialog.png"
    fail "Save as opened no dialog titled \"Сохранить как\" (screen in $shots/no-save-dialog.png)"
  }
  [ "$typed" != plain ] || import -window root "$shots/save-dialog.png"
  xdotool type --delay 50 "$typed"
  xdotool key Return
  wait_for 10 eval '! has_save_dialog' || fail "the Save dialog stayed open after $typed"
done
# The file is written once the dialog has closed.
saved() { (cd "$documents" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }
saved_all() { [ "$(saved)" = "$(printf '%s\n' UP.HTML dot plain.html report.txt)" ]; }
wait_for 10 saved_all || fail "Documents holds, after saving:
$(saved)"
for file in UP.HTML dot plain.html report.txt; do
  head -c 56 "$documents/$file" | grep -qx '<html> <head><meta charset="windows-1251"> </head><body>' || fail "$file is no report"
done
iconv -f CP1251 -t UTF-8 "$documents/plain.html" | grep -q 'Свой текст [1-9]' ||
  fail "the window did not read the texts of one's own in $own"
rm "$own/shifr.dat"
[ "$(cd "$installed" && find . -type f | wc -l)" = "$(printf '%s\n' "$files" install.log uninstall.exe shifr.dat.new | wc -l)" ] ||
  fail "saving wrote into the program's folder"
# The same name again: the question, and "Нет" (Escape) opens the dialog
# again, which Escape then cancels; the earlier report stays.
cp "$documents/plain.html" "$work/plain.html"
xdotool mousemove $((main_x + 364)) $((main_y + 377)) click 1
wait_for 10 has_save_dialog || fail "the second Save dialog did not open"
xdotool type --delay 50 plain
xdotool key Return
wait_for 10 has_question || fail "no question before replacing plain.html"
import -window root "$shots/overwrite-question.png"
xdotool key Escape
wait_for 10 has_save_dialog || fail "\"Нет\" did not open the Save dialog again"
xdotool key Escape
wait_for 10 eval '! has_save_dialog && ! has_question' || fail "the Save dialog did not close on Escape"
cmp -s "$documents/plain.html" "$work/plain.html" || fail "plain.html changed after \"Нет\""

# A file error in the real window: a report saved over a read-only file
# (Wine gives a file without write permission the read-only attribute). The
# box's text is the file error's message, and beneath it one Russian line
# names the file and says what to do; Ctrl+C puts a Qt message box's
# caption, texts and buttons on the clipboard, which is read through X.
file_error_box_names_the_file() {
  step "a file error's box: the message and, beneath it, the file and what to do"
  local locked=$documents/locked.html shown copied line
  shown='C:\users\'"$(id -un)"'\Documents\locked.html'
  line="Нет прав на запись в \"$shown\". Сохраните отчёт под другим именем или в другую папку."
  printf 'earlier' >"$locked"
  chmod 444 "$locked"
  xdotool mousemove $((main_x + 364)) $((main_y + 377)) click 1  # Save as
  wait_for 10 has_save_dialog || fail "Save as opened no dialog for locked.html"
  xdotool type --delay 50 locked.html
  xdotool key Return
  wait_for 10 has_question || fail "no question before replacing locked.html"
  xdotool key Tab space  # "Да": the focus goes from "Нет", the default, to it
  wait_for 10 eval '[ -n "$(error_boxes)" ] && ! has_save_dialog' || fail "no error box after saving over locked.html"
  sleep 0.5  # the box's first paint, for the screenshot
  import -window root "$shots/file-error-box.png"
  printf '' | xclip -selection clipboard
  copy_box() {
    xdotool key ctrl+c
    copied=$(xclip -selection clipboard -o 2>/dev/null | tr -d '\r')
    [[ $copied == *"File access denied."* ]]
  }
  wait_for 10 copy_box || fail "the error box's text was not copied: $copied (screen in $shots/file-error-box.png)"
  grep -qxF "File access denied." <<<"$copied" || fail "the box's text is not \"File access denied.\": $copied"
  grep -qxF "$line" <<<"$copied" || fail "beneath the message the box does not say: $line
it holds:
$copied"
  xdotool key Return
  wait_for 10 eval '[ -z "$(error_boxes)" ]' || fail "the error box stayed open after OK"
  [ "$(cat "$locked")" = earlier ] || fail "locked.html changed"
  chmod 644 "$locked"
  rm "$locked"
}
file_error_box_names_the_file
# The main window active again for the menu below, its menu bar out of the
# keyboard mode that a lone Alt of the typing may have put it in.
sleep 1
xdotool key Escape
sleep 0.5

step "birth dates typed key by key into the installed program in ru_RU.UTF-8"
type_birth_dates "$window" d.m.y '%02d.%02d.%d'

step "the installer /S and the registered quiet uninstall command while the program runs"
program_runs || fail "the program started through its shortcut does not run"
installed_state() {
  (cd "$installed" && find . | LC_ALL=C sort)
  "$wine" reg query "$uninstall_key" 2>/dev/null | tr -d '\r'
  ls -l "$shortcut"
}
before=$(installed_state)
touch "$work/before-setup"
sleep 1  # so that a change of any file would leave a newer change time
code=0
"$wine" "$build/$package.exe" /S || code=$?
[ "$code" = 2 ] || fail "the installer over the running program ended with $code, not 2"
quiet_uninstall
[ "$quiet_code" = 2 ] || fail "the quiet uninstall command beside the running program ended with $quiet_code, not 2"
[ "$(installed_state)" = "$before" ] || fail "the installed files, entry or shortcut changed: $(installed_state)"
changed=$(find "$installed" "$shortcut" -cnewer "$work/before-setup")
[ -z "$changed" ] || fail "files changed while the program ran: $changed"
program_runs || fail "the program no longer runs"
current_user_while_the_program_runs

xdotool mousemove $((main_x + 105)) $((main_y + 10)) click 1
wait_for 15 eval '! has_main_window && ! program_runs' || fail "the program did not end on its menu command"
uninstall_for_the_current_user

# Once more in American English, whose short date puts the month first; only
# now, since a program started in another locale rewrites the prefix's
# regional settings for those already running.
step "birth dates typed into the installed program in en_US.UTF-8"
(cd "$installed" && env LC_ALL=en_US.UTF-8 "$program_clock" "$wine" ./zirvelon.exe >/dev/null 2>&1 &)
wait_for 30 has_main_window || fail "the program started in en_US.UTF-8 opened no window"
sleep 1
window=$(main_window)
type_birth_dates "$window" m/d/y '%d/%d/%d'
eval "$(geometry "$window")"
xdotool mousemove $((X + 105)) $((Y + 10)) click 1
wait_for 15 eval '! has_main_window && ! program_runs' || fail "the program in en_US.UTF-8 did not end on its menu command"
step "the window at 192 dots per inch: twice the size, the eye drawn at 2x on Result"
# The screen's scale as Windows' display settings set it, read by each
# program as it starts.
desktop_key='HKCU\Control Panel\Desktop'
"$wine" reg add "$desktop_key" /v LogPixels /t REG_DWORD /d 192 /f >/dev/null || fail "could not set LogPixels"
"$wine" start "$(windows_path "$shortcut")" || fail "start of the shortcut ended with $?"
wait_for 30 has_main_window || fail "no window at 192 dots per inch"
sleep 2
window=$(main_window)
eval "$(geometry "$window")"
[ "$WIDTH" = $((2 * 561)) ] || fail "the window at 192 dots per inch is $WIDTH pixels wide, not twice 561"
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "the window shows no 64 × 64 icon at 192 dots per inch"
# Enabled by a letter in FirstName, so that the picture shows its own
# colours; the mouse then leaves the window, so that the button is flat.
setxkbmap -display "$DISPLAY" ru
xdotool mousemove $((X + 2 * 67)) $((Y + 2 * 35)) click 1
xdotool type --delay 50 'И'
setxkbmap -display "$DISPLAY" us
xdotool mousemove 0 0
sleep 1
# The whole screen: a window this size may reach past the screen's edge.
import -window root "$shots/main-window-192dpi.png"
place=$(python3 "$here/tests/windows/find_picture.py" "$shots/main-window-192dpi.png" \
  "$here/resources/pictures/eye@2x.png") ||
  fail "the Result button does not show eye@2x.png pixel for pixel (screen in $shots/main-window-192dpi.png)"
step "  eye@2x.png at $place on the screen"
xdotool mousemove $((X + 2 * 105)) $((Y + 2 * 10)) click 1
wait_for 15 eval '! has_main_window && ! program_runs' || fail "the program at 192 dots per inch did not end"
"$wine" reg delete "$desktop_key" /v LogPixels /f >/dev/null || fail "could not remove LogPixels"
step "screenshots in $shots"

# --- the uninstaller ----------------------------------------------------------

# Once the program has ended: while another program holds one of its files,
# the quiet command removes the rest and ends with 2, keeping the held file,
# the uninstaller, the entry and the shortcut, so that it can run again.
uninstall_while_a_file_is_held() {
  step "the registered quiet uninstall command while another program holds a file"
  local held=licenses/Zirvelon.txt
  mkfifo "$work/hold"
  "$wine" "$build/bin/hold_file.exe" "$(windows_path "$installed/$held")" <"$work/hold" >"$work/hold.out" &
  local holder=$!
  exec 8>"$work/hold"
  wait_for 10 grep -q "^held" "$work/hold.out" || fail "hold_file.exe did not take $held"
  quiet_uninstall
  exec 8>&-
  wait "$holder" || fail "hold_file.exe ended with $?"
  [ "$quiet_code" = 2 ] || fail "the quiet uninstall command beside a held file ended with $quiet_code, not 2"
  local left
  left=$(cd "$installed" && find . -type f | LC_ALL=C sort)
  [ "$left" = "$(printf '%s\n' ./$held ./shifr.dat ./uninstall.exe)" ] || fail "after the uninstall beside $held, $installed holds:
$left"
  [ -f "$shortcut" ] || fail "the uninstall beside a held file removed the shortcut"
  "$wine" reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstall beside a held file removed $uninstall_key"
}
# The other way round: the uninstall for all users leaves an installation
# for the current user alone, which is installed again for it.
user_state() {
  (cd "$user_installed" && find . -printf '%p %s %T@\n' | LC_ALL=C sort)
  exported "$user_key"
  exported "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\zirvelon-cli.exe"
  ls -l --time-style=full-iso "$user_shortcut"
}
step "$package.exe $user_switches again, before the uninstall for all users"
# shellcheck disable=SC2086
"$wine" "$build/$package.exe" $user_switches || fail "the installer for the current user, run again, ended with $?"
users_installation=$(user_state)

uninstall_while_a_file_is_held

# Run again, the quiet command removes, before it returns, everything of the
# program but the user's changed shifr.dat and a file in translations\ that
# the installer did not put there, each with its folder; the user's folder
# in %APPDATA% stays as well.
uninstall_quietly() {
  step "the registered quiet uninstall command, run again"
  mkdir -p "$installed/translations"
  echo mine >"$installed/translations/zirvelon-cli_uk.qm"
  local appdata
  appdata=$(unix_path "$("$wine" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')")/$name
  mkdir -p "$appdata"
  cp "$work/users-shifr.dat" "$appdata/shifr.dat"
  quiet_uninstall
  [ "$quiet_code" = 0 ] || fail "the quiet uninstall command ended with $quiet_code, not 0"
  local left
  left=$(cd "$installed" && find . | LC_ALL=C sort)
  [ "$left" = "$(printf '%s\n' . ./shifr.dat ./translations ./translations/zirvelon-cli_uk.qm)" ] ||
    fail "after the uninstall, $installed holds:
$left"
  cmp -s "$installed/shifr.dat" "$work/users-shifr.dat" || fail "the uninstall changed the user's shifr.dat"
  [ ! -e "$shortcut" ] || fail "the shortcut $shortcut is still there"
  ! "$wine" reg query "$uninstall_key" >/dev/null 2>&1 || fail "$uninstall_key is still there"
  [ -d "$program_files" ] || fail "the uninstaller removed $program_files"
  cmp -s "$appdata/shifr.dat" "$work/users-shifr.dat" || fail "the uninstall touched $appdata"
  rm -rf "$appdata"
}
uninstall_quietly

step "the current user's installation after the uninstall for all users"
[ "$(user_state)" = "$users_installation" ] || fail "the uninstall for all users changed the current user's installation"
quiet_uninstall "$user_key"
[ "$quiet_code" = 0 ] && [ ! -e "$user_installed" ] || fail "the current user's quiet uninstall ended with $quiet_code, leaving $user_installed"

step "all checks passed"
