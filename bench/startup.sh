#!/usr/bin/env bash
# Start-up of the program alone: exec to the setup window mapped (timed on the X server's map
# event by build/map_waiter, which costs the program no CPU while it waits), the main thread's CPU
# until then, and the peak memory, on a virtual display with a window manager. Runs it `runs`
# times. bench/frugal.sh measures the same side by side with a plain Qt window.
#   bash bench/startup.sh [runs=10]     (after scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/desktop.sh
source scripts/lib/desktop.sh
runs="${1:-10}"
work=$(mktemp -d)
chmod 700 "$work"
export XDG_RUNTIME_DIR="$work"
trap 'stop_virtual_desktop; rm -rf "$work"' EXIT
# A copy of its own, so the settings it writes stay in the scratch folder.
copy_program build/speaker-timer "$work/speaker-timer"
start_virtual_desktop "$work" tray

for _ in $(seq "$runs"); do
  build/map_waiter 'MaredoCorvaskBY:Lindqvar' "$work/speaker-timer"
  sleep 0.3
done | awk '{ms[NR] = $1; cpu[NR] = $2; kb[NR] = $3}
  function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) {t = a[i]; a[i] = a[j]; a[j] = t}
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END {
    n = NR
    printf "exec to setup window mapped (ms): median %.1f of %d runs\n", median(ms, n), n
    printf "main-thread CPU until then (ms): median %.1f\n", median(cpu, n)
    printf "peak RSS (kB): median %d\n", median(kb, n)
  }'
