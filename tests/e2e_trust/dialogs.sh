#!/usr/bin/env bash
# The program's boxes and dialogs on a private virtual desktop (Xvfb, openbox, trayer), driven as
# a person does with the tray menu and the keyboard:
#  - with the setup window showing (it floats on top), the colour dialog chosen from the tray
#    menu opens in front of it and has the keyboard; with a countdown running and the About window
#    showing, 计时停止 asks its question in front of that window, with the keyboard;
#  - the options dialog starts with the keyboard on its first check box, whose focus is drawn; Esc
#    closes it storing nothing, Enter on a check box is 确定; Esc closes the About window;
#  - the colour dialog opens on the digits' colour (确定 at once stores it), and black chosen there
#    turns the digits black and is stored as 颜色=0;
#  - with no timer running, 计时停止 in the tray menu is greyed: a click on it does nothing.
#
# Usage: dialogs.sh <path-to-speaker-timer>
# Prints one line per check and ends with "N passed, N failed"; exits non-zero on any failure.

# Most functions here are called through check and wait_for, which shellcheck does not follow.
# shellcheck disable=SC2317
set -u -o pipefail

# shellcheck source=scripts/lib/desktop.sh
source "$(dirname "$0")/../../scripts/lib/desktop.sh"
# shellcheck source=scripts/lib/checks.sh
source "$(dirname "$0")/../../scripts/lib/checks.sh"
# shellcheck source=scripts/lib/tray.sh
source "$(dirname "$0")/../../scripts/lib/tray.sh"
# shellcheck source=scripts/lib/private_copy.sh
source "$(dirname "$0")/../../scripts/lib/private_copy.sh"
# has_line.
# shellcheck source=scripts/lib/settings.sh
source "$(dirname "$0")/../../scripts/lib/settings.sh"
program_given "<path-to-speaker-timer>" "${1:-}"
SETUP_TITLE='MaredoCorvaskBY:Lindqvar'
COUNTDOWN_TITLE='提示窗体'
QUESTION_TITLE='提示'
COLOUR_TITLE='颜色'
OPTIONS_TITLE='选项'
ABOUT_TITLE='关于本程序'

start_private_copy dialogs "$1"

window_of() { windows "$1" | head -n 1; }
settings_have() { has_line "$SETTINGS" "$1"; }

# Presses KEY in the window titled TITLE, which has the keyboard, and waits for it to go.
press_in() {
  local window
  window=$(window_of "$1")
  activate "$window" || { DETAIL="$1 does not take the keyboard"; return 1; }
  xdotool key "$2"
  wait_for 5 absent "$1"
}

TRACE="$WORK/trace"
# The colour of the countdown's digits as the program's trace last recorded it (OLE value).
digit_colour() { awk -F'\t' '$2 == "提示窗体" && $3 == "digits" {c = $6} END {print c}' "$TRACE"; }
digits_are() {
  local colour
  colour=$(digit_colour)
  DETAIL="the digits' colour is ${colour:-unknown}"
  [ "$colour" = "$1" ]
}

start_app() {
  (cd / && SPEAKER_TIMER_TRACE="$TRACE" exec "$BINARY" "$@") >>"$WORK/program.log" 2>&1 &
  APP=$!
  disown "$APP"
  PIDS+=("$APP")
}

echo "-- desktop"
require "virtual desktop with a tray is up" start_virtual_desktop "$WORK" tray
start_app
require "the setup window shows" wait_for 30 shown "$SETUP_TITLE"
SETUP=$(window_of "$SETUP_TITLE")

# --- Boxes and dialogs in front of the program's floating windows ------------------------------
echo "-- in front"
check "设置计时数字颜色 chosen from the tray menu" choose_in_tray_menu s
require "the colour dialog opens" wait_for 10 shown "$COLOUR_TITLE"
COLOUR=$(window_of "$COLOUR_TITLE")
import -window root "$ART/colour-over-setup.png" 2>/dev/null
check "it opens in front of the setup window, with the keyboard" \
  wait_for 5 in_front_with_keyboard "$COLOUR" "$SETUP"
check "Esc closes the colour dialog" press_in "$COLOUR_TITLE" Escape

# A countdown, then the About window from the tray over it, then 计时停止 from the tray.
activate "$SETUP"
xdotool type --delay 30 5
xdotool key Return
require "a countdown starts" wait_for 10 shown "$COUNTDOWN_TITLE"
check "关于 chosen from the tray menu" choose_in_tray_menu a
require "the About window shows" wait_for 10 shown "$ABOUT_TITLE"
ABOUT=$(window_of "$ABOUT_TITLE")
check "计时停止 chosen from the tray menu" choose_in_tray_menu Down Return
require "its question shows" wait_for 10 shown "$QUESTION_TITLE"
QUESTION=$(window_of "$QUESTION_TITLE")
import -window root "$ART/question-over-about.png" 2>/dev/null
check "the question is in front of the About window, with the keyboard" \
  wait_for 5 in_front_with_keyboard "$QUESTION" "$ABOUT"
check "No (Esc) answers it" press_in "$QUESTION_TITLE" Escape
check "the countdown goes on" shown "$COUNTDOWN_TITLE"

