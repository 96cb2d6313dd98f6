#!/usr/bin/env bash
# The set-up scripts, run with stand-ins for the package tools first on PATH
# (dpkg-query, apt-get and sudo, which record what they are asked and change
# nothing), so that the machine's packages are never touched:
#
#   setup_check.sh waits      scripts/setup.sh while another process holds
#                             apt's lock for a few seconds (a lock file of a
#                             folder of this test's own, ZIRVELON_APT_ROOT):
#                             it says what it waits for, waits, then installs;
#                             with a shorter limit it gives up, installing
#                             nothing
#   setup_check.sh run-list   on a machine without any of the packages, the
#                             run command (scripts/setup.sh --run, as
#                             scripts/run.sh calls it) installs none of the
#                             test-only packages, which the test command does
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zirvelon-setup.XXXXXX")
holder=""
finish() {
  [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
fail() {
  echo "FAIL: $*" >&2
  [ ! -f "$work/out" ] || sed 's/^/  | /' "$work/out" >&2
  exit 1
}

# The stand-ins: dpkg-query reports the packages named in $work/missing as
# not installed (every package where the file holds "*"), apt-get writes its
# arguments to $work/apt-get.log, with "lock free" when no holder runs.
mkdir -p "$work/bin"
cat >"$work/bin/dpkg-query" <<'STANDIN'
#!/usr/bin/env bash
package=${*: -1}
if grep -qxF -e "$package" -e '*' "$ZIRVELON_TEST_WORK/missing"; then exit 1; fi
printf 'install ok installed'
STANDIN
cat >"$work/bin/apt-get" <<'STANDIN'
#!/usr/bin/env bash
state="lock free"
[ -z "${ZIRVELON_TEST_HOLDER:-}" ] || ! kill -0 "$ZIRVELON_TEST_HOLDER" 2>/dev/null || state="lock held"
echo "$state: $*" >>"$ZIRVELON_TEST_WORK/apt-get.log"
STANDIN
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH" ZIRVELON_TEST_WORK=$work
touch "$work/apt-get.log"

case ${1:-} in
  waits)
    echo lintian >"$work/missing"
    root=$work/root
    mkdir -p "$root/var/lib/dpkg" "$root/var/lib/apt/lists" "$root/var/cache/apt/archives"
    touch "$root/var/lib/dpkg/lock-frontend" "$root/var/lib/dpkg/lock" "$root/var/lib/apt/lists/lock" \
      "$root/var/cache/apt/archives/lock"
    lock=$root/var/lib/dpkg/lock-frontend
    hold() {
      flock "$lock" sleep "$1" &
      holder=$!
      # Until the kernel lists the lock.
      local inode
      inode=$(stat -c %i "$lock")
      for _ in $(seq 50); do
        awk -v inode="$inode" '{ n = split($6, id, ":"); if (id[n] == inode) found = 1 } END { exit !found }' \
          /proc/locks && return 0
        sleep 0.1
      done
      fail "the test's own lock was never taken"
    }

    hold 4
    export ZIRVELON_TEST_HOLDER=$holder
    start=$SECONDS
    ZIRVELON_APT_ROOT=$root ZIRVELON_APT_WAIT=60 "$here/scripts/setup.sh" >"$work/out" 2>&1 ||
      fail "setup.sh failed while waiting for the lock"
    waited=$((SECONDS - start))
    grep -qxF "Waiting for another package manager to finish (up to 60 s): $lock is held by process $holder (flock)" \
      "$work/out" || fail "no line saying what setup.sh waits for"
    [ "$(grep -c '^Waiting' "$work/out")" -eq 1 ] || fail "the waiting line more than once"
    [ "$waited" -ge 2 ] || fail "setup.sh went on after $waited s, before the lock was free"
    grep -q '^lock free: -o DPkg::Lock::Timeout=60 update' "$work/apt-get.log" || fail "no apt-get update after the wait"
    grep -q '^lock free: -o DPkg::Lock::Timeout=60 install .* lintian$' "$work/apt-get.log" ||
      fail "no apt-get install of the missing package after the wait"
    ! grep -q '^lock held' "$work/apt-get.log" || fail "apt-get ran while the lock was held"
    wait "$holder" 2>/dev/null || true

    : >"$work/apt-get.log"
    hold 10
    export ZIRVELON_TEST_HOLDER=$holder
    if ZIRVELON_APT_ROOT=$root ZIRVELON_APT_WAIT=2 "$here/scripts/setup.sh" >"$work/out" 2>&1; then
      fail "setup.sh succeeded while the lock stayed held past its limit"
    fi
    grep -qF "The package manager still holds its lock after 2 s: $lock is held by process $holder (flock)" \
      "$work/out" || fail "no message that the limit has passed"
    [ ! -s "$work/apt-get.log" ] || fail "apt-get ran although the lock stayed held"
    ;;
  run-list)
    echo '*' >"$work/missing"
    "$here/scripts/setup.sh" --run >"$work/out" 2>&1 || fail "setup.sh --run failed"
    run=$(grep ' install ' "$work/apt-get.log")
    : >"$work/apt-get.log"
    "$here/scripts/setup.sh" >"$work/out" 2>&1 || fail "setup.sh failed"
    all=$(grep ' install ' "$work/apt-get.log")
    # What only the tests, the benchmarks and the packages use.
    for package in chromium libreoffice-writer-nogui w3m lynx clang-14 libclang-rt-14-dev clang-format-14 \
      diffoscope lintian libgtest-dev libgmock-dev libicu-dev xvfb xdotool xclip python3-pyatspi \
      libbenchmark-dev hyperfine desktop-file-utils appstream; do
      ! grep -qw -- "$package" <<<"$run" || fail "the run command installs the test-only $package"
      grep -qw -- "$package" <<<"$all" || fail "the test command does not install $package"
    done
    for package in cmake ninja-build g++ qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n \
      fonts-liberation; do
      grep -qw -- "$package" <<<"$run" || fail "the run command does not install $package"
    done
    grep -qx '"$here/scripts/setup.sh" --run' "$here/scripts/run.sh" || fail "scripts/run.sh does not call setup.sh --run"
    ;;
  *)
    echo "usage: setup_check.sh waits|run-list" >&2
    exit 2
    ;;
esac
echo "setup_check.sh $1: passed"
