#!/usr/bin/env bash
# The phone links under load: the real program on a private virtual desktop (Xvfb, openbox and a
# tray) with 远程=1, a countdown started over the API, then many phones watching the view link.
#   - a countdown runs for SECONDS without viewers, then VIEWERS event streams are opened over
#     loopback (bench/phone_viewers.py) and kept for SECONDS, then closed. For both stretches:
#     the digits' worst tick lateness from the program's trace (as bench/frugal.sh reads it),
#     seconds skipped or repeated, the program's wake-ups and CPU time (all threads, and the main
#     thread alone). From the viewers: how many got an event in every second, the longest gap any
#     of them saw, the fan-out from first to last viewer;
#   - memory (VmRSS, VmHWM) before the viewers, during, right after they leave and each second
#     for 10 s after (it should stay flat), and the same after a second crowd for 10 s (memory
#     the first left behind should be used again, not added to);
#   - idle, no timer: the program's wake-ups per second with 远程=1 and no client against 远程=0,
#     ROUNDS rounds each, interleaved (the goal: at most 0.5 more a second), with the threads that
#     make them.
# Prints a table; a measurement, not a test.
#   bash bench/phone_load.sh [seconds=60] [viewers=200] [rounds=3] [program=build/speaker-timer]
# (after scripts/build.sh; `bash bench/phone_load.sh 10 200 1` is a quick run)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/desktop.sh
source scripts/lib/desktop.sh
# shellcheck source=scripts/lib/measure.sh
source scripts/lib/measure.sh
seconds="${1:-60}"
viewers="${2:-200}"
rounds="${3:-3}"
program=$(readlink -f "${4:-build/speaker-timer}")
[ -x "$program" ] || { echo "no program at $program (run scripts/build.sh first)" >&2 && exit 2; }

work=$(mktemp -d)
chmod 700 "$work"
mkdir -p "$work/app" "$work/runtime"
chmod 700 "$work/runtime"
copy_program "$program" "$work/app/speaker-timer"
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY
trace="$work/trace.tsv"
results="$work/results.tsv"
: >"$results"