# --- The keys of a dialog ------------------------------------------------------------------------
echo "-- dialog keys"
check "Esc closes the About window" press_in "$ABOUT_TITLE" Escape
check "the About window stays loaded behind the tray" wait_for 5 find_tray_icon

check "选项 chosen from the tray menu" choose_in_tray_menu o
require "the options dialog opens" wait_for 10 shown "$OPTIONS_TITLE"
OPTIONS=$(window_of "$OPTIONS_TITLE")
X=$(xwininfo -id "$OPTIONS" | awk '/Absolute upper-left X:/ {print $4}')
Y=$(xwininfo -id "$OPTIONS" | awk '/Absolute upper-left Y:/ {print $4}')
# The first check box's row: its mark and the start of its caption.
BOX_GEOM="200x28+$((X + 10))+$((Y + 12))"
activate "$OPTIONS"
sleep 0.5
import -window root -crop "$BOX_GEOM" "$ART/box-focused.png" 2>/dev/null
# Space on the first field turns it on: the keyboard starts there.
xdotool key space
sleep 0.3
xdotool key Tab
sleep 0.5
import -window root -crop "$BOX_GEOM" "$ART/box-unfocused.png" 2>/dev/null
xdotool key shift+Tab
sleep 0.5
import -window root -crop "$BOX_GEOM" "$ART/box-refocused.png" 2>/dev/null
changed_pixels() {
  compare -metric AE "$1" "$2" null: 2>&1 | awk '{print int($1)}'
}
focus_drawn() {
  local n
  n=$(changed_pixels "$ART/box-refocused.png" "$ART/box-unfocused.png")
  DETAIL="$n pixels differ between the focused and the unfocused check box"
  [ "${n:-0}" -gt 20 ]
}
check "the check box with the keyboard shows its focus" focus_drawn
xdotool key Escape
check "Esc closes the options dialog" wait_for 5 absent "$OPTIONS_TITLE"
no_overtime_stored() {
  ! settings_text "$SETTINGS" | grep '^超时计时=' >/dev/null || { DETAIL="SysSet.ini: $(settings_text "$SETTINGS" | tr '\n' ' ')"; return 1; }
}
check "Esc stores nothing" no_overtime_stored

check "选项 chosen again" choose_in_tray_menu o
require "the options dialog opens again" wait_for 10 shown "$OPTIONS_TITLE"
activate "$(window_of "$OPTIONS_TITLE")"
sleep 0.3
xdotool key space
sleep 0.3
xdotool key Return
check "Enter on the check box closes the options dialog" wait_for 5 absent "$OPTIONS_TITLE"
check "and stores the change as 确定 does (超时计时=1)" wait_for 5 settings_have "超时计时=1"

# --- The colour dialog's first colour, and black ---------------------------------------------------
echo "-- digit colours"
check "设置计时数字颜色 chosen during the countdown" choose_in_tray_menu s
require "the colour dialog opens" wait_for 10 shown "$COLOUR_TITLE"
check "确定 at once" press_in "$COLOUR_TITLE" Return
check "stores the digits' own colour: the dialog opened on it (颜色=12582912)" \
  wait_for 5 settings_have "颜色=12582912"
check "设置计时数字颜色 chosen again" choose_in_tray_menu s
require "the colour dialog opens again" wait_for 10 shown "$COLOUR_TITLE"
choose_black() {
  activate "$(window_of "$COLOUR_TITLE")" || return 1
  # HTML(H): the dialog's colour as text.
  xdotool key alt+h
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 30 '#000000'
  sleep 0.3
  xdotool key Return
  wait_for 5 absent "$COLOUR_TITLE"
}
check "black typed into the dialog and 确定" choose_black
check "is stored (颜色=0)" wait_for 5 settings_have "颜色=0"
check "and the digits turn black" wait_for 5 digits_are 0

# --- Greyed items with no timer running -----------------------------------------------------------
echo "-- the tray menu with no timer"
check "计时停止 chosen during the countdown" choose_in_tray_menu Down Return
require "its question shows" wait_for 10 shown "$QUESTION_TITLE"
check "Yes (Enter) stops the countdown" press_in "$QUESTION_TITLE" Return
check "the setup window is back" wait_for 10 shown "$SETUP_TITLE"
click_greyed_stop() {
  local before x y
  find_tray_icon || return 1
  before=$(popup_windows)
  xdotool mousemove "$ICON_X" "$ICON_Y" click 3
  wait_for 10 new_popup "$before" || { DETAIL="no menu" && return 1; }
  sleep 0.5
  x=$(xwininfo -id "$MENU" | awk '/Absolute upper-left X:/ {print $4}')
  y=$(xwininfo -id "$MENU" | awk '/Absolute upper-left Y:/ {print $4}')
  # The first item, 计时停止.
  xdotool mousemove $((x + 40)) $((y + 12)) click 1
  sleep 1.5
  ! shown "$QUESTION_TITLE" || { DETAIL="the stop question shows"; return 1; }
  xwininfo -id "$MENU" 2>/dev/null | grep 'IsViewable' >/dev/null ||
    { DETAIL="the menu closed as if the item were chosen"; return 1; }
  xdotool key Escape
  wait_for 5 menu_closed
}
check "a click on the greyed 计时停止 does nothing" click_greyed_stop

finish
