#!/usr/bin/env bash
# End-to-end test of the Windows program (build-windows/speaker-timer.exe) under 64-bit Wine on a
# private virtual desktop (Xvfb, openbox, trayer), driven with xdotool: the setup window, a bad
# entry, a countdown's digits at the top right with no key-colour pixel showing, a click through a
# see-through pixel to the window below, the settings file in code page 936, a second start
# refused, a later start with a length handed to the running copy, the reminder rising at the
# bottom right and leaving, a minute more from a script (`+1`, also with no copy running), a
# countdown to a clock time (`@HH:MM`) whose reminder rises at that minute and whose tooltip says
# that minute, `5:30` typed into the entry shown as 05:30 then 05:29, 加一分钟 and 减一分钟 chosen
# from the tray menu, the tooltip's "结束于 HH:MM" following them and "超时 N 分钟" after the end
# (digits and tooltip read from the program's trace, SPEAKER_TIMER_TRACE), digits too big for the
# screen (字号=400) drawn whole, bold and inside its work area, twice the DPI, a settings file saved as UTF-8 (read and written as UTF-8), and a
# read-only one (one box 错误提示). Also: --help, --version and bad arguments told in a message
# box when started as a shortcut does (tests/windows/launcher/DetachedStart.cpp, built beside the
# exe); keys typed with no click reaching the entry, also after the user was in another window;
# the colour dialog and the stop question chosen from the tray menu in front of the program's
# floating windows, with the keyboard; Esc closing the About window; the colour dialog opening on
# the digits' colour; a greyed 计时停止 with no timer; Esc and Enter in the options dialog; the
# phone links served to curl, and shown in the options dialog as QR codes that zbarimg reads.
# Usage: run_e2e_wine.sh [speaker-timer.exe]. Screenshots go to $E2E_ARTIFACTS (default: a
# folder under the work folder, kept when a check fails).
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/lib/desktop.sh
source "$ROOT/scripts/lib/desktop.sh"
# shellcheck source=scripts/lib/checks.sh
source "$ROOT/scripts/lib/checks.sh"
# shellcheck source=scripts/lib/pixels.sh
source "$ROOT/scripts/lib/pixels.sh"
# shellcheck source=scripts/lib/tray.sh
source "$ROOT/scripts/lib/tray.sh"
# shellcheck source=scripts/lib/wine.sh
source "$ROOT/scripts/lib/wine.sh"
# shellcheck source=scripts/lib/trace.sh
source "$ROOT/scripts/lib/trace.sh"
# shellcheck source=scripts/lib/settings.sh
source "$ROOT/scripts/lib/settings.sh"
# The program's titles and colours (SETUP_TITLE, DIGIT_BLUE, ENTRY_AT, ...).
# shellcheck source=scripts/lib/looks.sh
source "$ROOT/scripts/lib/looks.sh"

EXE=$(realpath "${1:-$ROOT/build-windows/speaker-timer.exe}")
WORK=$(mktemp -d)
ART=${E2E_ARTIFACTS:-$WORK/shots}
mkdir -p "$ART"
KEY_COLOUR='#0000FF'
DIGIT_RED='#FF0000' # the overtime's
# In the C locale Wine would write the Chinese window titles for X as Latin-1; xdotool matches
# them as UTF-8. The program runs as for a user whose Windows speaks Chinese: Wine takes the
# user's language from the locale's messages category (in the C locale it would be English), and
# needs that locale generated (scripts/install-deps.sh does).
unset LC_ALL
export LANG=C.UTF-8 LC_MESSAGES=zh_CN.UTF-8

cleanup() {
  stop_wine_prefix
  stop_pids
  stop_virtual_desktop
  if [ "$FAILED" -eq 0 ] && [ -z "${E2E_ARTIFACTS:-}" ]; then
    rm -rf "$WORK"
  else
    echo "screenshots and logs: $ART, $WORK"
  fi
}
trap 'cleanup; exit 1' INT TERM

WARNING_TITLE=$QUESTION_TITLE # a warning box has the title of the stop question
TRACE="$WORK/trace.tsv"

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
chinese_locale() { locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; }
require "the zh_CN.UTF-8 locale is generated (for a Chinese Windows user)" chinese_locale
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

