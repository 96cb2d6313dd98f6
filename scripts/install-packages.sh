#!/usr/bin/env bash
# Installs those of the Debian packages named as arguments that are missing,
# as root or through sudo; does nothing when all are present.
#
#   scripts/install-packages.sh cmake ninja-build g++
#
# Another package manager at work (the automatic updates of a fresh desktop,
# Software, another apt) holds apt's locks: the script then says so and waits
# for them, up to ZIRVELON_APT_WAIT seconds (600 unless told), and apt-get
# itself waits as long for a lock taken meanwhile (DPkg::Lock::Timeout).
# ZIRVELON_APT_ROOT, for tests, is the folder under which the locks are
# looked for (/ unless told).
set -euo pipefail

missing=()
for package in "$@"; do
  if [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Installing ${missing[*]} needs root, and sudo is missing" >&2; exit 1; }
  as_root=(sudo)
fi

wait_limit=${ZIRVELON_APT_WAIT:-600}
locks=(var/lib/dpkg/lock-frontend var/lib/dpkg/lock var/lib/apt/lists/lock var/cache/apt/archives/lock)

# The process that holds a lock on the file, by the kernel's list of locks
# (/proc/locks, which names the file by its inode; dpkg and apt take fcntl
# locks, flock(1) takes flock locks, and both are listed); nothing when none.
holder() {
  local inode
  inode=$(stat -c %i "$1" 2>/dev/null) || return 0
  awk -v inode="$inode" '$2 != "->" { n = split($6, id, ":"); if (id[n] == inode) { print $5; exit } }' /proc/locks
}

# Waits until no other process holds one of apt's locks, saying once what it
# waits for; fails when the limit has passed.
wait_for_apt() {
  local start=$SECONDS said="" lock pid busy
  while :; do
    busy=""
    for lock in "${locks[@]}"; do
      pid=$(holder "${ZIRVELON_APT_ROOT:-}/$lock")
      if [ -n "$pid" ] && [ "$pid" != "$$" ]; then
        busy="${ZIRVELON_APT_ROOT:-}/$lock is held by process $pid ($(cat "/proc/$pid/comm" 2>/dev/null || echo gone))"
        break
      fi
    done
    [ -z "$busy" ] && return 0
    if [ $((SECONDS - start)) -ge "$wait_limit" ]; then
      echo "The package manager still holds its lock after $wait_limit s: $busy. Run this again once it has finished." >&2
      return 1
    fi
    if [ -z "$said" ]; then
      echo "Waiting for another package manager to finish (up to $wait_limit s): $busy"
      said=1
    fi
    sleep 1
  done
}

wait_for_apt
# apt-get waits as long for a lock that another one takes meanwhile.
apt_wait=(-o "DPkg::Lock::Timeout=$wait_limit")
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get "${apt_wait[@]}" update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_wait[@]}" install -y -q --no-install-recommends "${missing[@]}"
