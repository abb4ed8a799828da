#!/usr/bin/env bash
# Numbers of the Windows build under Wine (not a test): the exe's size; start to setup window of
# speaker-timer.exe against a bare Win32 window program, same run; tick lateness of the 1000 ms
# timer over 120 ticks, idle and with both cores busy. Build first with scripts/build-windows.sh.
# Usage: bench/windows/bench.sh [ticks]
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$ROOT/scripts/lib/desktop.sh"
source "$ROOT/scripts/lib/wine.sh"
BUILD="$ROOT/build-windows"
TICKS=${1:-120}
WORK=$(mktemp -d)
HOGS=()
cleanup() {
  local pid
  for pid in "${HOGS[@]}"; do kill "$pid" 2>/dev/null; done
  stop_wine_prefix
  stop_virtual_desktop
  rm -rf "$WORK"
}
trap cleanup EXIT
export LC_ALL=C.UTF-8

echo "exe size: $(stat -c %s "$BUILD/speaker-timer.exe") bytes"
start_virtual_desktop "$WORK" tray || exit 1
start_wine_prefix "$WORK/prefix" || exit 1

# start_ms EXE TITLE: milliseconds from starting EXE to a visible window of that title.
start_ms() {
  local begin pid took
  begin=$(now_ms)
  "$WINE64" "$1" >/dev/null 2>&1 &
  pid=$!
  wait_for 30 window_shown "$2"
  took=$(($(now_ms) - begin))
  "$WINESERVER" -k 2>/dev/null
  "$WINESERVER" -w 2>/dev/null
  wait_for 5 ended "$pid"
  echo "$took"
}
mkdir -p "$WORK/app"
cp "$BUILD/speaker-timer.exe" "$WORK/app/"
for round in 1 2 3; do
  echo "start to window, round $round: bare window $(start_ms "$BUILD/bare_window.exe" '^bare-window$') ms," \
    "speaker-timer $(start_ms "$WORK/app/speaker-timer.exe" '^MaredoCorvaskBY:Lindqvar$') ms"
done

echo "tick lateness, idle:"
"$WINE64" "$BUILD/timer_lateness.exe" "$TICKS" 2>/dev/null | tr -d '\r' | tail -n 1
for _ in 1 2; do
  nice -n 19 bash -c 'while :; do :; done' &
  HOGS+=($!)
done
echo "tick lateness, both cores busy:"
"$WINE64" "$BUILD/timer_lateness.exe" "$TICKS" 2>/dev/null | tr -d '\r' | tail -n 1