# --- Messages of the command line ------------------------------------------------------------------
# Started as a shortcut does (no console, no standard handles), the program shows its text in a
# message box; from a console it prints it there. The exit status is the same either way.
echo "-- messages of the command line"
DETACHED="$(dirname "$EXE")/detached_start.exe"
MESSAGE_TITLE='^speaker-timer$'
told_in_box() {
  local arguments=$1 expected=$2 status=$3 text="$WORK/box-text.txt" box launcher
  rm -f "$text"
  # shellcheck disable=SC2086
  "$WINE64" "$DETACHED" "$(winepath_of "$WORK")\\box-text.txt" \
    "$(winepath_of "$APPDIR/speaker-timer.exe")" $arguments >"$WORK/detached.out" 2>&1 &
  launcher=$!
  PIDS+=("$launcher")
  wait_for 20 has_window "$MESSAGE_TITLE" ||
    { DETAIL="no message box; the program ended: $(ended "$launcher" && echo yes || echo no)"; return 1; }
  box=$(visible_window "$MESSAGE_TITLE")
  wait_for 5 test -s "$text"
  grep -F -- "$expected" "$text" >/dev/null ||
    { DETAIL="the box says: $(tr '\r\n' '  ' <"$text" 2>/dev/null)"; dismiss_box "$box" "$MESSAGE_TITLE"; return 1; }
  dismiss_box "$box" "$MESSAGE_TITLE" || { DETAIL="the box does not close"; return 1; }
  wait_for 10 ended "$launcher" || { DETAIL="the program does not end"; return 1; }
  wait "$launcher"
  equals "$?" "$status"
}
if [ -f "$DETACHED" ]; then
  check "--help from a shortcut shows the usage in a box, status 0" told_in_box --help "--count-up" 0
  check "--version from a shortcut shows the version in a box, status 0" \
    told_in_box --version "speaker-timer 1" 0
  check "abc from a shortcut is told in a box, status 2" told_in_box abc "speaker-timer: " 2
  check "--bogus from a shortcut is told in a box, status 2" told_in_box --bogus "--bogus" 2
else
  check "the launcher detached_start.exe is built beside the exe" test -f "$DETACHED"
fi
from_console() {
  "$WINE64" cmd /c "$(winepath_of "$APPDIR/speaker-timer.exe")" --version \
    >"$WORK/console.out" 2>&1
  local status=$?
  grep -F "speaker-timer 1" "$WORK/console.out" >/dev/null ||
    { DETAIL="the console shows: $(tr '\r\n' '  ' <"$WORK/console.out")"; return 1; }
  no_window "$MESSAGE_TITLE" || { DETAIL="a message box shows"; return 1; }
  equals "$status" 0
}
check "--version from a console prints there, no box" from_console

# --- Start-up --------------------------------------------------------------------------------------
echo "-- start-up"
START_MS=$(now_ms)
SPEAKER_TIMER_TRACE=$(winepath_of "$TRACE") "$WINE64" "$APPDIR/speaker-timer.exe" \
  >"$WORK/first.out" 2>"$WORK/first.err" &
FIRST=$!
PIDS+=("$FIRST")
require "setup window appears with its caption" wait_for 30 has_window "$SETUP_TITLE"
echo "setup window mapped after $(($(now_ms) - START_MS)) ms"
window_geometry "$(visible_window "$SETUP_TITLE")"
check "setup window is 403x252" equals "${WW}x${WH}" 403x252
SETUP_GEOM="${WW}x${WH}+${WX}+${WY}"
setup_pixels_drawn() {
  local n
  n=$(count_drawn "$(shot 01-setup)" "$SETUP_GEOM")
  DETAIL="$n drawn pixels"
  [ "$n" -gt 80000 ]
}
check "setup window is drawn" wait_for 10 setup_pixels_drawn

# --- Keys with no click ----------------------------------------------------------------------------
# The entry has the keyboard whenever the setup window is active: a bad length typed at once and
# Enter bring the warning, also after the user was in another window and came back.
echo "-- keys reach the entry"
SETUP=$(visible_window "$SETUP_TITLE")
keys_reach_entry() {
  xdotool type --delay 50 abc
  xdotool key Return
  wait_for 5 has_window "$WARNING_TITLE" || { DETAIL="no warning: the keys went nowhere"; return 1; }
  dismiss_box "$(visible_window "$WARNING_TITLE")" "$WARNING_TITLE"
}
check "typed at start-up with no click, the keys reach the entry" keys_reach_entry
away_and_back() {
  activate "$(visible_window '^e2e-desk$')" || { DETAIL="the other window takes no focus"; return 1; }
  sleep 0.5
  activate "$SETUP" || { DETAIL="the setup window takes no focus"; return 1; }
  sleep 0.5
  keys_reach_entry
}
check "after another window had the keyboard, the keys reach the entry again" away_and_back

