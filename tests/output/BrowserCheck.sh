#!/usr/bin/env bash
# Opens saved reports in the programs that users open them with and checks
# that the Windows-1251 text shows as Cyrillic: headless Chromium under an
# English locale (from its DOM), and, where they are installed, w3m, lynx and
# LibreOffice Writer (from the text each makes of the report). None of them
# may guess: they go by the encoding that the report's first line declares.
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
  # An English system: a browser that guessed would take Windows-1252.
  LANG=en_US.UTF-8 LANGUAGE=en timeout 120 "$browser" "${flags[@]}" --lang=en-US --dump-dom "file://$1" \
    2>"$work/browser.log"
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

# The same report as text, as the text browsers and LibreOffice show it, in
# UTF-8 whatever the machine's locale. Each prints the text of FILE.
as_text_w3m() { w3m -dump -cols 1000 -O UTF-8 "$1"; }
as_text_lynx() { lynx -dump -nolist -width=1000 -display_charset=UTF-8 "$1"; }
as_text_soffice() {
  # A profile of its own, so that no other LibreOffice on the machine is asked.
  local out
  out=$(mktemp -d "$work/soffice.XXXXXX")
  timeout 120 soffice -env:UserInstallation="file://$out/profile" --headless --convert-to 'txt:Text (encoded):UTF8' \
    --outdir "$out" "$1" >"$work/soffice.log" 2>&1
  cat "$out/$(basename "${1%.*}").txt"
}
for viewer in w3m lynx soffice; do
  if ! command -v "$viewer" >/dev/null; then
    echo "skipped: $viewer is not installed"
    continue
  fi
  "as_text_$viewer" "$work/пример.html" >"$work/example.$viewer.txt"
  for text in "Иван" "Петрович" "Сидоров" "(Ваня)" "Дата рождения: 15.03.1985" \
              "Гадание по нумерологическому алгоритму Орвено" "Число вашего имени 2" \
              "Число вашего дня рождения 5" "Число вашего внутреннего я 3" "Число вашей личности 3" \
              "Все права защищены"; do
    expect "$work/example.$viewer.txt" "$text"
  done
  if ! grep -q "Число вашего имени" "$work/example.$viewer.txt"; then
    echo "--- $viewer shows the worked example as:" >&2
    head -20 "$work/example.$viewer.txt" >&2
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "--- DOM of the worked example:" >&2
  cat "$work/example.dom" >&2
  exit 1
fi
