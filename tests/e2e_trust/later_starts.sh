#!/usr/bin/env bash
# Later starts reach the copy that runs, on a private virtual desktop (Xvfb and openbox), first
# with a tray host (trayer), then without one:
#  - `speaker-timer 1` starts a one-minute countdown in the running copy and ends at once with
#    status 0; `--count-up` over a running timer asks the running copy's stop question first
#    (No keeps the countdown, Yes starts the stopwatch);
#  - a plain later start shows 程序已启动 (the running copy has its tray icon) and ends with 0;
#  - a running copy that does not answer (stopped with SIGSTOP): the later start says so, shows
#    程序已启动 and ends with status 1, and the request is not carried out once the copy wakes;
#  - without a tray: time up leaves 00:00 on screen until the reminder has gone, then the setup
#    window comes back; a plain later start pops the running copy's menu at the pointer, and
#    退出 in it ends the program.
#
# Usage: later_starts.sh <path-to-speaker-timer>
# Prints one line per check and ends with "N passed, N failed"; exits non-zero on any failure.
set -u -o pipefail

# shellcheck source=scripts/lib/desktop.sh
source "$(dirname "$0")/../../scripts/lib/desktop.sh"
# shellcheck source=scripts/lib/checks.sh
source "$(dirname "$0")/../../scripts/lib/checks.sh"
# shellcheck source=scripts/lib/private_copy.sh
source "$(dirname "$0")/../../scripts/lib/private_copy.sh"
# shellcheck source=scripts/lib/trace.sh
source "$(dirname "$0")/../../scripts/lib/trace.sh"
program_given "<path-to-speaker-timer>" "${1:-}"
SETUP_TITLE='MaredoCorvaskBY:Lindqvar'
COUNTDOWN_TITLE='提示窗体'
COUNTUP_TITLE='Form1'
REFUSAL_TITLE='错误提示'
QUESTION_TITLE='提示'

start_private_copy later "$1"
TRACE="$WORK/trace"


# Presses KEY in the window titled TITLE (the first one), as a person would.
answer() {
  local box
  box=$(windows "$1" | head -n1)
  [ -n "$box" ] || { DETAIL="no $1 window"; return 1; }
  activate "$box"
  xdotool key "$2"
  wait_for 5 absent "$1"
}


echo "-- with a tray"
start_virtual_desktop "$WORK" tray || finish
start_running_copy
require "the running copy shows its setup window" wait_for 30 shown "$SETUP_TITLE"

MARK=$(trace_mark)
later 1
check "a later start with a length ends at once with status 0" later_ends_with 10 0
check "the running copy counts down from 01:00" wait_for 10 window_shows_text "$COUNTDOWN_TITLE" "$MARK" 01:00
check "its setup window is hidden" wait_for 5 absent "$SETUP_TITLE"

later --count-up
check "--count-up over the countdown ends with status 0" later_ends_with 10 0
require "the running copy asks its stop question" wait_for 10 shown "$QUESTION_TITLE"
check "No closes the question" answer "$QUESTION_TITLE" Escape
MARK=$(trace_mark)
check "after No the countdown goes on" wait_for 5 window_shows_text "$COUNTDOWN_TITLE" "$MARK" 00:5[0-9]
check "and no stopwatch appears" absent "$COUNTUP_TITLE"

MARK=$(trace_mark)
later --count-up
check "--count-up again ends with status 0" later_ends_with 10 0
require "the stop question comes again" wait_for 10 shown "$QUESTION_TITLE"
check "Yes closes the question" answer "$QUESTION_TITLE" Return
check "after Yes the stopwatch counts from 00:00" wait_for 10 window_shows_text "$COUNTUP_TITLE" "$MARK" 00:00
check "and the countdown is gone" wait_for 5 absent "$COUNTDOWN_TITLE"

later
check "a plain later start shows 程序已启动" wait_for 10 shown "$REFUSAL_TITLE"
check "the box belongs to the later start" \
  eval '[ "$(xdotool getwindowpid "$(windows "$REFUSAL_TITLE" | head -n1)")" = "$LATER" ]'
answer "$REFUSAL_TITLE" Return
check "it ends with status 0 once the box is closed" later_ends_with 10 0

echo "-- a running copy that does not answer"
kill -STOP "$RUNNING"
MARK=$(trace_mark)
later 5
check "the later start shows 程序已启动 after waiting" wait_for 20 shown "$REFUSAL_TITLE"
answer "$REFUSAL_TITLE" Return
check "it ends with status 1" later_ends_with 10 1
check "it says on standard error that nothing answered" \
  eval 'grep -F "did not answer" "$WORK/later.log" >/dev/null'
kill -CONT "$RUNNING"
sleep 3
check "woken, the running copy does not start what nobody waits for any more" \
  eval '! window_digits_after "$COUNTDOWN_TITLE" "$MARK" | grep . >/dev/null'
check "and goes on counting up" wait_for 5 window_shows_text "$COUNTUP_TITLE" "$MARK" '00:[0-9][0-9]'
stop_pid "$RUNNING"
stop_virtual_desktop

echo "-- without a tray"
start_virtual_desktop "$WORK" || finish
start_running_copy 0
require "a countdown of 0 minutes shows 00:00" wait_for 30 shown "$COUNTDOWN_TITLE"
check "00:00 stays on screen while the reminder is up" \
  eval 'sleep 5; shown "$COUNTDOWN_TITLE" && ! shown "$SETUP_TITLE"'
check "once the reminder has gone the setup window comes back" wait_for 30 shown "$SETUP_TITLE"
check "and the digits are gone" wait_for 5 absent "$COUNTDOWN_TITLE"

count_windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }
BEFORE=$(count_windows_of "$RUNNING")
xdotool mousemove 400 300
later
check "a plain later start ends at once with status 0" later_ends_with 10 0
check "and shows nothing of its own" eval '! shown "$REFUSAL_TITLE"'
check "the running copy pops its menu up" \
  wait_for 10 eval '[ "$(count_windows_of "$RUNNING")" -gt "$BEFORE" ]'
sleep 0.5
xdotool key x
check "退出(&X) in that menu ends the program" wait_for 10 ended "$RUNNING"
finish
