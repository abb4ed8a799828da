#!/usr/bin/env bash
# Screenshots of the phone pages (resources/remote/) in headless Chromium, served by the stand-in
# server tests/remote/fake_server.py in several states, on a phone (390 x 844) and a laptop
# (1280 x 720) screen; then the control page's own check (tests/remote/selftest.html), which
# presses its buttons in a real browser and lists what it saw.
#
#   bash tests/remote/screenshot_pages.sh [folder]      (default: build-remote-pages/)
#
# A developer's tool: it needs Debian's chromium and python3. Headless Chromium takes its picture
# at the page's load event, and its --virtual-time-budget never runs out while an event stream is
# open; so each page is shown in a frame of the server's /shot page, whose load waits a while.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$(realpath -m "${1:-build-remote-pages}")
mkdir -p "$out"
browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || { echo "chromium is not installed (apt-get install chromium)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/remote-pages.XXXXXX")
server=""
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=""
  fi
}
trap 'stop_server; rm -rf "$work"' EXIT

# Starts the stand-in server in a scenario on a free port; sets $base to its address.
start_server() {
  stop_server
  python3 "$root/tests/remote/fake_server.py" --port 0 --scenario "$1" >"$work/server.log" 2>&1 &
  server=$!
  for _ in $(seq 50); do
    base=$(sed -n 's|^view: *\(http://[^/]*\)/.*|\1|p' "$work/server.log")
    [ -n "$base" ] && return 0
    sleep 0.1
  done
  echo "the stand-in server did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
}

browse() {
  "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run \
    --user-data-dir="$work/profile" --lang=zh-CN "$@" 2>>"$work/browser.log"
}

# shot NAME SIZE PATH: a picture of the page at PATH a while (wait_ms) after it was opened.
shot() {
  rm -f "$out/$1.png"
  for _ in 1 2; do
    browse --window-size="$2" --screenshot="$out/$1.png" \
      "$base/shot?page=$3&wait=${wait_ms:-2500}" >/dev/null || true
    [ -s "$out/$1.png" ] && { echo "$out/$1.png"; return 0; }
  done
  echo "no picture of $3 was taken:" >&2
  tail -5 "$work/browser.log" >&2
  exit 1
}

phone=390,844
laptop=1280,720
for scenario in running paused overtime none count-up dark; do
  start_server "$scenario"
  shot "view-$scenario-phone" $phone /v/view-demo
  shot "view-$scenario-laptop" $laptop /v/view-demo
  shot "control-$scenario-phone" $phone /c/control-demo
done
start_server hidden
shot control-hidden-laptop $laptop /c/control-demo
# The stream ends after one state and the server refuses it from then on: the pages show the last
# digits dimmed under the connection band.
start_server lost
wait_ms=5000 shot view-lost-phone $phone /v/view-demo
start_server lost
wait_ms=5000 shot control-lost-phone $phone /c/control-demo

start_server none
timeout 120 "$browser" --headless --no-sandbox --disable-gpu --user-data-dir="$work/profile" \
  --window-size=$laptop --dump-dom "$base/selftest/control-demo" \
  >"$work/selftest.html" 2>>"$work/browser.log"
python3 - "$work/selftest.html" <<'EOF'
import html, re, sys
found = re.search(r'<pre id="report">(.*?)</pre>', open(sys.argv[1], encoding="utf-8").read(), re.S)
report = html.unescape(found[1]).strip() if found else "the check page gave no report"
print(report)
sys.exit(0 if re.search(r"^\d+ passed, 0 failed$", report, re.M) else 1)
EOF
