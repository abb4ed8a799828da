#!/usr/bin/env bash
# A real-clock countdown under load: starts the program on a virtual display, starts a countdown
# of `minutes` (10 by default) with one busy loop per core running, and reads from the program's
# label trace when each second was shown. Reports how far the end (00:00) lands from
# start + minutes x 60 s (the goal: within 50 ms) and how late the seconds came on the way.
# A measurement, not a test.
#   bash bench/countdown_soak.sh [minutes=10] [program=build/speaker-timer]
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/desktop.sh
source scripts/lib/desktop.sh
minutes="${1:-10}"
program=$(readlink -f "${2:-build/speaker-timer}")
[ -x "$program" ] || { echo "no program at $program (run scripts/build.sh first)" >&2; exit 2; }

work=$(mktemp -d)
chmod 700 "$work"
mkdir -p "$work/program" "$work/runtime"
chmod 700 "$work/runtime"
# A copy of its own, with a settings file that holds the talk length: the entry shows it at start.
copy_program "$program" "$work/program/speaker-timer"
printf '[\xC5\xE4\xD6\xC3]\r\n\xC4\xAC\xC8\xCF\xCA\xB1\xBC\xE4=%s\r\n' "$minutes" >"$work/program/SysSet.ini"
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
trace="$work/trace.tsv"

pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill -KILL "${pids[$i]}" 2>/dev/null || true; done
  stop_virtual_desktop
  [ -n "${SOAK_KEEP:-}" ] && cp "$trace" "$SOAK_KEEP" 2>/dev/null; rm -rf "$work"
}
trap cleanup EXIT

start_virtual_desktop "$work"

SPEAKER_TIMER_TRACE="$trace" "$work/program/speaker-timer" >"$work/program.log" 2>&1 &
pids+=($!)
window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^MaredoCorvaskBY:Lindqvar$' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the setup window did not appear" >&2; exit 1; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"

cores=$(nproc)
for _ in $(seq "$cores"); do
  (while :; do :; done) &
  pids+=($!)
done
echo "countdown of $minutes min with $cores busy loops (one per core); about $((minutes * 60 + 10)) s"
# The countdown button: 3600, 2580 twips, 1395 x 435, at 15 twips per pixel.
xdotool mousemove $((X + 286)) $((Y + 186)) click 1

# Lines of the countdown window's digits: <ms> 提示窗体 digits <text> <visible> <colour>.
digits() { awk -F'\t' '$2 == "提示窗体" && $3 == "digits"' "$trace" 2>/dev/null; }
limit=$(($(date +%s) + minutes * 60 + 60))
until digits | awk -F'\t' '$4 == "00:00" {found = 1} END {exit !found}'; do
  [ "$(date +%s)" -lt "$limit" ] || { echo "the countdown did not reach 00:00 in time" >&2; exit 1; }
  sleep 1
done

# From the line that shows the talk length (after the label's design text), each change of the
# text is the next second: tick n is due at start + n x 1000 ms.
if [ "$minutes" -lt 60 ]; then
  first=$(printf '%02d:00' "$minutes")
else
  first=$(printf '%02d:%02d:00' $((minutes / 60)) $((minutes % 60)))
fi
digits | awk -F'\t' -v minutes="$minutes" -v first="$first" '
  !started && $4 == first { started = 1; start = $1; previous = $4; next }
  started && $4 != previous {
    n++
    late = $1 - (start + n * 1000)
    sum += late
    if (n == 1 || late > worst) worst = late
    if (n == 1 || late < earliest) earliest = late
    previous = $4
    if ($4 == "00:00") { end = $1 - start; exit }
  }
  END {
    goal = minutes * 60000
    printf "%s shown, then %d seconds to %s\n", first, n, previous
    printf "end (00:00) at %.3f s after the start: %+d ms against %d s\n", end / 1000, end - goal, goal / 1000
    printf "each second against start + n x 1000 ms: mean %+.1f ms, latest %+d ms, earliest %+d ms\n", sum / n, worst, earliest
    printf "%s 50 ms of %d s\n", (end - goal <= 50 && end - goal >= -50) ? "within" : "NOT within", goal / 1000
  }'