pid=""
client=""
cleanup() {
  [ -z "$client" ] || kill "$client" 2>/dev/null || true
  [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
  stop_virtual_desktop
  rm -rf "$work"
}
trap cleanup EXIT

VIEW=viewTokenForThePhoneLoadBench
CONTROL=controlTokenForThePhoneLoadBench
# start_program REMOTE: the program with 远程=REMOTE on a free port (PORT), its trace in $trace;
# returns when its setup window shows (and, with 远程=1, when it listens).
start_program() {
  PORT=$(free_port)
  printf '[配置]\r\n远程=%s\r\n远程端口=%s\r\n远程查看令牌=%s\r\n远程控制令牌=%s\r\n' \
    "$1" "$PORT" "$VIEW" "$CONTROL" >"$work/app/SysSet.ini"
  rm -f "$trace"
  SPEAKER_TIMER_TRACE="$trace" "$work/app/speaker-timer" >"$work/program.log" 2>&1 &
  pid=$!
  wait_for 30 window_shown '^MaredoCorvaskBY:Lindqvar$' || { echo "the setup window did not show" >&2 && exit 1; }
  if [ "$1" = 1 ]; then
    wait_for 10 listening_on "$PORT" || { echo "the program does not listen on $PORT" >&2 && exit 1; }
  fi
}
stop_program() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  sleep 0.5
}
# api METHOD PATH [CURL ARGUMENTS...]: with the control token; prints the answer.
api() {
  local method=$1 path=$2
  shift 2
  curl -s -f -X "$method" -H "Authorization: Bearer $CONTROL" "$@" "http://127.0.0.1:$PORT$path"
}
row() { printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$results"; }
per_second() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN {printf "%.2f", (b - a) / t}'; }
ms() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.0f", (b - a) / 1e6}'; }
percent() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN {printf "%.2f", (b - a) / 1e7 / t}'; }
# lines_between FIRST LAST: the trace's lines after line FIRST up to line LAST.
lines_between() { sed -n "$(($1 + 1)),$2p" "$trace"; }
now_s() { date +%s.%N; }
trace_mark() { wc -l <"$trace"; }

load_at_start=$(cut -d' ' -f1-3 /proc/loadavg)
start_virtual_desktop "$work" tray

# --- idle, no timer: 远程=0 against 远程=1 with no client ---
# The settling pause outlasts the tray greeting (ten seconds from start).
for ((round = 1; round <= rounds; round++)); do
  for remote in 0 1; do
    start_program "$remote"
    sleep 12
    thread_switches "$pid" >"$work/threads0"
    s0=$(switches "$pid")
    sleep "$seconds"
    s1=$(switches "$pid")
    thread_switches "$pid" >"$work/threads1"
    row idle "远程=$remote" "$(per_second "$s0" "$s1" "$seconds")"
    # Per thread name: the switches made during the measurement, per second.
    awk -F'\t' -v t="$seconds" -v remote="$remote" '
      NR == FNR {before[$1] = $3; next}
      {made[$2] += $3 - ($1 in before ? before[$1] : 0)}
      END {for (name in made) printf "thread\t远程=%s %s\t%.2f\n", remote, name, made[name] / t}' \
      "$work/threads0" "$work/threads1" >>"$results"
    stop_program
  done
done

# --- a countdown without viewers, then with them ---
start_program 1
sleep 12
# Long enough for both stretches, the viewers' connecting and the time after.
minutes=$((2 * seconds / 60 + 8))
api POST /api/start --data-urlencode "length=$minutes" >/dev/null ||
  { echo "POST /api/start failed" >&2 && exit 1; }
sleep 3

# measure PHASE: samples, then after SECONDS (sampling memory each second), writes the phase's rows.
measure() {
  local phase=$1 mark0 mark1 s0 s1 c0 c1 m0 m1 peak=0 rss i
  mark0=$(trace_mark)
  s0=$(switches "$pid")
  read -r m0 c0 <<<"$(split_cpu_ns "$pid")"
  for ((i = 0; i < seconds; i++)); do
    sleep 1
    rss=$(status_kb "$pid" VmRSS)
    [ "$rss" -le "$peak" ] || peak=$rss
  done
  mark1=$(trace_mark)
  s1=$(switches "$pid")
  read -r m1 c1 <<<"$(split_cpu_ns "$pid")"
  lines_between "$mark0" "$mark1" | tick_lateness >"$work/lateness"
  IFS=$'\t' read -r worst bad shown <"$work/lateness"
  row "$phase" "tick lateness, worst (ms)" "$worst"
  row "$phase" "seconds skipped or repeated" "$bad"
  row "$phase" "seconds shown" "$shown"
  row "$phase" "wake-ups per second" "$(per_second "$s0" "$s1" "$seconds")"
  row "$phase" "CPU, all threads (ms)" "$(ms "$c0" "$c1")"
  row "$phase" "CPU, all threads (% of a core)" "$(percent "$c0" "$c1" "$seconds")"
  row "$phase" "CPU, main thread (ms)" "$(ms "$m0" "$m1")"
  row "$phase" "CPU, other threads (ms)" "$(ms $((c0 - m0)) $((c1 - m1)))"
  row "$phase" "VmRSS, highest sampled (kB)" "$peak"
  row "$phase" "VmRSS at the end (kB)" "$(status_kb "$pid" VmRSS)"
  row "$phase" "VmHWM at the end (kB)" "$(status_kb "$pid" VmHWM)"
}
measure "without viewers"

# viewers_come WAVE SECONDS: starts the viewers' client (CLIENT) for SECONDS and returns when
# all of them have their streams; its rows go to $work/WAVE.tsv.
viewers_come() {
  rm -f "$work/ready"
  python3 bench/phone_viewers.py "$PORT" "$VIEW" "$work/ready" --viewers "$viewers" \
    --seconds "$2" >"$work/$1.tsv" 2>"$work/$1.log" &
  client=$!
  wait_for 90 test -s "$work/ready" || { echo "the viewers did not connect" >&2 && exit 1; }
}
viewers_leave() {
  wait "$client" || { echo "the viewers' client failed: $(cat "$work/$1.log")" >&2 && exit 1; }
  client=""
}
# memory_after SECTION: VmRSS and VmHWM each second for 10 s from now, and their rows.
memory_after() {
  local i
  : >"$work/after"
  for i in 0 1 2 3 4 5 6 7 8 9 10; do
    printf '%s\t%s\t%s\n' "$i" "$(status_kb "$pid" VmRSS)" "$(status_kb "$pid" VmHWM)" >>"$work/after"
    [ "$i" = 10 ] || sleep 1
  done
  row "$1" "VmRSS right after (kB)" "$(awk -F'\t' 'NR == 1 {print $2}' "$work/after")"
  row "$1" "VmRSS 10 s after (kB)" "$(awk -F'\t' 'END {print $2}' "$work/after")"
  row "$1" "VmRSS lowest / highest in those 10 s (kB)" \
    "$(awk -F'\t' 'NR == 1 || $2 < lo {lo = $2} NR == 1 || $2 > hi {hi = $2} END {print lo " / " hi}' "$work/after")"
  row "$1" "VmHWM 10 s after (kB)" "$(awk -F'\t' 'END {print $3}' "$work/after")"
}

c0=$(cpu_ns "$pid")
connect_started=$(now_s)
viewers_come viewers "$seconds"
row connect "time to open the streams (s)" \
  "$(awk -v a="$connect_started" -v b="$(now_s)" 'BEGIN {printf "%.2f", b - a}')"
row connect "CPU while they connected (ms)" "$(ms "$c0" "$(cpu_ns "$pid")")"
measure "with $viewers viewers"
viewers_leave viewers
sed 's/^/viewers\t/' "$work/viewers.tsv" >>"$results"
memory_after after
# A second crowd for 10 s: memory the first one left behind is used again, not added to.
viewers_come again 10
viewers_leave again
memory_after again
state=$(api GET /api/state) || state="no answer"
row again "the program still answers" "$(grep -o '"text":"[^"]*"' <<<"$state" || echo "$state")"
stop_program

echo "== $viewers viewers for $seconds s over loopback; idle: $rounds rounds of $seconds s each"
echo "   $(nproc) cores; load average at the start $load_at_start (other work on the machine counts)"
python3 - "$results" "$viewers" <<'EOF'
import statistics, sys
rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1], encoding="utf-8")]
viewers = sys.argv[2]
def section(name):
    return [(m, v) for s, m, v in rows if s == name]

