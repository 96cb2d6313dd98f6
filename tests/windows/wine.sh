#!/usr/bin/env bash
# Runs a program of the Windows build under Wine (wine64): the windows
# preset's CMAKE_CROSSCOMPILING_EMULATOR, through which ctest lists and runs
# the tests' .exe files.
#
# The Wine prefix is $WINEPREFIX (scripts/windows.sh makes a fresh one for
# each run, with one Wine server for the whole run), else Wine's own
# default. A program's language and regional settings follow the locale in
# LC_ALL: the test preset runs the tests in Russian, ru_RU.UTF-8, and Wine
# passes the locale of a test on to the programs that it starts.
set -euo pipefail
export WINEDEBUG=${WINEDEBUG:--all}
export LC_ALL=${LC_ALL:-ru_RU.UTF-8}
unset LANGUAGE
exec /usr/lib/wine/wine64 "$@"
