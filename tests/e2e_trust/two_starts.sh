#!/usr/bin/env bash
# Two starts of the real program at the same moment, on a private virtual desktop (Xvfb, openbox
# and a tray host): exactly one copy runs and shows the setup window, the other hands its plain
# start to it, is told that the running copy has its tray icon, shows the refusal box 程序已启动
# and ends once it is closed. The copy that runs is then killed with kill -9, and the
# next pair starts at once, so every round after the first also starts over a lock left by a
# killed process; every other time that process is a zombie nobody has reaped, whose process ID
# still exists. Last, a single start after kill -9 runs without a refusal.
#
# Usage: two_starts.sh <path-to-speaker-timer> [rounds=5]
# Prints one line per check and ends with "N passed, N failed"; exits non-zero on any failure.
set -u -o pipefail

# ended, running, wait_for, windows_titled, windows_counted, activate, start_virtual_desktop,
# stop_virtual_desktop.
# shellcheck source=scripts/lib/desktop.sh
source "$(dirname "$0")/../../scripts/lib/desktop.sh"
# program_given, stop_pid, check, require, finish, equals.
# shellcheck source=scripts/lib/checks.sh
source "$(dirname "$0")/../../scripts/lib/checks.sh"
# start_private_copy, cleanup, windows.
# shellcheck source=scripts/lib/private_copy.sh
source "$(dirname "$0")/../../scripts/lib/private_copy.sh"
program_given "<path-to-speaker-timer> [rounds]" "${1:-}"
ROUNDS=${2:-5}
SETUP_TITLE='MaredoCorvaskBY:Lindqvar'
REFUSAL_TITLE='错误提示'

start_private_copy starts "$1"

zombie() { [ "$(awk '/^State:/ {print $2}' "/proc/$1/status" 2>/dev/null)" = Z ]; }

# A search that fails while windows come and go gives no count (see windows_titled); a count of
# none takes two answered searches in a row.
window_count() { windows_counted "^$1\$"; }
count_is() {
  local n
  n=$(window_count "$1") && [ "$n" -eq "$2" ]
}
# A count holds when it is seen five times over half a second.
count_stays() {
  local i
  for i in 1 2 3 4 5; do
    count_is "$1" "$2" || return 1
    sleep 0.1
  done
}
both_shown() { count_is "$SETUP_TITLE" 1 && count_is "$REFUSAL_TITLE" 1; }
window_pid() { xdotool getwindowpid "$(windows "$1" | head -n1)" 2>/dev/null; }
one_of() {
  local wanted=$1
  shift
  local pid
  for pid in "$@"; do [ "$pid" = "$wanted" ] && return 0; done
  return 1
}

# Presses Return in the refusal box, as a person would. Not `xdotool key --window`: the box
# closes on the key press, the window is gone before the release, and xdotool stops on the error
# without releasing the key; the held key then repeats into the next box.
close_refusal_box() {
  local box
  box=$(windows "$REFUSAL_TITLE" | head -n1)
  [ -n "$box" ] || return 0
  activate "$box"
  xdotool key Return
}

# --- The desktop
start_virtual_desktop "$WORK" tray || finish

# Starts two copies that wait for the same signal and then begin together; sets FIRST and SECOND.
# With "unreaped" their parent is a process that never collects its ended children, so a copy
# killed later stays a zombie, still holding its process ID (as when the desktop that started it
# does not reap).
start_two_at_once() {
  local parent=$1 i
  rm -f "$WORK/go" "$WORK/pid1" "$WORK/pid2"
  launch() {
    echo "$BASHPID" >"$WORK/pid$1.tmp"
    mv "$WORK/pid$1.tmp" "$WORK/pid$1"
    while [ ! -e "$WORK/go" ]; do :; done
    exec "$BINARY" >"$WORK/copy$1.log" 2>&1
  }
  if [ "$parent" = unreaped ]; then
    (
      launch 1 &
      launch 2 &
      exec sleep 3600
    ) &
  else
    launch 1 &
    launch 2 &
  fi
  PIDS+=($!)
  wait_for 10 test -e "$WORK/pid1" -a -e "$WORK/pid2"
  FIRST=$(cat "$WORK/pid1")
  SECOND=$(cat "$WORK/pid2")
  PIDS+=("$FIRST" "$SECOND")
  # Each copy writes its process ID just before it starts to wait for the signal, so with both
  # IDs there both are ready.
  touch "$WORK/go"
}

for round in $(seq "$ROUNDS"); do
  # Every other pair has a parent that does not reap, so the copy killed at the end of that
  # round leaves a zombie's lock for the next pair.
  parent=reaped
  [ $((round % 2)) -eq 0 ] && parent=unreaped
  if [ "$round" -eq 1 ]; then
    echo "-- round 1: two starts at once"
  elif [ "$parent" = reaped ]; then
    echo "-- round $round: two starts at once, over the lock of a killed copy that is a zombie"
  else
    echo "-- round $round: two starts at once, right after kill -9 of the copy that ran"
  fi
  start_two_at_once "$parent"
  if ! check "one setup window and one refusal box appear" wait_for 30 both_shown; then
    echo "      setup windows: $(window_count "$SETUP_TITLE"), refusal boxes: $(window_count "$REFUSAL_TITLE")"
    for pid in "$FIRST" "$SECOND"; do
      if ended "$pid"; then
        echo "      copy $pid: ended"
      else
        echo "      copy $pid: running"
      fi
    done
    sed 's/^/      first: /' "$WORK/copy1.log"
    sed 's/^/      second: /' "$WORK/copy2.log"
  fi
  WINNER=$(window_pid "$SETUP_TITLE")
  REFUSED=$(window_pid "$REFUSAL_TITLE")
  check "the setup window and the refusal box belong to the two copies, one each" \
    eval 'one_of "$WINNER" "$FIRST" "$SECOND" && one_of "$REFUSED" "$FIRST" "$SECOND" && [ "$WINNER" != "$REFUSED" ]'
  close_refusal_box
  check "the refused copy ends once its box is closed" \
    eval '[ -n "$REFUSED" ] && wait_for 10 ended "$REFUSED"'
  check "the other copy keeps running" eval '[ -n "$WINNER" ] && running "$WINNER"'
  check "still exactly one setup window" wait_for 5 count_stays "$SETUP_TITLE" 1
  # Whatever happened, end both before the next round.
  kill -KILL "$FIRST" "$SECOND" 2>/dev/null
  wait_for 10 eval 'ended "$FIRST" && ended "$SECOND"'
  if [ "$parent" = unreaped ] && [ -n "$WINNER" ]; then
    check "the killed copy stays a zombie for the next round" zombie "$WINNER"
  fi
  wait_for 10 count_is "$SETUP_TITLE" 0
done

echo "-- a single start after kill -9"
"$BINARY" >"$WORK/single.log" 2>&1 &
SINGLE=$!
PIDS+=("$SINGLE")
check "the setup window appears" wait_for 30 count_is "$SETUP_TITLE" 1
check "one setup window and no refusal box" \
  eval 'wait_for 5 count_stays "$SETUP_TITLE" 1 && count_stays "$REFUSAL_TITLE" 0' 
check "the copy keeps running" running "$SINGLE"
finish
