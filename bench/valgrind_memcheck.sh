#!/usr/bin/env bash
# The program under valgrind's memcheck on a virtual desktop (Xvfb, openbox, trayer as tray host),
# in two runs:
#   1. a whole session: start, countdown of 0 minutes (the reminder rises at once), wait until it
#      has gone, then 退出 from the tray menu;
#   2. a refused second start: the refusal box, closed with Return (the program ends through its
#      normal teardown, so the leak summary means the most here).
# Reports invalid reads and writes, uses of uninitialised values, and the leaks whose stacks pass
# through the program's own code. Slow (a minute or two); not part of the tests.
#   bash bench/valgrind_memcheck.sh [program=build/speaker-timer]
# Full logs go to $VALGRIND_LOGS (default: a temporary folder, printed at the end).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# shellcheck source=scripts/lib/desktop.sh
source scripts/lib/desktop.sh
program=$(readlink -f "${1:-build/speaker-timer}")
[ -x "$program" ] || { echo "no program at $program (run scripts/build.sh first)" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is not installed (apt-get install valgrind)" >&2; exit 2; }

work=$(mktemp -d)
logs=${VALGRIND_LOGS:-$(mktemp -d "${TMPDIR:-/tmp}/valgrind-logs.XXXXXX")}
mkdir -p "$logs" "$work/program" "$work/runtime"
chmod 700 "$work/runtime"
copy_program "$program" "$work/program/speaker-timer"
# 默认时间=0 in code page 936: the countdown ends as soon as it starts.
printf '[\xC5\xE4\xD6\xC3]\r\n\xC4\xAC\xC8\xCF\xCA\xB1\xBC\xE4=0\r\n' >"$work/program/SysSet.ini"
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill -KILL "${pids[$i]}" 2>/dev/null || true; done
  stop_virtual_desktop
  rm -rf "$work"
}
trap cleanup EXIT

shown() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
first_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }

start_virtual_desktop "$work" tray

# One log per process (run.<pid>.log): a library may fork a helper, whose log repeats the parent's
# heap; only the program's own process counts.
memcheck() {
  valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
    --track-origins=yes --num-callers=40 --log-file="$logs/$1.%p.log" "$work/program/speaker-timer"
}

echo "== 1: a whole session under memcheck"
memcheck session >"$logs/session.out" 2>&1 &
session=$!
pids+=("$session")
wait_for 180 shown 'MaredoCorvaskBY:Lindqvar' || echo "the setup window did not appear"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$(first_window 'MaredoCorvaskBY:Lindqvar')")"
# The countdown button: 3600, 2580 twips, 1395 x 435, at 15 twips per pixel.
xdotool mousemove $((X + 286)) $((Y + 186)) click 1
sleep 20  # the reminder rises, blinks and slides away after eight seconds (slowly, here)
# The tray icon is the first in trayer's panel at the bottom left; 退出(&X) by its accelerator.
xdotool mousemove 16 784 click 3
sleep 3
xdotool key x
if ! wait_for 120 ended "$session"; then
  echo "the tray menu did not end the program: ending it with SIGTERM"
  pkill -TERM -P "$session" 2>/dev/null || true
  wait_for 60 ended "$session" || true
fi

echo "== 2: a refused second start under memcheck"
"$work/program/speaker-timer" >/dev/null 2>&1 &
holder=$!
pids+=("$holder")
wait_for 30 shown 'MaredoCorvaskBY:Lindqvar' || echo "the first copy did not start"
memcheck refused >"$logs/refused.out" 2>&1 &
refused=$!
pids+=("$refused")
if wait_for 180 shown '错误提示'; then
  sleep 2
  xdotool windowactivate "$(first_window '错误提示')" 2>/dev/null || true
  sleep 1
  xdotool key Return
else
  echo "the refusal box did not appear"
fi
wait_for 120 ended "$refused" || echo "the refused copy did not end"
kill -KILL "$holder" 2>/dev/null || true

# --- Summary
our_files=$(cd "$root/src" && find . -name '*.cpp' -o -name '*.h' | sed 's|.*/||' | sort -u |
  paste -sd'|')
for run in session refused; do
  log=""
  for candidate in "$logs/$run".*.log; do
    [ -e "$candidate" ] || continue
    parent=$(awk '/Parent PID:/ {print $NF; exit}' "$candidate")
    [ -e "$logs/$run.$parent.log" ] && continue  # a forked helper
    log=$candidate
  done
  echo "-- $run"
  [ -n "$log" ] || { echo "   no log"; continue; }
  grep -q 'Process terminating with default action' "$log" && echo "   (ended by a signal)"
  grep -E 'ERROR SUMMARY|definitely lost:|indirectly lost:|possibly lost:|still reachable:' "$log" |
    sed 's/^==[0-9]*== */   /'
  for kind in 'Invalid read' 'Invalid write' 'Invalid free' 'uninitialised' 'Mismatched free' \
    'overlap'; do
    count=$(grep -c "$kind" "$log" || true)
    [ "$count" -eq 0 ] || echo "   $count reports of: $kind"
  done
  # Ours: a report whose innermost frame outside the C library and valgrind's own replacements
  # (allocators, memcpy, ...) is in the program's source: an error in our code, or a block our
  # code allocated. Records are separated by a line holding only the "==pid==" prefix.
  awk -v ours="[(]($our_files):[0-9]+[)]" '
    function flush() {
      if (record != "" && mine) printf "%s\n", record
      record = ""; mine = 0; decided = 0
    }
    /^==[0-9]+== *$/ { flush(); next }
    /^==[0-9]+== / {
      line = $0
      sub(/^==[0-9]+== /, "", line)
      record = record "   " line "\n"
      if (decided || line !~ /^ +(at|by) /) next
      if (line ~ /vg_replace|vgpreload|libc[.]so|[(][A-Za-z0-9_-]+[.](c|S):[0-9]+[)]/) next
      decided = 1
      if (line ~ ours) mine = 1
    }
    END { flush() }
  ' "$log" >"$logs/$run.ours"
  records=$(grep -cE '^   [^ ]' "$logs/$run.ours" || true)
  echo "   reports in the program's own code: $records (in $logs/$run.ours)"
done
echo "logs: $logs"
