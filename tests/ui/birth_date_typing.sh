# Types birth dates into the running main window key by key, as a keyboard
# sends them (xdotool on an X display), and reads back through the clipboard
# (xclip) the date that the listing gives and the date that the picker shows
# after Result. Sourced by the checks that run the real program:
# tests/package/check_package.sh on Linux, tests/windows/check_windows.sh
# under Wine; the caller defines fail and step.
#
#   type_birth_dates WINDOW ORDER SHOWN
#
# WINDOW is the main window's X id; ORDER is the picker's order with its separator, "d.m.y" or
# "m/d/y"; SHOWN is the printf format of a date as the picker shows it, with
# its parts in that order ("%02d.%02d.%d"). Each form is typed once after Tab
# (the first part selected) and once after a click into the first part (which
# selects it too), with the picker on today; then a pasted date. The caller
# runs the program with its clock on birth_date_today, the 1st of January,
# so that one-digit parts of the typed dates equal today's.

birth_date_today=2027-01-01

# The client area's corner on the screen: the window's height less the
# client area's 379 pixels is the menu bar above it.
birth_date_client_corner() {
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
                                   /Height:/ { h = $2 } END { print "client_x=" x, "client_y=" y + h - 379 }')"
}

# Clicks the point x, y of the client area.
birth_date_click() { xdotool mousemove $((client_x + $1)) $((client_y + $2)) click 1; }

# Copies what the focused control holds and waits until the clipboard holds
# it, as its lines; fails after two seconds.
birth_date_copy() {
  printf 'nothing copied' | xclip -selection clipboard -i
  xdotool key ctrl+a ctrl+c
  for _ in $(seq 100); do
    copied=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r')
    [ "$copied" != "nothing copied" ] && return 0
    sleep 0.02
  done
  fail "nothing was copied ($1)"
}

# Result, then the listing's date line and the picker's text (Shift+Tab from
# the result box back to the picker).
birth_date_check_result() {
  local what=$1 day=$2 month=$3 year=$4 shown
  birth_date_click 128 260  # Result
  birth_date_click 400 100  # the result box
  birth_date_copy "$what: the result box"
  grep -qxF "$(printf '%04d-%02d-%02d' "$year" "$month" "$day")" <<<"$copied" ||
    fail "$what: the listing reads another date: $(head -n 3 <<<"$copied" | tr '\n' ' ')"
  xdotool key shift+Tab
  birth_date_copy "$what: the picker"
  case $order in
    m*) shown=$(printf "$shown_format" "$month" "$day" "$year") ;;
    *) shown=$(printf "$shown_format" "$day" "$month" "$year") ;;
  esac
  [ "$copied" = "$shown" ] || fail "$what: the picker shows \"$copied\", not \"$shown\""
}

# Clear puts the picker on today; a digit typed into FirstName (the key
# filter lets digits pass) enables Result again, with the focus there.
birth_date_start_afresh() {
  birth_date_click 508 358  # Clear
  birth_date_click 67 19    # FirstName
  xdotool type 1
}

type_birth_dates() {
  local window=$1 order=$2 shown_format=$3 separator=${2:1:1} form entry typed day month year
  birth_date_client_corner "$window"
  # Each form: day, month and year as typed, and whether with separators.
  for form in "15 03 1985 sep" "15 3 1985 sep" "5 3 1985 sep" "05 03 1985 sep" "15 03 1985 none" "1 2 1985 sep" \
    "25 12 1985 sep" "31 1 1999 sep" "1 1 2000 sep"; do
    read -r day month year sep <<<"$form"
    case $order in m*) typed="$month?$day?$year" ;; *) typed="$day?$month?$year" ;; esac
    if [ "$sep" = sep ]; then typed=${typed//\?/$separator}; else typed=${typed//\?/}; fi
    for entry in Tab click; do
      birth_date_start_afresh
      if [ "$entry" = Tab ]; then
        xdotool key --delay 12 Tab Tab Tab Tab
      else
        birth_date_click 17 112  # inside the picker's first part
      fi
      xdotool type --delay 12 "$typed"
      birth_date_check_result "\"$typed\" after $entry" "$((10#$day))" "$((10#$month))" "$year"
      step "  typed after $entry: $typed"
    done
  done
  # Ctrl+V in the picker, entered with Tab.
  case $order in m*) typed="3${separator}15${separator}1985" ;; *) typed="15${separator}03${separator}1985" ;; esac
  printf '%s' "$typed" | xclip -selection clipboard -i
  birth_date_start_afresh
  xdotool key --delay 12 Tab Tab Tab Tab ctrl+v
  birth_date_check_result "\"$typed\" pasted" 15 3 1985
  step "  pasted: $typed"
}
