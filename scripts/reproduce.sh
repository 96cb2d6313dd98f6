#!/usr/bin/env bash
# Checks that the release files rebuild bit for bit: builds them a second
# time (scripts/release.sh) from a clean clone of this checkout's commit, in
# a folder of another name and under another umask, and compares the bytes
# with those of the first build, in build/ and build-windows/:
#
#   zirvelon_<version>_amd64.deb, Zirvelon-<version>-win64.exe and .zip,
#   zirvelon.exe and zirvelon-cli.exe of the program folder
#
# Uncommitted changes of the working tree go into the clone too, so that it
# holds the source of the first build. Where files differ, diffoscope says
# how (its reports in build-reproduce/diffoscope/) and the script fails.
#
# A signed first build (ZIRVELON_SIGN_PKCS12, scripts/windows.sh) is
# compared with a second one made without the certificate: its Windows
# files must be the same apart from their signatures, the programs in the
# installer and in the zip included (scripts/compare-unsigned.py).
#
#   scripts/package.sh && scripts/windows.sh && scripts/reproduce.sh
#
# scripts/test.sh runs it last. The second build reuses Qt for Windows from
# its cache (scripts/windows-qt.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$here/build-reproduce
second=$work/zirvelon-second-clone
say() { printf 'reproduce: %s\n' "$*"; }
started=$SECONDS

"$here/scripts/install-packages.sh" git diffoscope python3 p7zip-full

first=(build/*.deb build-windows/*-win64.exe build-windows/*-win64.zip
       build-windows/package/*/zirvelon.exe build-windows/package/*/zirvelon-cli.exe)
cd "$here"
for file in "${first[@]}"; do
  [ -f "$file" ] || { say "no $file: make the first build with scripts/package.sh and scripts/windows.sh"; exit 1; }
done

commit=$(git rev-parse HEAD)
rm -rf "$work"
mkdir -p "$work"
git clone --quiet --no-checkout "$here" "$second"
git -C "$second" checkout --quiet --detach "$commit"
if [ -n "$(git status --porcelain)" ]; then
  say "the working tree differs from $commit: its changes go into the clone too"
  git diff --binary HEAD >"$work/changes.patch"
  [ ! -s "$work/changes.patch" ] || git -C "$second" apply --binary "$work/changes.patch"
  git ls-files -z --others --exclude-standard | tar --null -T - -cf - | tar -C "$second" -xf -
fi

case $(umask) in
  0002|002) other_umask=0022 ;;
  *) other_umask=0002 ;;
esac
say "second build of $commit in $second, umask $other_umask"
(umask "$other_umask" && env -u ZIRVELON_SIGN_PKCS12 -u ZIRVELON_SIGN_PASSWORD_FILE -u ZIRVELON_SIGN_TIMESTAMP_URL \
  "$second/scripts/release.sh") >"$work/release.log" 2>&1 || {
  tail -n 40 "$work/release.log"
  say "the second build failed (whole output in $work/release.log)"
  exit 1
}

different=()
signed=0
for file in "${first[@]}"; do
  case $file in
    build/*) again=$second/build-release/${file#build/} ;;
    build-windows/*) again=$second/build-release-windows/${file#build-windows/} ;;
  esac
  if cmp -s "$file" "$again"; then
    say "same bytes: $file $(sha256sum <"$file" | cut -c1-16)"
  elif [[ $file == build-windows/* ]] && unsigned=$("$here/scripts/compare-unsigned.py" "$file" "$again"); then
    say "signed, $unsigned: $file"
    signed=$((signed + 1))
  else
    say "DIFFERENT: $file and $again"
    different+=("$file=$again")
  fi
done

if [ ${#different[@]} -gt 0 ]; then
  mkdir -p "$work/diffoscope"
  for pair in "${different[@]}"; do
    report=$work/diffoscope/$(basename "${pair%%=*}").txt
    diffoscope --timeout 300 --max-report-size 2000000 --text "$report" "${pair%%=*}" "${pair#*=}" >/dev/null 2>&1 || true
    say "diffoscope ${pair%%=*} ${pair#*=} (whole report in $report):"
    head -n 60 "$report"
  done
  say "FAILED: ${#different[@]} of ${#first[@]} files differ between two builds of $commit"
  exit 1
fi
if [ "$signed" -gt 0 ]; then
  say "all ${#first[@]} files the same in both builds, $signed of them apart from their signatures ($((SECONDS - started)) s)"
else
  say "all ${#first[@]} files the same in both builds ($((SECONDS - started)) s)"
fi
