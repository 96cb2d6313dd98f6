#!/usr/bin/env bash
# Checks the signed Windows build, with a certificate of its own: makes a
# throwaway test CA, a code-signing certificate from it in a PKCS#12 file
# with a random password, and a time-stamp server on the loopback interface
# (tests/windows/time_stamp_server.py, its certificate from the same CA);
# makes the packages again with them (target windows_packages, the programs
# already built), and checks with osslsigncode against that CA:
#
#   - zirvelon.exe and zirvelon-cli.exe of the program folder and of the zip,
#     and the installer: signed with SHA-256, the product's name and web
#     address, time-stamped; a changed byte, or another CA, fails;
#   - the signed files the same as the build's own apart from their
#     signatures, as scripts/compare-unsigned.py sees them;
#   - uninstall.exe as the installer writes it, installed silently under Wine;
#   - signing that fails (no password file, a wrong password, no such
#     certificate, no time-stamp server, and each of osslsigncode's calls
#     failing in turn): the build fails, leaving no installer and no zip;
#   - the password: on no command line of osslsigncode (it reads it from its
#     file), in no output of the build, and in no file of the build folder
#     or the installation, neither as bytes nor in UTF-16.
#
# The build's own packages are put aside first and back at the end, so the
# build folder holds what it held before.
#
#   tests/windows/check_signing.sh BUILD-WINDOWS
#
# Runs in the Wine prefix $WINEPREFIX, on the display $DISPLAY, as
# scripts/windows.sh sets them up. Fails at the first check that does not
# hold, saying which.
set -euo pipefail

build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/../.." && pwd)
: "${WINEPREFIX:?the Wine prefix to use}" "${DISPLAY:?an X display}"
export WINEDEBUG=-all LC_ALL=ru_RU.UTF-8
wine=/usr/lib/wine/wine64
name=$(sed -n 's/^!define PRODUCT "\(.*\)"$/\1/p' "$build/package/zirvelon.nsi")
version=$(sed -n 's/^!define VERSION "\(.*\)"$/\1/p' "$build/package/zirvelon.nsi")
address=$(sed -n 's/^CMAKE_PROJECT_HOMEPAGE_URL:[A-Z]*=//p' "$build/CMakeCache.txt")
package=$name-$version-win64
folder=$build/package/$name

step() { printf 'check_signing: %s\n' "$*"; }
fail() {
  printf 'check_signing: FAILED: %s\n' "$*" >&2
  exit 1
}
[ -n "$name" ] && [ -n "$version" ] && [ -n "$address" ] || fail "no product name, version or address in $build"
for file in "$build/$package.exe" "$build/$package.zip" "$folder/zirvelon.exe"; do
  [ -f "$file" ] || fail "no $file: make the packages first (target windows_packages)"
done

work=$(mktemp -d)
kept=$work/kept
server_pid=""
# The build's own packages back in place, the test's signed ones gone.
finish() {
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  if [ -d "$kept" ]; then
    rm -rf "$build/$package.exe" "$build/$package.zip" "$folder"
    mv "$kept/$package.exe" "$kept/$package.zip" "$build/"
    mv "$kept/$name" "$folder"
  fi
  rm -rf "$work"
}
trap finish EXIT

# --- the certificates, the password, the time-stamp server --------------------

step "a test CA, a code-signing and a time-stamp certificate"
(
  cd "$work"
  umask 077
  # Random, so that any copy of it found below can only have come from here.
  printf 'zirvelon-test-%s\n' "$(openssl rand -hex 16)" >password
  authority() { # NAME: a self-signed CA in NAME.pem, its key in NAME.key
    openssl req -x509 -newkey rsa:2048 -noenc -keyout "$1.key" -out "$1.pem" -days 2 -subj "/CN=$name test CA $1" \
      -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
  }
  issued() { # NAME USAGE: NAME.pem and NAME.key, issued by the CA for the extended key usage
    openssl req -newkey rsa:2048 -noenc -keyout "$1.key" -out "$1.csr" -subj "/CN=$name test $1" 2>/dev/null
    printf 'basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=critical,%s\n' \
      "$2" >"$1.ext"
    openssl x509 -req -in "$1.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile "$1.ext" \
      -out "$1.pem" 2>/dev/null
  }
  authority ca
  authority other
  issued signer codeSigning
  issued tsa timeStamping
  openssl pkcs12 -export -inkey signer.key -in signer.pem -certfile ca.pem -passout file:password -out signer.p12
  echo 01 >tsa.serial
  cat >tsa.cnf <<EOF
[ tsa ]
default_tsa = test_tsa
[ test_tsa ]
serial = $work/tsa.serial
crypto_device = builtin
signer_cert = $work/tsa.pem
certs = $work/ca.pem
signer_key = $work/tsa.key
signer_digest = sha256
default_policy = 1.3.6.1.4.1.4146.2.3
digests = sha1, sha256, sha384, sha512
accuracy = secs:1
ordering = no
tsa_name = no
ess_cert_id_chain = no
ess_cert_id_alg = sha256
EOF
) || fail "openssl could not make the test certificates"
password=$(head -n 1 "$work/password")

