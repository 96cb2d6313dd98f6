#!/usr/bin/env bash
# Opens saved reports in headless Chromium and checks from the browser's DOM
# that the Windows-1251 text shows as Cyrillic. The report declares no
# character set, so the browser has to recognise it from the bytes; the fixed
# Russian header of every report is enough text for that.
#
# Usage: BrowserCheck.sh WRITE_WORKED_EXAMPLE SHIFR_DAT
set -euo pipefail
writer=$1
texts=$2

browser=$(command -v chromium || true)
if [ -z "$browser" ]; then
  echo "chromium is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints the DOM of a file after the browser has parsed it.
dump_dom() {
  local profile
  profile=$(mktemp -d "$work/profile.XXXXXX")
  local flags=(--headless --disable-gpu --no-first-run --disable-background-networking
               --disable-component-update --disable-sync --user-data-dir="$profile")
  # Chromium refuses to run as root inside its sandbox.
  if [ "$(id -u)" -eq 0 ]; then flags+=(--no-sandbox); fi
  timeout 120 "$browser" "${flags[@]}" --dump-dom "file://$1" 2>"$work/browser.log"
}

failures=0
expect() {  # expect DOM_FILE TEXT
  if grep -qF -- "$2" "$1"; then
    echo "ok: $2"
  else
    echo "missing: $2" >&2
    failures=$((failures + 1))
  fi
}

"$writer" "$texts" "$work/пример.html"
dump_dom "$work/пример.html" >"$work/example.dom"
for text in "Число вашего имени 2" "Число вашего дня рождения 5" "Число вашей личности 3" \
            "<b>Иван" " Петрович " " Сидоров " "(Ваня)</b>" "Дата рождения: 15.03.1985" \
            "Дата анализа: пятница 7, Июнь 2024 года" "Время: 14:05:09" \
            "Отчёт подготовлен программой Zirvelon, 2024." 'target="_blank">Проект Zirvelon</a>'; do
  expect "$work/example.dom" "$text"
done

# The least Cyrillic that a report holds: every field empty, nothing listed.
"$writer" "$texts" "$work/empty.html" --empty
dump_dom "$work/empty.html" >"$work/empty.dom"
expect "$work/empty.dom" "Гадание по нумерологическому алгоритму Орвено"
expect "$work/empty.dom" "Все права защищены"

if [ "$failures" -ne 0 ]; then
  echo "--- DOM of the worked example:" >&2
  cat "$work/example.dom" >&2
  exit 1
fi
