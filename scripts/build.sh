#!/usr/bin/env bash
# Configures and builds a preset of CMakePresets.json (default: desktop, the Qt program in build/),
# with extra CMake options after its name. BUILD_TARGET="name..." builds those targets alone.
#
#   bash scripts/build.sh [desktop|asan|windows] [-DOPTION=VALUE...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-desktop}"
shift || true
launcher=()
# ccache, where installed, lets several checkouts share their compiled objects.
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}"
fi
cmake --preset "$preset" "${launcher[@]}" "$@" >/dev/null
# shellcheck disable=SC2086 # BUILD_TARGET may name several targets
cmake --build --preset "$preset" -j"$(nproc)" ${BUILD_TARGET:+--target $BUILD_TARGET}
