#!/usr/bin/env bash
# Installs what is missing, builds Zirvelon and starts it in the folder that
# holds the delivered "shifr.dat".
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
cd "$here/build/bin"
exec ./zirvelon
