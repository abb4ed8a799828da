#!/usr/bin/env bash
# How much the timer costs a speaker's laptop, side by side with plain Qt programs doing the same
# job, measured interleaved in one run on a private Xvfb with openbox and a tray:
#   - start: exec to the setup window mapped, main-thread CPU until then, peak RSS
#     (against a bare 403x252 window with one Chinese label in the program's font);
#   - while counting: wake-ups (voluntary context switches of all threads), CPU per minute,
#     worst lateness of a shown second against the first one + n s, skipped or repeated seconds,
#     private anonymous memory and RSS (against a bare label ticking once a second);
# idle and with every core busy. Prints min/median/max of each, ours against the anchor.
#   bash bench/frugal.sh [seconds counted per run=30] [rounds=3] [start-up pairs=10]
# (after scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/desktop.sh
source scripts/lib/desktop.sh
# shellcheck source=scripts/lib/measure.sh
source scripts/lib/measure.sh
seconds="${1:-30}"
rounds="${2:-3}"
pairs="${3:-10}"
for tool in build/speaker-timer build/bench_anchor build/map_waiter; do
  [ -x "$tool" ] || { echo "$tool is missing: build with -DSPEAKER_TIMER_BUILD_QT=ON" >&2 && exit 1; }
done
work=$(mktemp -d)
chmod 700 "$work"
export XDG_RUNTIME_DIR="$work"
hogs=()
stop_hogs() {
  [ ${#hogs[@]} -eq 0 ] || kill "${hogs[@]}" 2>/dev/null || true
  hogs=()
}
trap 'stop_hogs; stop_virtual_desktop; rm -rf "$work"' EXIT
# A copy of its own, so the settings it writes stay in the scratch folder.
mkdir "$work/app"
copy_program build/speaker-timer "$work/app/speaker-timer"
ours=("$work/app/speaker-timer")
anchor=("$PWD/build/bench_anchor")
start_virtual_desktop "$work" tray
results="$work/results.tsv"

# measure_start NAME TITLE COMMAND...: one start, one line in the results.
measure_start() {
  local name=$1 title=$2 line
  shift 2
  line=$(build/map_waiter "$title" "$@" 2>/dev/null) || { echo "$name did not map" >&2 && return 0; }
  read -r ms cpu kb <<<"$line"
  printf '%s\tstart: exec to mapped (ms)\t%s\n' "$name" "$ms" >>"$results"
  printf '%s\tstart: main-thread CPU (ms)\t%s\n' "$name" "$cpu" >>"$results"
  printf '%s\tstart: peak RSS (kB)\t%s\n' "$name" "$kb" >>"$results"
  sleep 0.3
}

# measure_counting NAME COMMAND...: counts for $seconds after a settling pause. The pause outlasts
# the program's tray greeting (ten seconds from start), a start-up cost the anchor has no part of.
measure_counting() {
  local name=$1 trace="$work/trace" pid s0 s1 c0 c1
  shift
  rm -f "$trace"
  SPEAKER_TIMER_TRACE="$trace" "$@" >/dev/null 2>&1 &
  pid=$!
  sleep 12
  s0=$(switches "$pid")
  c0=$(cpu_ns "$pid")
  sleep "$seconds"
  s1=$(switches "$pid")
  c1=$(cpu_ns "$pid")
  {
    printf '%s\tcounting: wake-ups per second\t%s\n' "$name" \
      "$(awk -v a="$s0" -v b="$s1" -v t="$seconds" 'BEGIN {printf "%.2f", (b - a) / t}')"
    printf '%s\tcounting: CPU per minute (ms)\t%s\n' "$name" \
      "$(awk -v a="$c0" -v b="$c1" -v t="$seconds" 'BEGIN {printf "%.1f", (b - a) / 1e6 * 60 / t}')"
    printf '%s\tcounting: private anonymous (kB)\t%s\n' "$name" \
      "$(awk '/^Anonymous:/ {print $2}' /proc/"$pid"/smaps_rollup)"
    printf '%s\tcounting: RSS (kB)\t%s\n' "$name" "$(awk '/^VmRSS:/ {print $2}' /proc/"$pid"/status)"
    # The digits' texts after the start-up (see tick_lateness).
    awk -F'\t' '$1 >= 2000' "$trace" | tick_lateness |
      awk -F'\t' -v name="$name" '{printf "%s\tcounting: worst lateness (ms)\t%s\n", name, $1
        printf "%s\tcounting: seconds skipped or repeated\t%s\n", name, $2
        printf "%s\tcounting: seconds shown\t%s\n", name, $3}'
  } >>"$results"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  sleep 0.5
}

run_all() {
  local condition=$1 i
  : >"$results"
  for ((i = 0; i < pairs; i++)); do
    measure_start ours 'MaredoCorvaskBY:Lindqvar' "${ours[@]}"
    measure_start anchor anchor "${anchor[@]}" window anchor
  done
  for ((i = 0; i < rounds; i++)); do
    measure_counting ours "${ours[@]}" 90
    measure_counting anchor "${anchor[@]}" ticker
  done
  echo "== $condition ($pairs start-up pairs, $rounds rounds of $seconds s counting)"
  python3 - "$results" <<'EOF'
import statistics, sys
rows = {}
for line in open(sys.argv[1], encoding="utf-8"):
    name, measure, value = line.rstrip("\n").split("\t")
    rows.setdefault(measure, {}).setdefault(name, []).append(float(value))
print(f"{'measure':42} {'ours min/median/max':>26} {'anchor min/median/max':>26} {'ratio':>6}")
for measure, by in rows.items():
    cells = []
    for name in ("ours", "anchor"):
        v = by.get(name, [])
        cells.append(f"{min(v):.1f}/{statistics.median(v):.1f}/{max(v):.1f}" if v else "-")
    o, a = (statistics.median(by[n]) if by.get(n) else 0 for n in ("ours", "anchor"))
    ratio = f"{o / a:.2f}" if a else "-"
    print(f"{measure:42} {cells[0]:>26} {cells[1]:>26} {ratio:>6}")
EOF
}

run_all idle
for _ in $(seq "$(nproc)"); do
  (while :; do :; done) &
  hogs+=($!)
done
run_all "every core busy ($(nproc) busy loops)"
stop_hogs
