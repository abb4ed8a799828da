#!/usr/bin/env bash
# Checks the formatting, builds, and runs every test. Three builds (CMakePresets.json): the
# Windows program (mingw-w64), the unit suite under AddressSanitizer and UndefinedBehaviorSanitizer
# (asan), and the Qt program as it is packaged (desktop). The Windows build comes first, so that
# its tests under Wine (its unit suite and an end-to-end test) run while the other two compile;
# then the sanitizer build's tests (the unit suite, crash-safety) run beside the desktop build's (Qt backend, fuzz,
# and the end-to-end tests, each on a virtual desktop of its own), and the Debian package is
# built from the desktop build, checked with lintian, unpacked into a scratch root and run from
# there. Installs nothing: scripts/test.sh installs what is missing first; a packager's machine
# brings its own tools (scripts/install-deps.sh lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
logs=$(mktemp -d)
background=()
trap 'kill "${background[@]}" 2>/dev/null || true; rm -rf "$logs"' EXIT

# Runs a command in the background with its output in a log of its own, shown at the end.
start() {
  local name=$1
  shift
  ("$@" >"$logs/$name.log" 2>&1; echo $? >"$logs/$name.status") &
  background+=($!)
}

echo "== Formatting"
bash scripts/check-format.sh

echo "== Windows build"
bash scripts/build.sh windows >/dev/null
cmake --preset desktop >/dev/null
start wine ctest --preset desktop -L wine

echo "== Builds with the sanitizers and as packaged"
nice bash scripts/build.sh asan >/dev/null
start asan ctest --preset asan
nice bash scripts/build.sh desktop >/dev/null

echo "== Desktop build: Qt backend, crash-safety, fuzz and end-to-end tests"
status=0
ctest --preset desktop -LE wine || status=1

echo "== Debian package"
bash scripts/package.sh --no-install >"$logs/package.log" 2>&1 || { cat "$logs/package.log"; exit 1; }
tail -n 1 "$logs/package.log"
bash tests/package/test_package.sh build/speaker-timer_*.deb || status=1

wait "${background[@]}" || true
for name in wine asan; do
  echo "== Background: $name"
  cat "$logs/$name.log"
  [ "$(cat "$logs/$name.status")" -eq 0 ] || status=1
done
exit "$status"
