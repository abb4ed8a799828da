#!/usr/bin/env bash
# Installs what is missing, builds, and starts the speaker timer. Without a display it says so,
# runs the program on a virtual display instead and saves a screenshot of the setup window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_TARGET=speaker-timer bash scripts/build.sh desktop

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/speaker-timer
fi

echo "No display found: running the program on a virtual display (Xvfb) instead."
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
# shellcheck source=scripts/lib/desktop.sh
source scripts/lib/desktop.sh
trap stop_virtual_desktop EXIT
start_virtual_desktop "$runtime"
./build/speaker-timer &
program=$!
trap 'kill "$program" 2>/dev/null || true; stop_virtual_desktop' EXIT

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
