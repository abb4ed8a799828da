#!/usr/bin/env bash
# End-to-end test of the Windows program (build-windows/speaker-timer.exe) under 64-bit Wine on a
# private virtual desktop (Xvfb, openbox, trayer), driven with xdotool: the setup window, a bad
# entry, a countdown's digits at the top right with no key-colour pixel showing, a click through a
# see-through pixel to the window below, the settings file in code page 936, a second start
# refused, a later start with a length handed to the running copy, the reminder rising at the
# bottom right and leaving, a minute more from a script (`+1`, also with no copy running) and a
# countdown to a clock time (`@HH:MM`) whose reminder rises at that minute.
# Usage: run_e2e_wine.sh [speaker-timer.exe]. Screenshots go to $E2E_ARTIFACTS (default: a
# folder under the work folder, kept when a check fails).
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/lib/desktop.sh
source "$ROOT/scripts/lib/desktop.sh"
# shellcheck source=scripts/lib/checks.sh
source "$ROOT/scripts/lib/checks.sh"
# shellcheck source=scripts/lib/wine.sh
source "$ROOT/scripts/lib/wine.sh"

EXE=$(realpath "${1:-$ROOT/build-windows/speaker-timer.exe}")
WORK=$(mktemp -d)
ART=${E2E_ARTIFACTS:-$WORK/shots}
mkdir -p "$ART"
PASSED=0
FAILED=0
PIDS=()
SCREEN_W=1280
SCREEN_H=800
KEY_COLOUR='#0000FF'
# In the C locale Wine would write the Chinese window titles for X as Latin-1; xdotool matches
# them as UTF-8.
export LC_ALL=C.UTF-8

cleanup() {
  stop_wine_prefix
  local pid
  for pid in "${PIDS[@]}"; do stop_pid "$pid"; done
  stop_virtual_desktop
  if [ "$FAILED" -eq 0 ] && [ -z "${E2E_ARTIFACTS:-}" ]; then
    rm -rf "$WORK"
  else
    echo "screenshots and logs: $ART, $WORK"
  fi
}
trap 'cleanup; exit 1' INT TERM

SETUP_TITLE='^MaredoCorvaskBY:Lindqvar$'
DIGITS_TITLE='^提示窗体$'
POPUP_TITLE='^Form2$'
WARNING_TITLE='^提示$'
REFUSAL_TITLE='^错误提示$'
ENTRY_AT=(162 132)
COUNTDOWN_AT=(286 186)

visible_window() { windows_titled "$1" | head -n 1; }
has_window() { window_shown "$1"; }
no_window() { window_absent "$1"; }
window_geometry() {
  local info
  [ -n "$1" ] || return 1
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  WX=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  WY=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  WW=$(awk '/Width:/ {print $2}' <<<"$info")
  WH=$(awk '/Height:/ {print $2}' <<<"$info")
  [ -n "$WX" ] && [ -n "$WW" ]
}
shot() {
  local file="$ART/$1.png"
  import -window root "$file" 2>/dev/null
  echo "$file"
}
# Pixels of one colour inside WxH+X+Y of a screenshot.
count_colour() {
  convert "$1" -crop "$2" +repage -alpha off -fill black +opaque "$3" -fill white -opaque "$3" \
    -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}
# Pixels inside WxH+X+Y that are not black (the desktop below is black).
count_drawn() {
  convert "$1" -crop "$2" +repage -alpha off -fill black -opaque black -fill white +opaque black \
    -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info:; }

# Presses a message box's OK: Enter once the box has the keyboard focus, else a click where Wine
# puts the button (centred, near the bottom). Never xdotool's windowclose: it destroys the X
# window behind Wine's back, and the box's owner then waits for ever.
dismiss_box() {
  local box=$1 title=$2
  xdotool windowactivate --sync "$box" 2>/dev/null
  xdotool key Return
  wait_for 3 no_window "$title" && return 0
  window_geometry "$box" || return 1
  xdotool mousemove $((WX + WW / 2)) $((WY + WH - 20)) click 1
  wait_for 5 no_window "$title"
}

enter_length() {
  window_geometry "$(visible_window "$SETUP_TITLE")" || return 1
  xdotool mousemove $((WX + ENTRY_AT[0])) $((WY + ENTRY_AT[1])) click 1
  sleep 0.3
  xdotool key ctrl+a
  sleep 0.2
  xdotool type --delay 50 "$1"
  sleep 0.3
}
press_countdown() {
  window_geometry "$(visible_window "$SETUP_TITLE")" || return 1
  xdotool mousemove $((WX + COUNTDOWN_AT[0])) $((WY + COUNTDOWN_AT[1])) click 1
}