python3 "$here/tests/windows/time_stamp_server.py" "$work/tsa.cnf" "$work/tsa.port" 2>"$work/tsa.log" &
server_pid=$!
for _ in $(seq 100); do [ -s "$work/tsa.port" ] && break; sleep 0.1; done
[ -s "$work/tsa.port" ] || fail "the time-stamp server did not start: $(cat "$work/tsa.log")"

# --- the signed build ---------------------------------------------------------

# Every command line that osslsigncode gets, as ps would show it; with
# SIGN_FAILS=N, its N-th signing fails.
mkdir "$work/tools"
cat >"$work/tools/osslsigncode" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$work/osslsigncode.commands"
if [ "\$1" = sign ] && [ "\$(grep -c '^sign ' "$work/osslsigncode.commands")" = "\${SIGN_FAILS:-0}" ]; then
  echo "osslsigncode: this signing fails, as the test asks" >&2
  exit 1
fi
exec $(command -v osslsigncode) "\$@"
EOF
chmod +x "$work/tools/osslsigncode"
timestamp_url=http://127.0.0.1:$(cat "$work/tsa.port")/
# Makes the packages with the test's certificate, its password and its
# time-stamp server, and the environment changed as the arguments say (env).
packages() {
  rm -f "$work/osslsigncode.commands"
  env PATH="$work/tools:$PATH" ZIRVELON_SIGN_PKCS12="$work/signer.p12" ZIRVELON_SIGN_PASSWORD_FILE="$work/password" \
    ZIRVELON_SIGN_TIMESTAMP_URL="$timestamp_url" env "$@" cmake --build "$build" --target windows_packages \
    </dev/null >"$work/build.log" 2>&1
}
mkdir "$kept"
mv "$build/$package.exe" "$build/$package.zip" "$folder" "$kept/"

# Each way that signing fails, osslsigncode's calls failing in turn among
# them: the build fails, and leaves no installer and no zip, signed or not.
step "signing that fails fails the build"
printf 'not-the-password\n' >"$work/wrong-password"
closed_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# Each case: what fails | how the environment changes | what the build says.
while IFS='|' read -r what change said; do
  read -ra change <<<"$change"
  ! packages "${change[@]}" || fail "$what: the build did not fail"
  # (CMake wraps its messages: the lines joined)
  tr -s ' \n' ' ' <"$work/build.log" | grep -qF -- "$said" || fail "$what: the build does not say \"$said\": $(tail -n 20 "$work/build.log")"
  for file in "$package.exe" "$package.zip"; do
    [ ! -e "$build/$file" ] || fail "$what: the failed build left $file"
  done
  step "  $what: failed, no installer, no zip"
done <<EOF
no password file|-u ZIRVELON_SIGN_PASSWORD_FILE|ZIRVELON_SIGN_PASSWORD_FILE names the file holding its password
a wrong password|ZIRVELON_SIGN_PASSWORD_FILE=$work/wrong-password|Signing $folder/zirvelon.exe failed
no such certificate|ZIRVELON_SIGN_PKCS12=$work/none.p12|ZIRVELON_SIGN_PKCS12: no file $work/none.p12
a password file but no certificate|-u ZIRVELON_SIGN_PKCS12|but no certificate
no time-stamp server|ZIRVELON_SIGN_TIMESTAMP_URL=http://127.0.0.1:$closed_port/|Signing $folder/zirvelon.exe failed
signing zirvelon.exe|SIGN_FAILS=1|Signing $folder/zirvelon.exe failed
signing zirvelon-cli.exe|SIGN_FAILS=2|Signing $folder/zirvelon-cli.exe failed
signing the uninstaller|SIGN_FAILS=3|UninstFinalize command returned
signing the installer|SIGN_FAILS=4|Signing $build/$package.exe failed
EOF

step "the packages made again, signed"
packages || fail "the signed build failed: $(tail -n 30 "$work/build.log")"
[ "$(grep -c '^sign ' "$work/osslsigncode.commands")" = 4 ] ||
  fail "osslsigncode signed $(grep -c '^sign ' "$work/osslsigncode.commands") files, not 4 (2 programs, the uninstaller, the installer)"
while read -r command; do
  grep -q -- " -readpass $work/password " <<<" $command " || fail "osslsigncode not told to read the password: $command"
done <"$work/osslsigncode.commands"

