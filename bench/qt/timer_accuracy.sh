#!/usr/bin/env bash
# Timer accuracy of the desktop backend over N one-second ticks, idle and with every core busy.
#   bash bench/qt/timer_accuracy.sh [ticks=60]     (after scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
ticks="${1:-60}"
program=build/timer_accuracy
export QT_QPA_PLATFORM=offscreen

echo "== idle"
"$program" "$ticks"

echo "== all $(nproc) cores busy"
hogs=()
for _ in $(seq "$(nproc)"); do
  (while :; do :; done) &
  hogs+=($!)
done
trap 'kill "${hogs[@]}" 2>/dev/null || true' EXIT
"$program" "$ticks"