# --- The desktop ---------------------------------------------------------------------------------
echo "-- desktop and Wine prefix"
RUN_START=$(now_ms)
require "virtual desktop with a tray is up" start_virtual_desktop "$WORK" tray
# A full-screen black window below everything, which logs the clicks that reach it.
stdbuf -oL xev -bw 0 -geometry "${SCREEN_W}x${SCREEN_H}+0+0" -name e2e-desk -event button \
  >"$WORK/desk-clicks.log" 2>&1 &
PIDS+=($!)
disown $!
require "desktop window is up" wait_for 10 has_window '^e2e-desk$'
convert -size "${SCREEN_W}x${SCREEN_H}" xc:black "$WORK/black.png"
display -window "$(visible_window '^e2e-desk$')" "$WORK/black.png" 2>/dev/null
desk_got_click() {
  awk -v at="root:($1,$2)" '/^ButtonPress/ {getline; if (index($0, at)) found = 1}
                            END {exit !found}' "$WORK/desk-clicks.log"
}
require "a Wine prefix is made" start_wine_prefix "$WORK/prefix"
echo "desktop and prefix ready after $(($(now_ms) - RUN_START)) ms"

APPDIR="$WORK/app"
mkdir -p "$APPDIR"
cp "$EXE" "$APPDIR/speaker-timer.exe"
cp "$(dirname "$EXE")"/*.html "$APPDIR/" 2>/dev/null

# Started and ended by the talk-time checks below.
wine_later() {
  "$WINE64" "$APPDIR/speaker-timer.exe" "$@" >"$WORK/later.out" 2>"$WORK/later.err" &
  LATER=$!
  PIDS+=("$LATER")
}
later_ends_with() {
  wait_for 20 ended "$LATER" || { DETAIL="still running"; return 1; }
  wait "$LATER"
  equals "$?" "$1"
}

# --- A minute more with nothing running ------------------------------------------------------------
echo "-- +1 with no copy running"
wine_later +1
check "speaker-timer +1 with no copy running ends with status 1" later_ends_with 1
check "and says so in one line on standard error" \
  eval '[ "$(tr -d "\r" <"$WORK/later.err" | grep -c .)" = 1 ]'

# --- Start-up --------------------------------------------------------------------------------------
echo "-- start-up"
START_MS=$(now_ms)
"$WINE64" "$APPDIR/speaker-timer.exe" >"$WORK/first.out" 2>"$WORK/first.err" &
FIRST=$!
PIDS+=("$FIRST")
require "setup window appears with its caption" wait_for 30 has_window "$SETUP_TITLE"
echo "setup window mapped after $(($(now_ms) - START_MS)) ms"
window_geometry "$(visible_window "$SETUP_TITLE")"
check "setup window is 403x252" equals "${WW}x${WH}" 403x252
SETUP_GEOM="${WW}x${WH}+${WX}+${WY}"
setup_drawn() {
  local n
  n=$(count_drawn "$(shot 01-setup)" "$SETUP_GEOM")
  DETAIL="$n drawn pixels"
  [ "$n" -gt 80000 ]
}
check "setup window is drawn" wait_for 10 setup_drawn

# --- A bad entry -----------------------------------------------------------------------------------
echo "-- bad entry"
enter_length abc
press_countdown
check "a bad entry shows a warning box" wait_for 10 has_window "$WARNING_TITLE"
shot 02-bad-entry >/dev/null
check "the warning box closes" dismiss_box "$(visible_window "$WARNING_TITLE")" "$WARNING_TITLE"
check "setup window stays after the warning" has_window "$SETUP_TITLE"
check "no digits window for a bad entry" no_window "$DIGITS_TITLE"

# --- A countdown -----------------------------------------------------------------------------------
echo "-- countdown of one minute"
enter_length 1
press_countdown
COUNT_START=$(now_ms)
require "countdown digits window appears" wait_for 10 has_window "$DIGITS_TITLE"
check "setup window is hidden while counting" wait_for 5 no_window "$SETUP_TITLE"
DIGITS=$(visible_window "$DIGITS_TITLE")
window_geometry "$DIGITS"
DIGITS_GEOM="${WW}x${WH}+${WX}+${WY}"
DX=$WX
DY=$WY
at_top_right() {
  DETAIL="window at $DIGITS_GEOM"
  [ $((WX + WW)) -ge $((SCREEN_W - 80)) ] && [ $((WX + WW)) -le "$SCREEN_W" ] && [ "$WY" -lt 80 ]
}
check "digits window is at the top right" at_top_right
sleep 1.5
DIGITS_SHOT=$(shot 03-countdown)
digits_shown() {
  local n
  n=$(count_drawn "$DIGITS_SHOT" "$DIGITS_GEOM")
  DETAIL="$n digit pixels"
  [ "$n" -gt 300 ]
}
check "the digits are drawn" digits_shown
no_key_colour() {
  local n
  n=$(count_colour "$DIGITS_SHOT" "$DIGITS_GEOM" "$KEY_COLOUR")
  DETAIL="$n key-colour pixels"
  [ "$n" = 0 ]
}
check "no key-colour pixel is visible" no_key_colour

# A see-through pixel: the window's top-left corner lies left of the first digit's stroke.
see_through_click() {
  local x=$((DX + 1)) y=$((DY + 1))
  [ "$(pixel "$DIGITS_SHOT" "$x" "$y")" = 000000 ] || { DETAIL="pixel $x,$y is drawn"; return 1; }
  xdotool mousemove "$x" "$y" click 1
  wait_for 5 desk_got_click "$x" "$y" || { DETAIL="no press at $x,$y reached the window below"; return 1; }
}
check "a click on a see-through pixel reaches the window below" see_through_click
check "the digits window stays after the click" has_window "$DIGITS_TITLE"

# Dragged by a stroke of the digits: the window follows the mouse and stays where it is let go.
drag_digits() {
  local stroke sx sy x y i
  stroke=$(convert "$DIGITS_SHOT" -crop "$DIGITS_GEOM" +repage txt:- |
    awk -F'[ ,:]+' 'NR > 1 && $0 !~ /#000000/ {print $1, $2; exit}')
  [ -n "$stroke" ] || { DETAIL="no stroke pixel"; return 1; }
  read -r sx sy <<<"$stroke"
  x=$((DX + sx))
  y=$((DY + sy))
  xdotool mousemove "$x" "$y"
  sleep 0.3
  xdotool mousedown 1
  for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((x - 30 * i)) $((y + 20 * i))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.5
  window_geometry "$DIGITS" || return 1
  equals "$WX,$WY" "$((DX - 300)),$((DY + 200))"
}
check "the digits are dragged by a stroke" drag_digits
window_geometry "$DIGITS"
DIGITS_GEOM="${WW}x${WH}+${WX}+${WY}"

# --- The settings file -----------------------------------------------------------------------------
expected_settings() { printf '[配置]\r\n默认时间=1\r\n' | iconv -f UTF-8 -t GBK; }
settings_in_gbk() {
  [ -f "$APPDIR/SysSet.ini" ] || { DETAIL="no SysSet.ini beside the exe"; return 1; }
  cmp -s <(expected_settings) "$APPDIR/SysSet.ini" ||
    { DETAIL="SysSet.ini holds $(od -An -tx1 "$APPDIR/SysSet.ini" | tr -s ' \n' ' ')"; return 1; }
}
check "SysSet.ini beside the exe holds 默认时间 in GBK" settings_in_gbk

# --- A second start --------------------------------------------------------------------------------
echo "-- second start"
"$WINE64" "$APPDIR/speaker-timer.exe" >"$WORK/second.out" 2>"$WORK/second.err" &
SECOND=$!
PIDS+=("$SECOND")
check "a second start is refused with 错误提示" wait_for 20 has_window "$REFUSAL_TITLE"
shot 04-second-start >/dev/null
check "the refusal closes" dismiss_box "$(visible_window "$REFUSAL_TITLE")" "$REFUSAL_TITLE"
check "the second copy ends" wait_for 10 ended "$SECOND"
check "the first copy still counts" has_window "$DIGITS_TITLE"

# A later start with a length: the running copy asks its stop question over the running
# countdown, and Yes starts the new one there; the later copy ends at once with status 0.
echo "-- a later start with a length"
"$WINE64" "$APPDIR/speaker-timer.exe" 1 >"$WORK/later.out" 2>"$WORK/later.err" &
LATER=$!
PIDS+=("$LATER")
later_ends_with_0() {
  wait_for 20 ended "$LATER" || { DETAIL="still running"; return 1; }
  wait "$LATER"
  equals "$?" 0
}
check "a later start with a length ends with status 0" later_ends_with_0
require "the running copy asks its stop question" wait_for 10 has_window "$WARNING_TITLE"
shot 04-later-start-question >/dev/null
check "Yes (the default button) answers it" \
  dismiss_box "$(visible_window "$WARNING_TITLE")" "$WARNING_TITLE"
COUNT_START=$(now_ms)
new_countdown_at_top_right() {
  DIGITS=$(visible_window "$DIGITS_TITLE")
  window_geometry "$DIGITS" || return 1
  DIGITS_GEOM="${WW}x${WH}+${WX}+${WY}"
  at_top_right
}
check "a new countdown shows at the top right" wait_for 10 new_countdown_at_top_right

# --- The reminder ----------------------------------------------------------------------------------
echo "-- time up"
left=$((COUNT_START + 70000 - $(now_ms)))
require "the reminder appears when the minute is up" wait_ms "$left" has_window "$POPUP_TITLE"
POPUP=$(visible_window "$POPUP_TITLE")
TOPS=()
for _ in 1 2 3 4 5 6; do
  window_geometry "$POPUP" && TOPS+=("$WY")
  sleep 0.15
done
rises() {
  DETAIL="tops ${TOPS[*]}"
  [ "${#TOPS[@]}" -ge 2 ] && [ "${TOPS[-1]}" -le "${TOPS[0]}" ]
}
check "the reminder rises" rises
sleep 1
window_geometry "$POPUP"
shot 05-reminder >/dev/null
at_bottom_right() {
  DETAIL="window at ${WW}x${WH}+${WX}+${WY}"
  [ $((WX + WW)) -ge $((SCREEN_W - 40)) ] && [ $((WY + WH)) -ge $((SCREEN_H - 80)) ]
}
check "the reminder stands at the bottom right" at_bottom_right
digits_gone() {
  local n
  n=$(count_drawn "$ART/05-reminder.png" "$DIGITS_GEOM")
  DETAIL="$n digit pixels"
  [ "$n" = 0 ]
}
check "the digits are hidden at time up" digits_gone
check "the reminder leaves by itself" wait_for 15 no_window "$POPUP_TITLE"
check "the program still runs" running "$FIRST"

# --- Talk times ------------------------------------------------------------------------------------
echo "-- talk times"
# After time-up the digits are hidden; a minute more from a script brings them back, counting.
wine_later +1
check "speaker-timer +1 to the running copy ends with status 0" later_ends_with 0
digits_back() {
  local n
  n=$(count_drawn "$(shot 05-plus-one)" "$DIGITS_GEOM")
  DETAIL="$n digit pixels"
  [ "$n" -gt 0 ]
}
check "a minute more after time-up shows the digits again" wait_for 5 digits_back
# A clock time: the next whole minute at least 8 s away; the reminder rises at that minute.
TARGET=$(date -d "+68 seconds" +%H:%M)
TARGET_EPOCH=$(date -d "$TARGET" +%s)
wine_later "@$TARGET"
check "speaker-timer @$TARGET ends with status 0" later_ends_with 0
require "the running copy asks its stop question" wait_for 10 has_window "$WARNING_TITLE"
check "Yes starts the countdown to $TARGET" \
  dismiss_box "$(visible_window "$WARNING_TITLE")" "$WARNING_TITLE"
check "the reminder rises at $TARGET" wait_for 90 has_window "$POPUP_TITLE"
NOW=$(date +%s)
check "not before that minute, and within 3 s of it" \
  eval '[ "$NOW" -ge "$TARGET_EPOCH" ] && [ "$NOW" -le $((TARGET_EPOCH + 3)) ]'
check "that reminder leaves by itself" wait_for 15 no_window "$POPUP_TITLE"

# --- Twice the DPI -----------------------------------------------------------------------------
echo "-- 192 dpi"
# The prefix ends with the program; new processes then read the screen's DPI afresh.
stop_wine_prefix
wait_for 10 ended "$FIRST"
"$WINE64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f \
  >"$WORK/reg.log" 2>&1
"$WINESERVER" -w
"$WINE64" "$APPDIR/speaker-timer.exe" >"$WORK/dpi.out" 2>"$WORK/dpi.err" &
PIDS+=($!)
require "setup window appears at 192 dpi" wait_for 30 has_window "$SETUP_TITLE"
window_geometry "$(visible_window "$SETUP_TITLE")"
check "setup window is twice the size" equals "${WW}x${WH}" 806x504
SETUP_GEOM="${WW}x${WH}+${WX}+${WY}"
check "setup window is drawn at twice the size" wait_for 10 setup_drawn
corners_see_through() {
  local file="$ART/01-setup.png" corner
  for corner in "$WX $WY" "$((WX + WW - 1)) $WY" "$WX $((WY + WH - 1))" "$((WX + WW - 1)) $((WY + WH - 1))"; do
    # shellcheck disable=SC2086
    [ "$(pixel "$file" $corner)" = 000000 ] || { DETAIL="corner $corner is drawn"; return 1; }
  done
}
check "its rounded corners stay see-through" corners_see_through

finish
