#!/usr/bin/env bash
# Runs a program of the Windows build under Wine (wine64): the windows
# preset's CMAKE_CROSSCOMPILING_EMULATOR, through which ctest lists and runs
# the tests' .exe files.
#
# The Wine prefix is $WINEPREFIX (scripts/windows.sh makes a fresh one for
# each run, with one Wine server for the whole run), else Wine's own
# default. The regional settings of the prefix follow the locale: Russian
# unless LC_ALL says otherwise.
set -euo pipefail
export WINEDEBUG=${WINEDEBUG:--all}
export LC_ALL=${LC_ALL:-ru_RU.UTF-8}
exec /usr/lib/wine/wine64 "$@"