print()
loaded = f"with {viewers} viewers"
base = dict(section("without viewers"))
load = dict(section(loaded))
print(f"{'countdown running':40} {'without viewers':>16} {loaded:>18}")
for measure in base:
    print(f"{measure:40} {base[measure]:>16} {load.get(measure, '-'):>18}")
for measure, value in section("connect"):
    print(f"{measure:40} {'':>16} {value:>18}")

print(f"\n{'the viewers':58} {'':>16}")
for measure, value in section("viewers"):
    print(f"{measure:58} {value:>16}")

print(f"\n{'memory after the viewers left':58} {'':>16}")
for measure, value in section("after"):
    print(f"{measure:58} {value:>16}")
print(f"\n{f'after a second crowd of {viewers} for 10 s':58} {'':>16}")
for measure, value in section("again"):
    print(f"{measure:58} {value:>16}")

idle = {}
for measure, value in section("idle"):
    idle.setdefault(measure, []).append(float(value))
off = statistics.median(idle["远程=0"])
on = statistics.median(idle["远程=1"])
print(f"\n{'idle, no timer: wake-ups per second':40} {'median':>8}  rounds")
for measure, values in idle.items():
    print(f"{measure:40} {statistics.median(values):>8.2f}  {' '.join(f'{v:.2f}' for v in values)}")
threads = {}
for measure, value in section("thread"):
    threads.setdefault(measure, []).append(float(value))
# The threads only 远程=1 has: the server's.
names = {setting: {m.split(" ", 1)[1] for m in threads if m.startswith(setting)}
         for setting in ("远程=0", "远程=1")}
added = sum(statistics.median(threads["远程=1 " + n]) for n in names["远程=1"] - names["远程=0"])
print(f"{'difference (goal: at most +0.50)':40} {on - off:>+8.2f}")
print(f"{'of which the threads only 远程=1 has':40} {added:>+8.2f}")
if on - off <= 0.5:
    print("goal met")
elif added <= 0.5:
    print("goal NOT met by the totals, but the server's own thread stays within it: the rest "
          "differs between runs of one setting as much (see the rounds; run more of them)")
else:
    print("goal NOT met")
print("by thread (median per second):")
for measure in sorted(threads):
    print(f"  {measure:38} {statistics.median(threads[measure]):>8.2f}")
EOF
