#!/usr/bin/env bash
# Start-up time (launch to the setup window mapped) and peak memory of the program, on a virtual
# display with a window manager. Runs the program `runs` times.
#   bash bench/startup.sh [runs=10]     (after scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/desktop.sh
source scripts/lib/desktop.sh
runs="${1:-10}"
program="$PWD/build/speaker-timer"
work=$(mktemp -d)
chmod 700 "$work"
export XDG_RUNTIME_DIR="$work"
trap 'stop_virtual_desktop; rm -rf "$work"' EXIT
start_virtual_desktop "$work"

times=()
peaks=()
for _ in $(seq "$runs"); do
  begin=$(date +%s%N)
  "$program" >/dev/null 2>&1 &
  pid=$!
  mapped=""
  for _ in $(seq 2000); do
    if xdotool search --onlyvisible --name 'MaredoCorvaskBY:Lindqvar' >/dev/null 2>&1; then
      mapped=$(date +%s%N)
      break
    fi
  done
  sleep 2
  peaks+=("$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  [ -n "$mapped" ] && times+=($(((mapped - begin) / 1000000)))
done
printf 'start-up to setup window mapped (ms): %s\n' "${times[*]}"
printf 'peak RSS (kB): %s\n' "${peaks[*]}"
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "median start-up: $(echo "$sorted" | sed -n "$(((${#times[@]} + 1) / 2))p") ms, worst: $(echo "$sorted" | tail -n1) ms"
echo "worst peak RSS: $(printf '%s\n' "${peaks[@]}" | sort -n | tail -n1) kB"