# Verifies the signature of $1 against the test CA, its time stamp too.
verify() {
  local report
  report=$(osslsigncode verify -CAfile "$work/ca.pem" -TSA-CAfile "$work/ca.pem" -in "$1" 2>&1) ||
    fail "$2: the signature does not verify against the test CA: $(tail -n 20 <<<"$report")"
  for line in "Message digest algorithm  : SHA256" "Text description: $name" "URL description: $address" \
    "Subject: /CN=$name test signer" "Subject: /CN=$name test tsa" "Signature verification: ok"; do
    grep -qF -- "$line" <<<"$report" || fail "$2: the signature lacks \"$line\": $report"
  done
  step "  signed, verified: $2"
}
# A changed byte, and a CA that did not issue the certificate, must fail.
refused() {
  local middle byte
  middle=$(($(stat -c %s "$1") / 2))
  byte=$(od -An -tu1 -j "$middle" -N 1 "$1" | tr -d ' ')
  cp "$1" "$work/changed.exe"
  printf "\\$(printf %03o $((byte ^ 1)))" | dd of="$work/changed.exe" bs=1 seek="$middle" conv=notrunc status=none
  ! cmp -s "$1" "$work/changed.exe" || fail "no byte changed in the copy of $2"
  ! osslsigncode verify -CAfile "$work/ca.pem" -TSA-CAfile "$work/ca.pem" -in "$work/changed.exe" >/dev/null 2>&1 ||
    fail "$2 verifies with a changed byte"
  ! osslsigncode verify -CAfile "$work/other.pem" -TSA-CAfile "$work/ca.pem" -in "$1" >/dev/null 2>&1 ||
    fail "$2 verifies against a CA that did not issue its certificate"
}

step "signatures of the programs, the zip's programs and the installer"
verify "$folder/zirvelon.exe" zirvelon.exe
refused "$folder/zirvelon.exe" zirvelon.exe
verify "$folder/zirvelon-cli.exe" zirvelon-cli.exe
mkdir "$work/zip"
unzip -q "$build/$package.zip" -d "$work/zip"
for exe in zirvelon.exe zirvelon-cli.exe; do
  cmp -s "$work/zip/$name/$exe" "$folder/$exe" || fail "$package.zip holds another $exe than the signed one"
done
verify "$build/$package.exe" "$package.exe"
refused "$build/$package.exe" "$package.exe"
python3 "$here/tests/windows/check_manifest.py" "$folder/zirvelon.exe" "$folder/zirvelon-cli.exe" >/dev/null ||
  fail "the signed programs' manifest"

# What scripts/reproduce.sh compares a signed release by: the same as the
# build's own packages apart from the signatures, and no such thing for two
# different programs.
step "the signed files the same as the unsigned ones apart from their signatures"
for file in "$package.exe" "$package.zip" "$name/zirvelon.exe" "$name/zirvelon-cli.exe"; do
  signed_file=$build/$file
  [[ $file != "$name"/* ]] || signed_file=$build/package/$file
  same=$(python3 "$here/scripts/compare-unsigned.py" "$signed_file" "$kept/$file") || fail "$file: $same"
  step "  $file: $same"
done
! python3 "$here/scripts/compare-unsigned.py" "$folder/zirvelon.exe" "$kept/$name/zirvelon-cli.exe" >/dev/null ||
  fail "compare-unsigned.py finds zirvelon.exe the same as zirvelon-cli.exe"

# --- uninstall.exe, as the installer writes it --------------------------------

installed_windows='C:\Signed\'"$name"
installed=$("$wine" winepath -u "$installed_windows" 2>/dev/null | tr -d '\r')
step "$package.exe /S /D=$installed_windows"
"$wine" "$build/$package.exe" /S "/D=$installed_windows" || fail "the signed installer ended with $?"
[ -f "$installed/uninstall.exe" ] || fail "no uninstall.exe in $installed"
verify "$installed/uninstall.exe" uninstall.exe
for exe in zirvelon.exe zirvelon-cli.exe; do
  cmp -s "$installed/$exe" "$folder/$exe" || fail "the installed $exe is not the signed one"
done

# --- the password -------------------------------------------------------------

step "the password in no output, command line or file"
utf16=$(printf '%s' "$password" | sed 's/./&\\x00/g')
for place in "$work/build.log" "$work/osslsigncode.commands" "$build" "$installed"; do
  found=$(grep -rlaF -- "$password" "$place" || true)
  found+=$(LC_ALL=C grep -rlaP -- "$utf16" "$place" || true)
  [ -z "$found" ] || fail "the password is in $found"
done
# The check itself finds it where it is.
grep -qaF -- "$password" "$work/password" || fail "the password check finds nothing"

step "uninstalled again"
"$wine" "$installed/uninstall.exe" /S "_?=$installed_windows" || fail "the uninstaller ended with $?"
rm -f "$installed/uninstall.exe"
rmdir "$installed" "$(dirname "$installed")" 2>/dev/null || true
step "all checks passed"
