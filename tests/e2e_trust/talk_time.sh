#!/usr/bin/env bash
# Lengths as speakers say them, end to end on a private virtual desktop (Xvfb, openbox, trayer):
#  - `speaker-timer 5:30` shows 05:30, then 05:29, and the tray icon's tooltip says when it ends;
#  - `speaker-timer +1` gives the running countdown a minute more (status 0), and the tooltip's
#    end moves a minute later; with no timer running it prints one line and ends with status 1;
#  - `speaker-timer @HH:MM` (the next minute of the clock) counts down and the reminder rises at
#    that minute;
#  - 加一分钟 chosen from the tray icon's menu adds 60 s to what the digits show;
#  - without a tray, 加一分钟 in the menu (popped up by a plain later start) adds 60 s to what the
#    digits show, and the menu's first line is the end.
# The digits and the tooltip are read from the program's trace (SPEAKER_TIMER_TRACE).
#
# Usage: talk_time.sh <path-to-speaker-timer>
# Prints one line per check and ends with "N passed, N failed"; exits non-zero on any failure.
set -u -o pipefail

# shellcheck source=scripts/lib/desktop.sh
source "$(dirname "$0")/../../scripts/lib/desktop.sh"
# shellcheck source=scripts/lib/checks.sh
source "$(dirname "$0")/../../scripts/lib/checks.sh"
# shellcheck source=scripts/lib/tray.sh
source "$(dirname "$0")/../../scripts/lib/tray.sh"
# shellcheck source=scripts/lib/private_copy.sh
source "$(dirname "$0")/../../scripts/lib/private_copy.sh"
# shellcheck source=scripts/lib/trace.sh
source "$(dirname "$0")/../../scripts/lib/trace.sh"
program_given "<path-to-speaker-timer>" "${1:-}"
SETUP_TITLE='MaredoCorvaskBY:Lindqvar'
COUNTDOWN_TITLE='提示窗体'
POPUP_TITLE='Form2'

start_private_copy talk "$1"
TRACE="$WORK/trace"

count_windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }

echo "-- with a tray"
start_virtual_desktop "$WORK" tray || finish

later +1
check "+1 with no copy running ends with status 1" later_ends_with 10 1
check "and says so in one line" eval '[ "$(wc -l <"$WORK/later.log")" = 1 ]'

STARTED=$(date +%s)
start_running_copy 5:30
require "speaker-timer 5:30 shows its digits" wait_for 30 shown "$COUNTDOWN_TITLE"
check "the countdown shows 05:30" wait_for 5 shows_text 0 05:30
check "then 05:29" wait_for 5 shows_then 0 05:30 05:29
check "the tooltip says when it ends" wait_for 10 ends_near $((STARTED + 330)) 0

MARK=$(trace_mark)
later +1
check "speaker-timer +1 ends at once with status 0" later_ends_with 10 0
check "the digits gain a minute" wait_for 5 jumped "$MARK" 59
check "the tooltip's end moves a minute later" wait_for 5 ends_near $((STARTED + 390)) "$MARK"
MARK=$(trace_mark)
later -0:30
check "speaker-timer -0:30 ends with status 0" later_ends_with 10 0
check "the digits lose half a minute" wait_for 5 jumped "$MARK" -30
# 加一分钟 from the tray icon's menu: Down goes to stop, pause, hide, then to it.
# The menu is a window of this copy that was not there before (the count alone can stay the same:
# another of its small windows may go as the menu comes).
new_window_of() {
  xdotool search --onlyvisible --pid "$1" 2>/dev/null | grep -vxF -e "${2:-none}" >/dev/null
}
tray_menu_pops_up() {
  local before
  find_tray_icon "$RUNNING" || return 1
  before=$(xdotool search --onlyvisible --pid "$RUNNING" 2>/dev/null)
  xdotool mousemove "$ICON_X" "$ICON_Y" click 3
  wait_for 10 new_window_of "$RUNNING" "$before" || { DETAIL="no menu at $ICON_X,$ICON_Y"; return 1; }
}
MARK=$(trace_mark)
check "a right click on the tray icon pops its menu up" tray_menu_pops_up
sleep 0.5
xdotool key Down Down Down Down Return
check "加一分钟 from the tray menu adds 60 s to what the digits show" wait_for 5 jumped "$MARK" 59
stop_pid "$RUNNING"

# The next whole minute, at least 5 seconds away.
TARGET=$(date -d "+65 seconds" +%H:%M)
start_running_copy "@$TARGET"
require "speaker-timer @$TARGET shows its digits" wait_for 30 shown "$COUNTDOWN_TITLE"
check "its tooltip says it ends at $TARGET" wait_for 5 tip_starts 0 "结束于 $TARGET"
TARGET_EPOCH=$(date -d "$TARGET" +%s)
check "the reminder rises at $TARGET" wait_for 80 shown "$POPUP_TITLE"
NOW=$(date +%s)
check "not before that minute, and within 3 s of it" \
  eval '[ "$NOW" -ge "$TARGET_EPOCH" ] && [ "$NOW" -le $((TARGET_EPOCH + 3)) ]'
stop_pid "$RUNNING"
stop_virtual_desktop

echo "-- without a tray"
start_virtual_desktop "$WORK" || finish
start_running_copy 10
require "a countdown of 10 minutes shows its digits" wait_for 30 shown "$COUNTDOWN_TITLE"
wait_for 5 shows_text 0 09:5[0-9]
WINDOWS=$(count_windows_of "$RUNNING")
xdotool mousemove 400 300
MARK=$(trace_mark)
later
check "a plain later start ends with status 0" later_ends_with 10 0
check "the running copy pops its menu up" \
  wait_for 10 eval '[ "$(count_windows_of "$RUNNING")" -gt "$WINDOWS" ]'
sleep 0.5
# The greyed end line is passed over: stop, pause, hide, then 加一分钟.
xdotool key Down Down Down Down Return
check "加一分钟 adds 60 s to what the digits show" wait_for 5 jumped "$MARK" 59
finish
