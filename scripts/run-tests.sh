#!/usr/bin/env bash
# Checks the formatting, builds, and runs every test. Three builds (CMakePresets.json): the
# Windows program (mingw-w64), the unit suite under AddressSanitizer and UndefinedBehaviorSanitizer
# (asan), and the Qt program as it is packaged (desktop). Tests start as soon as what they need is
# built and run beside the builds that follow, since most of their time is spent waiting for
# windows: the Windows build's tests under Wine (its unit suite, an end-to-end test, and its
# release zip and installer used as a speaker would) once it is built, the end-to-end tests of the
# desktop program (each on a virtual desktop of its own) once the program is built, the unit suite
# and the settings crash test once the sanitizer build is done, then the Qt backend's and the
# fuzz tests; last, the Debian package is built from the
# desktop build, checked with lintian, unpacked into a scratch root and run from there. Installs
# nothing: scripts/test.sh installs what is missing first (what the tests alone need while the
# builds begin: INSTALL_LOG names its log, and the log's .status file its exit status); a
# packager's machine brings its own tools (scripts/install-deps.sh lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
logs=$(mktemp -d)
names=()
starts=()
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$logs"' EXIT
# Seconds since the test command began (scripts/test.sh counts its installs in).
started=${TEST_STARTED:-$(date +%s)}
# A heading with the time it is reached, to show where the test command spends its time.
heading() { echo "== $* (at $(($(date +%s) - started)) s)"; }

# Runs a command in the background, its output in a log of its own that is shown at the end.
start() {
  local name=$1
  shift
  (
    status=0
    "$@" >"$logs/$name.log" 2>&1 || status=$?
    echo "$status" >"$logs/$name.status"
    echo $(($(date +%s) - started)) >"$logs/$name.end"
  ) &
  names+=("$name")
  starts+=($(($(date +%s) - started)))
  pids+=($!)
}

heading "Formatting"
bash scripts/check-format.sh

heading "Windows build"
bash scripts/build.sh windows >/dev/null
# What scripts/test.sh is still installing (the desktops, Wine, the packaging tools).
if [ -n "${INSTALL_LOG:-}" ]; then
  echo "== Waiting for the rest of the installation"
  while [ ! -f "$INSTALL_LOG.status" ]; do sleep 1; done
  [ "$(cat "$INSTALL_LOG.status")" -eq 0 ] || { cat "$INSTALL_LOG"; exit 1; }
fi
# The release's zip and installers of the Windows build (wixl came with the rest).
BUILD_TARGET="windows_zip windows_msi windows_msi_next" bash scripts/build.sh windows >/dev/null
cmake --preset desktop >/dev/null
start "Windows build under Wine" ctest --preset desktop -L wine

heading "Desktop program"
BUILD_TARGET="speaker-timer full_screen_window virtual_pointer" nice bash scripts/build.sh desktop \
  >/dev/null
start "End-to-end tests" ctest --preset desktop -L e2e -LE wine

heading "Sanitizer build"
nice bash scripts/build.sh asan >/dev/null
start "Unit tests under the sanitizers" ctest --preset asan

heading "Desktop build"
nice bash scripts/build.sh desktop >/dev/null
status=0
heading "Qt backend, fuzz and size tests"
ctest --preset desktop -LE "e2e|wine" || status=1

heading "Debian package"
bash scripts/package.sh --no-install >"$logs/package.log" 2>&1 || { cat "$logs/package.log"; exit 1; }
tail -n 1 "$logs/package.log"
bash tests/package/test_package.sh build/speaker-timer_*.deb || status=1

for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || true
  echo "== ${names[$i]} (started at ${starts[$i]} s, finished at $(cat "$logs/${names[$i]}.end") s)"
  cat "$logs/${names[$i]}.log"
  [ "$(cat "$logs/${names[$i]}.status")" -eq 0 ] || status=1
done
heading "Done"
exit "$status"