# --- The tray menu's dialogs in front ---------------------------------------------------------------
echo "-- dialogs in front"
# The program's icon in trayer's panel (Wine docks it as a window of explorer.exe); ICON_X and
# ICON_Y are its middle.
find_tray_icon() {
  local line
  line=$(trayer_icons '("explorer.exe"' | head -n 1)
  [ -n "$line" ] || { DETAIL="no icon in the tray"; return 1; }
  icon_middle "$line"
}
# The open tray menu: an untitled window of the program; MENU_X and MENU_Y are its corner.
menu_open() {
  local line place x
  line=$(xwininfo -root -tree | grep '(has no name): ("speaker-timer.exe"' |
    awk '{split($(NF-1), s, "x"); if (s[1] > 50) print}' | head -n 1)
  [ -n "$line" ] || return 1
  place=$(awk '{print $NF}' <<<"$line")
  x=${place#+}
  MENU_Y=${x#*+}
  MENU_X=${x%%+*}
}
# choose_in_tray_menu ITEM SEPARATORS: clicks the ITEMth item (from 0) of the tray menu, with
# SEPARATORS separators above it (items 17 pixels, separators 9, a border of 3).
choose_in_tray_menu() {
  # After a fresh start the icon docks a moment after the program's windows show.
  wait_for 10 find_tray_icon || return 1
  xdotool mousemove "$ICON_X" "$ICON_Y" click 3
  wait_for 5 menu_open || { DETAIL="no menu at $ICON_X,$ICON_Y"; return 1; }
  sleep 0.3
  xdotool mousemove $((MENU_X + 40)) $((MENU_Y + 3 + 17 * $1 + 9 * $2 + 8))
  sleep 0.2
  xdotool click 1
}
# Wine names the dialog in the user's language.
COLOUR_TITLE='^(Color|颜色)$'
check "设置计时数字颜色 chosen from the tray menu opens the colour dialog" \
  eval 'choose_in_tray_menu 5 1 && wait_for 10 has_window "$COLOUR_TITLE"'
shot 01-colour-over-setup >/dev/null
check "the colour dialog is in front of the setup window, with the keyboard" \
  wait_for 5 in_front_with_keyboard "$(visible_window "$COLOUR_TITLE")" "$SETUP"
xdotool key Escape
check "Esc closes the colour dialog" wait_for 5 no_window "$COLOUR_TITLE"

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

# A busy program may handle the press after the pointer has moved on: the window still keeps the
# offset the pointer had when it was pressed. The program is stopped while the button goes down
# and the pointer moves, and goes on after.
late_drag_digits() {
  local pid stroke sx sy x y wx wy
  pid=$(xprop -id "$DIGITS" _NET_WM_PID | awk '{print $NF}')
  [ -n "$pid" ] || { DETAIL="the digits window names no process"; return 1; }
  stroke=$(convert "$(shot 03-before-late-drag)" -crop "$DIGITS_GEOM" +repage txt:- |
    awk -F'[ ,:]+' 'NR > 1 && $0 !~ /#000000/ {print $1, $2; exit}')
  [ -n "$stroke" ] || { DETAIL="no stroke pixel"; return 1; }
  read -r sx sy <<<"$stroke"
  window_geometry "$DIGITS" || return 1
  wx=$WX
  wy=$WY
  x=$((wx + sx))
  y=$((wy + sy))
  xdotool mousemove "$x" "$y"
  sleep 0.3
  kill -STOP "$pid"
  xdotool mousedown 1 mousemove $((x + 60)) $((y - 40))
  kill -CONT "$pid"
  sleep 0.5
  xdotool mousemove $((x + 90)) $((y - 60))
  sleep 0.3
  xdotool mouseup 1
  sleep 0.5
  window_geometry "$DIGITS" || return 1
  equals "$WX,$WY" "$((wx + 90)),$((wy - 60))"
}
check "a drag the program hears late keeps the pointer's offset" late_drag_digits
window_geometry "$DIGITS"
DIGITS_GEOM="${WW}x${WH}+${WX}+${WY}"

# The About window from the tray over the countdown, then 计时停止: the question comes in front of
# the About window with the keyboard; No keeps the countdown, and Esc closes the About window.
ABOUT_TITLE='^关于本程序$'
check "关于 chosen from the tray menu shows the About window" \
  eval 'choose_in_tray_menu 8 2 && wait_for 10 has_window "$ABOUT_TITLE"'
ABOUT=$(visible_window "$ABOUT_TITLE")
check "计时停止 chosen from the tray menu asks its question" \
  eval 'choose_in_tray_menu 0 0 && wait_for 10 has_window "$WARNING_TITLE"'
shot 03-question-over-about >/dev/null
check "the question is in front of the About window, with the keyboard" \
  wait_for 5 in_front_with_keyboard "$(visible_window "$WARNING_TITLE")" "$ABOUT"
answer_no() {
  local box
  box=$(visible_window "$WARNING_TITLE")
  [ -n "$box" ] || return 1
  xdotool windowactivate --sync "$box" 2>/dev/null
  xdotool key n
  wait_for 5 no_window "$WARNING_TITLE"
}
check "No answers the question" answer_no
check "the countdown goes on" has_window "$DIGITS_TITLE"
close_about_with_esc() {
  activate "$ABOUT" || { DETAIL="the About window takes no focus"; return 1; }
  xdotool key Escape
  wait_for 5 no_window "$ABOUT_TITLE"
}
check "Esc closes the About window" close_about_with_esc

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
MARK=$(trace_mark)
PLUS_ONE_AT=$(date +%s)
wine_later +1
check "speaker-timer +1 to the running copy ends with status 0" later_ends_with 0
check "the running copy counts that minute: 01:00 or 00:59" wait_for 5 shows_text "$MARK" '01:00|00:59'
check "its tooltip says the end a minute later" wait_for 5 ends_near $((PLUS_ONE_AT + 60)) "$MARK"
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
# By then the new countdown has ticked: the trace's last digits and tooltip are its.
sleep 1.5
check "the tray icon's tooltip says 结束于 $TARGET" last_tip_starts "结束于 $TARGET"
left_to_target() {
  local shown left=$((TARGET_EPOCH - $(date +%s)))
  shown=$(seconds_shown 0)
  DETAIL="the digits show ${shown:-nothing} s, $left s to $TARGET"
  [ -n "$shown" ] && [ $((shown - left)) -le 2 ] && [ $((left - shown)) -le 2 ]
}
check "the digits show the time left until then" wait_for 3 left_to_target
check "the reminder rises at $TARGET" wait_for 90 has_window "$POPUP_TITLE"
NOW=$(date +%s)
check "not before that minute, and within 3 s of it" \
  eval '[ "$NOW" -ge "$TARGET_EPOCH" ] && [ "$NOW" -le $((TARGET_EPOCH + 3)) ]'
check "that reminder leaves by itself" wait_for 15 no_window "$POPUP_TITLE"

# --- Big digits ------------------------------------------------------------------------------------
echo "-- big digits"
stop_pid "$FIRST"
read_work_area
# start_big NAME SETTINGS ARGUMENTS...: a fresh copy with these settings; waits for its digits
# (TITLE) and sets BIG to the copy and BIG_WINDOW, WX, WY, WW, WH to its digits window.
start_big() {
  local name=$1 settings=$2 title=$3
  shift 3
  printf '[配置]\r\n%b\r\n' "$settings" | iconv -f UTF-8 -t GBK >"$APPDIR/SysSet.ini"
  "$WINE64" "$APPDIR/speaker-timer.exe" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err" &
  BIG=$!
  PIDS+=("$BIG")
  wait_for 30 has_window "$title" || return 1
  BIG_WINDOW=$(visible_window "$title")
  # Drawn a moment after it is mapped.
  sleep 1.5
  window_geometry "$BIG_WINDOW"
}
end_big() {
  stop_pid "$BIG"
  wait_for 10 no_window "$1"
}
# whole_text NAME MARKS COLOUR: a screenshot shows as many separate marks of the digits' colour
# (a digit, a dot of a colon, a minus sign) in the digits window as the text makes; text cut off
# at the screen's edge has fewer.
whole_text() {
  local file marks
  file=$(shot "$1")
  marks=$(count_marks "$file" "${WW}x${WH}+${WX}+${WY}" "$3")
  DETAIL="$marks marks in $file"
  [ "$marks" = "$2" ]
}
# The share of the digits window the blue digits cover, in thousandths.
ink() {
  echo $(($(count_colour "$(shot "$1")" "${WW}x${WH}+${WX}+${WY}" "$DIGIT_BLUE") * 1000 / (WW * WH)))
}

start_big 06-digits-90 "" "$DIGITS_TITLE" 90 ||
  echo "no digits for speaker-timer 90 at 42 pt"
INK_42=$(ink 06-digits-90)
end_big "$DIGITS_TITLE"

if start_big 07-big-digits "字号=400" "$DIGITS_TITLE" 90; then
  check "字号=400 with speaker-timer 90: the digits window lies wholly in the work area" fits_work_area
  check "the 01:30:00 too wide for the screen takes the largest size that fits" \
    nearly_work_area_wide
  check "字号=400: the digits 01:29:5x are whole on the screen" \
    whole_text 07-big-digits 10 "$DIGIT_BLUE"
  bold_as_at_42() {
    local big
    big=$(ink 07-big-digits-ink)
    DETAIL="the digits cover $big‰ of their window, $INK_42‰ at 42 pt"
    [ $((big * 100)) -ge $((INK_42 * 85)) ]
  }
  check "the big digits are as bold as at 42 pt" bold_as_at_42
  check "the stored 字号 stays 400" grep -q "$(printf '字号=400' | iconv -f UTF-8 -t GBK)" \
    "$APPDIR/SysSet.ini"
else
  check "字号=400 with speaker-timer 90 shows the digits" false
fi
end_big "$DIGITS_TITLE"

if start_big 08-digits-61 "字号=300" "$DIGITS_TITLE" 61; then
  check "字号=300 with speaker-timer 61: the digits window lies wholly in the work area" fits_work_area
  check "字号=300: the digits 01:00:5x are whole on the screen" \
    whole_text 08-digits-61 10 "$DIGIT_BLUE"
else
  check "字号=300 with speaker-timer 61 shows the digits" false
fi
end_big "$DIGITS_TITLE"

if start_big 09-big-overtime "字号=400\r\n超时计时=1" "$DIGITS_TITLE" 0; then
  # The reminder rises at 00:00; -00:01 follows a second later and widens the window.
  sleep 2
  window_geometry "$BIG_WINDOW"
  check "the overtime digits window lies wholly in the work area" fits_work_area
  check "the overtime digits -00:0x keep their minus sign on the screen" \
    whole_text 09-big-overtime 7 "$DIGIT_RED"
else
  check "字号=400 with overtime shows the digits" false
fi
end_big "$DIGITS_TITLE"

if start_big 10-big-countup "字号=400" '^Form1$' --count-up; then
  check "the big count-up window lies wholly in the work area" fits_work_area
  check "the big count-up digits 00:0x are whole on the screen" \
    whole_text 10-big-countup 6 "$DIGIT_BLUE"
else
  check "字号=400 with --count-up shows the digits" false
fi
end_big '^Form1$'

# --- Twice the DPI -----------------------------------------------------------------------------
echo "-- 192 dpi"
# The prefix ends with the program; new processes then read the screen's DPI afresh.
stop_wine_prefix
"$WINE64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f \
  >"$WORK/reg.log" 2>&1
"$WINESERVER" -w
"$WINE64" "$APPDIR/speaker-timer.exe" >"$WORK/dpi.out" 2>"$WORK/dpi.err" &
PIDS+=($!)
require "setup window appears at 192 dpi" wait_for 30 has_window "$SETUP_TITLE"
window_geometry "$(visible_window "$SETUP_TITLE")"
check "setup window is twice the size" equals "${WW}x${WH}" 806x504
SETUP_GEOM="${WW}x${WH}+${WX}+${WY}"
check "setup window is drawn at twice the size" wait_for 10 setup_pixels_drawn
corners_see_through() {
  local file="$ART/01-setup.png" corner
  for corner in "$WX $WY" "$((WX + WW - 1)) $WY" "$WX $((WY + WH - 1))" "$((WX + WW - 1)) $((WY + WH - 1))"; do
    # shellcheck disable=SC2086
    [ "$(pixel "$file" $corner)" = 000000 ] || { DETAIL="corner $corner is drawn"; return 1; }
  done
}
check "its rounded corners stay see-through" corners_see_through

# --- Settings faults -------------------------------------------------------------------------------
# Each run below starts afresh once the copy before has ended.
run_alone() {
  stop_wine_prefix
  "$WINE64" "$APPDIR/speaker-timer.exe" "$@" >"$WORK/alone.out" 2>"$WORK/alone.err" &
  ALONE=$!
  PIDS+=("$ALONE")
}
digits_in_colour() {
  local n
  window_geometry "$(visible_window "$DIGITS_TITLE")" || return 1
  n=$(count_colour "$(shot "$1")" "${WW}x${WH}+${WX}+${WY}" "$2")
  DETAIL="$n pixels of $2"
  [ "$n" -gt 300 ]
}
settings_bytes_are() {
  cmp -s <(printf '%s' "$1") "$APPDIR/SysSet.ini" ||
    { DETAIL="SysSet.ini holds $(od -An -c "$APPDIR/SysSet.ini" | tr -s ' \n' ' ')"; return 1; }
}

echo "-- SysSet.ini saved as UTF-8 without the byte-order mark"
printf '; 用记事本保存\r\n[配置]\r\n默认时间=7\r\n颜色=65280\r\n' >"$APPDIR/SysSet.ini"
run_alone 1
require "the countdown's digits appear" wait_for 30 has_window "$DIGITS_TITLE"
sleep 1
check "the digits have the colour stored in UTF-8" digits_in_colour 06-utf8-digits '#00FF00'
check "the length is written in UTF-8 into the one section" \
  settings_bytes_are $'; 用记事本保存\r\n[配置]\r\n默认时间=1\r\n颜色=65280\r\n'

echo "-- a read-only SysSet.ini"
printf '[配置]\r\n默认时间=5\r\n' | iconv -f UTF-8 -t GBK >"$APPDIR/SysSet.ini"
cp "$APPDIR/SysSet.ini" "$WORK/read-only-before"
# Wine shows a file without write permission as FILE_ATTRIBUTE_READONLY, for root too.
chmod 444 "$APPDIR/SysSet.ini"
run_alone 2
check "a box 错误提示 appears" wait_for 30 has_window "$REFUSAL_TITLE"
check "the digits run behind it" has_window "$DIGITS_TITLE"
shot 07-read-only-settings >/dev/null
check "the box closes" dismiss_box "$(visible_window "$REFUSAL_TITLE")" "$REFUSAL_TITLE"
check "the box does not come again" eval '! wait_for 3 has_window "$REFUSAL_TITLE"'
check "the program goes on" eval 'running "$ALONE" && has_window "$DIGITS_TITLE"'
check "the file stays as it was" cmp -s "$WORK/read-only-before" "$APPDIR/SysSet.ini"
said_once() {
  DETAIL="standard error: $(tr -d '\r' <"$WORK/alone.err" | head -c 400)"
  [ "$(grep -c 'Cannot write the settings file .*SysSet.ini' "$WORK/alone.err")" = 1 ]
}
check "standard error names the file once" said_once
chmod 644 "$APPDIR/SysSet.ini"

# --- The colour dialog's first colour, and greyed items with no timer -------------------------------
echo "-- digit colour and greyed items"
printf '[配置]\r\n默认时间=5\r\n' | iconv -f UTF-8 -t GBK >"$APPDIR/SysSet.ini"
# Back to 96 dpi, where the tray menu's items lie where choose_in_tray_menu clicks.
stop_wine_prefix
"$WINE64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f \
  >"$WORK/reg.log" 2>&1
"$WINESERVER" -w
run_alone 5
require "a countdown of five minutes runs" wait_for 30 has_window "$DIGITS_TITLE"
check "设置计时数字颜色 during the countdown opens the colour dialog" \
  eval 'choose_in_tray_menu 5 1 && wait_for 10 has_window "$COLOUR_TITLE"'
shot 08-colour-dialog >/dev/null
check "确定 at once" dismiss_box "$(visible_window "$COLOUR_TITLE")" "$COLOUR_TITLE"
stored_design_colour() {
  DETAIL="SysSet.ini: $(iconv -f GBK -t UTF-8 "$APPDIR/SysSet.ini" | tr '\r\n' '  ')"
  iconv -f GBK -t UTF-8 "$APPDIR/SysSet.ini" | tr -d '\r' | grep -x '颜色=12582912' >/dev/null
}
check "stores the digits' own colour: the dialog opened on it" wait_for 5 stored_design_colour
check "计时停止 during the countdown asks" \
  eval 'choose_in_tray_menu 0 0 && wait_for 10 has_window "$WARNING_TITLE"'
check "Yes stops it" dismiss_box "$(visible_window "$WARNING_TITLE")" "$WARNING_TITLE"
require "the setup window is back" wait_for 10 has_window "$SETUP_TITLE"
greyed_stop_does_nothing() {
  choose_in_tray_menu 0 0 || return 1
  sleep 1.5
  ! has_window "$WARNING_TITLE" || { DETAIL="the stop question shows"; return 1; }
  menu_open || { DETAIL="the menu closed as if the item were chosen"; return 1; }
  # Keys do not reach the menu under Wine: a click elsewhere closes it.
  xdotool mousemove 640 300 click 1
  sleep 0.5
}
check "with no timer, a click on the greyed 计时停止 does nothing" greyed_stop_does_nothing

# The options dialog takes the keys every dialog has: Esc is 取消, Enter is 确定 (the keyboard
# starts on its first check box, 超时计时).
OPTIONS_TITLE='^选项$'
settings_line() { has_line "$APPDIR/SysSet.ini" "$1"; }
options_key() {
  choose_in_tray_menu 6 1 || return 1
  wait_for 10 has_window "$OPTIONS_TITLE" || { DETAIL="no options dialog"; return 1; }
  activate "$(visible_window "$OPTIONS_TITLE")" || { DETAIL="it takes no keyboard"; return 1; }
  sleep 0.3
  xdotool key "$@"
  wait_for 5 no_window "$OPTIONS_TITLE" || { DETAIL="it stays open after $*"; return 1; }
}
check "Esc closes the options dialog" options_key Escape
check "and stores nothing" eval '! settings_line "超时计时=1"'
check "Space, then Enter closes the options dialog" options_key space Return
check "and stores the first check box as 确定 does (超时计时=1)" wait_for 5 settings_line "超时计时=1"

# --- Talk times from the entry and the tray menu --------------------------------------------------
# A fresh copy with the trace and the overtime on: 5:30 typed into the setup
# window's entry, then a minute more and less from the tray menu (items 3 and 4) and from a
# script, the tooltip's end following each, and after the end the minutes of overtime.
echo "-- 5:30 from the entry, the minute items, the end in the tooltip"
printf '[配置]\r\n默认时间=5\r\n超时计时=1\r\n' | iconv -f UTF-8 -t GBK >"$APPDIR/SysSet.ini"
rm -f "$TRACE"
SPEAKER_TIMER_TRACE=$(winepath_of "$TRACE")
export SPEAKER_TIMER_TRACE
run_alone
unset SPEAKER_TIMER_TRACE
require "the setup window shows" wait_for 30 has_window "$SETUP_TITLE"
enter_length 5:30
press_countdown
STARTED=$(date +%s)
require "5:30 typed into the entry starts a countdown" wait_for 10 has_window "$DIGITS_TITLE"
check "it shows 05:30" wait_for 5 shows_text 0 05:30
check "then 05:29" wait_for 5 shows_then 0 05:30 05:29
check "默认时间 keeps 5:30 as typed" wait_for 5 settings_line "默认时间=5:30"
check "the tray icon's tooltip says when it ends" wait_for 5 ends_near $((STARTED + 330)) 0
MARK=$(trace_mark)
check "加一分钟 chosen from the tray menu adds 60 s to what the digits show" \
  eval 'choose_in_tray_menu 3 0 && wait_for 5 jumped "$MARK" 59'
check "the tooltip's end moves a minute later" wait_for 5 ends_near $((STARTED + 390)) "$MARK"
MARK=$(trace_mark)
check "减一分钟 chosen from the tray menu takes 60 s away" \
  eval 'choose_in_tray_menu 4 0 && wait_for 5 jumped "$MARK" -59'
check "the tooltip's end moves back" wait_for 5 ends_near $((STARTED + 330)) "$MARK"
MARK=$(trace_mark)
wine_later +1
check "speaker-timer +1 reaches the running copy, status 0" later_ends_with 0
check "its digits gain a minute" wait_for 5 jumped "$MARK" 59
MARK=$(trace_mark)
wine_later -10
check "speaker-timer -10 (more than is left) ends with status 0" later_ends_with 0
check "the countdown ends: the tooltip says 时间已到" wait_for 5 last_tip_starts "时间已到"
check "and the overtime counts: -00:0x" wait_for 5 shows_text "$MARK" '-00:0[0-9]'
check "a minute into the overtime the tooltip says 超时 1 分钟" \
  wait_for 70 last_tip_starts "超时 1 分钟"

# --- The phone links ---------------------------------------------------------------------------------
# The Windows program's web server, reached with curl from Linux.
echo "-- phone links"
PHONE_PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
PHONE_VIEW=viewTokenForTheWineTest001
PHONE_CONTROL=controlTokenForTheWineTest1
printf '[配置]\r\n远程=1\r\n远程端口=%s\r\n远程查看令牌=%s\r\n远程控制令牌=%s\r\n' \
  "$PHONE_PORT" "$PHONE_VIEW" "$PHONE_CONTROL" >"$APPDIR/SysSet.ini"
run_alone
require "the setup window appears" wait_for 30 has_window "$SETUP_TITLE"
# phone METHOD PATH TOKEN [CURL ARGUMENTS...]: the answer's body, then its status on a line.
phone() {
  local method=$1 path=$2 token=$3
  shift 3
  curl -s -o - -w '\n%{http_code}' -X "$method" -H "Authorization: Bearer $token" "$@" \
    "http://127.0.0.1:$PHONE_PORT$path" 2>/dev/null
}
phone_says() {
  local answer
  answer=$(phone "$@")
  DETAIL="answer: ${answer:0:300}"
  [[ $answer == *"$EXPECTED"* ]]
}
EXPECTED=$'"mode":"none"'
check "curl from Linux reaches the program's server: no timer" \
  wait_for 30 phone_says GET /api/state "$PHONE_VIEW"
said_where() {
  DETAIL="standard error: $(tr -d '\r' <"$WORK/alone.err" | head -c 300)"
  grep -q "Phone links: listening on port $PHONE_PORT" "$WORK/alone.err" &&
    ! grep -q "$PHONE_CONTROL" "$WORK/alone.err"
}
check "standard error says where, and no token" said_where
EXPECTED='<html'
check "the view page is served" phone_says GET "/v/$PHONE_VIEW" ""
# The options dialog shows the two links as QR codes: read off the screen, they are the links.
phone_codes() {
  local codes
  codes=$(zbarimg --quiet --raw -Sdisable -Sqrcode.enable "$(shot 09-options-with-codes)" \
    2>/dev/null | tr -d '\r')
  DETAIL="codes read: $(tr '\n' ' ' <<<"$codes")"
  [ "$(grep -c . <<<"$codes")" = 2 ] &&
    grep -x "http://[^/]*:$PHONE_PORT/v/$PHONE_VIEW" <<<"$codes" >/dev/null &&
    grep -x "http://[^/]*:$PHONE_PORT/c/$PHONE_CONTROL" <<<"$codes" >/dev/null
}
check "选项 chosen from the tray menu opens the options dialog" \
  eval 'choose_in_tray_menu 6 1 && wait_for 10 has_window "$OPTIONS_TITLE"'
check "it shows the two links as QR codes that a reader reads" wait_for 10 phone_codes
check "Esc closes it" eval 'activate "$(visible_window "$OPTIONS_TITLE")" && xdotool key Escape &&
  wait_for 5 no_window "$OPTIONS_TITLE"'
EXPECTED='"mode":"countdown"'
check "POST /api/start length=2:00 starts a countdown" \
  phone_says POST /api/start "$PHONE_CONTROL" -d length=2:00
check "its digits show on the desktop" wait_for 10 has_window "$DIGITS_TITLE"
EXPECTED='"paused":true'
check "POST /api/pause pauses it" phone_says POST /api/pause "$PHONE_CONTROL"
EXPECTED=$'\n403'
check "the view token steers nothing (403)" phone_says POST /api/resume "$PHONE_VIEW"
EXPECTED='"mode":"none"'
check "POST /api/stop stops it, with no question" phone_says POST /api/stop "$PHONE_CONTROL"
check "the setup window is back" wait_for 10 has_window "$SETUP_TITLE"

echo "-- in English"
# The same program for a user whose Windows speaks English: the digits window's title is the
# English one, and a bad argument is told in English.
rm -f "$APPDIR/SysSet.ini"
stop_wine_prefix
LC_MESSAGES=en_US.UTF-8 "$WINE64" "$APPDIR/speaker-timer.exe" 1 \
  >"$WORK/english.out" 2>"$WORK/english.err" &
PIDS+=("$!")
check "an English Windows gets the English digits window" wait_for 30 has_window '^Timer$'
check "no Chinese title beside it" no_window "$DIGITS_TITLE"
stop_wine_prefix
english_refusal() {
  local said
  said=$(LC_MESSAGES=en_US.UTF-8 "$WINE64" cmd /c \
    "$(winepath_of "$APPDIR/speaker-timer.exe")" --bogus 2>&1 | tr -d '\r')
  DETAIL="said: $said"
  [[ $said == *'unknown option "--bogus"; see --help for the usage'* ]]
}
check "a bad argument is told in English" english_refusal

finish
