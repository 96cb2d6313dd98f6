#!/usr/bin/env bash
# Starts the program on its own X display and accessibility bus and lets
# accessibility_check.py read its controls' names over AT-SPI.
# Usage: accessibility_check.sh path/to/zirvelon (run beside its shifr.dat)
# Exit 77 (skipped) when the tools are not installed.
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb dbus-run-session "$launcher" /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "missing python3-pyatspi"; exit 77; }

if [ "${IN_SESSION:-}" != 1 ]; then
  exec env IN_SESSION=1 dbus-run-session -- "$0" "$@" 2>/dev/null
fi

cleanup() {
  for pid in ${pids:-}; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT
# Xvfb picks a free display itself and writes its number to the pipe.
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
read -r -t 10 display <&3
pids="$!"
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$launcher" --launch-immediately >/dev/null 2>&1 &
pids="$pids $!"
cd "$(dirname "$program")"
"$program" >/dev/null 2>&1 &
pids="$pids $!"
/usr/bin/python3 "$here/accessibility_check.py"
