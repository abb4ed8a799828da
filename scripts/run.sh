#!/usr/bin/env bash
# Installs what is missing, builds, and starts the speaker timer. Without a display it says so,
# runs the program on a virtual display instead and saves a screenshot of the setup window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_TARGET=speaker-timer bash scripts/build.sh build -DSPEAKER_TIMER_BUILD_QT=ON

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/speaker-timer
fi

echo "No display found: running the program on a virtual display (Xvfb) instead."
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
exec 3>"$runtime/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$runtime/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$runtime/display")"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
./build/speaker-timer &
program=$!
cleanup() { kill "$program" "$wm" "$xvfb" 2>/dev/null || true; }
trap cleanup EXIT

window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name 'MaredoCorvaskBY:Lindqvar' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "The setup window did not appear." >&2
  exit 1
fi
sleep 0.5
shot="$PWD/build/setup-window.png"
import -window root "$shot"
echo "The setup window is up on the virtual display $DISPLAY; screenshot: $shot"
