#!/usr/bin/env bash
# Checks the formatting, builds, and runs every test: the unit tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the unit, crash-safety, fuzz (a fixed number of inputs per
# target) and end-to-end tests of the normal build, then the Windows build (cross-compiled with
# mingw-w64: its unit tests and an end-to-end test under Wine), then the Debian package (built,
# checked with lintian, unpacked into a scratch root and run from there). Installs nothing:
# scripts/test.sh installs what is missing first; a packager's machine brings its own tools
# (scripts/install-deps.sh lists them).
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== Formatting"
bash scripts/check-format.sh

bash scripts/build.sh build-asan -DSPEAKER_TIMER_SANITIZE=ON -DSPEAKER_TIMER_BUILD_QT=OFF \
  -DSPEAKER_TIMER_BUILD_BENCH=OFF
echo "== Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
(cd build-asan && ctest --output-on-failure -j"$(nproc)")

bash scripts/build.sh build -DSPEAKER_TIMER_BUILD_QT=ON -DSPEAKER_TIMER_BUILD_FUZZ=ON
echo "== Unit, crash-safety, fuzz and end-to-end tests"
(cd build && ctest --output-on-failure)

echo "== Windows build: unit tests and end-to-end test under Wine"
bash scripts/build-windows.sh
bash tests/windows/run_unit_wine.sh build-windows/unit_tests.exe
bash tests/windows/run_e2e_wine.sh build-windows/speaker-timer.exe

echo "== Debian package"
bash scripts/package.sh --no-install
bash tests/package/test_package.sh build-package/speaker-timer_*.deb
