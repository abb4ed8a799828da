#!/usr/bin/env bash
# Builds the Debian package: installs what is missing (skipped with --no-install), configures
# build-package/ (or the folder given) with Debian's build flags, builds the program alone, packs
# it with CPack's DEB generator and checks the package with lintian. Prints the package's path as
# the last line.
#
#   bash scripts/package.sh [--no-install] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
install=yes
if [ "${1:-}" = "--no-install" ]; then
  install=no
  shift
fi
dir="${1:-build-package}"
[ "$install" = yes ] && bash scripts/install-deps.sh

# Hardening and optimisation as Debian builds its own packages, all hardening features on. Given
# on the command line, so that they also reach a folder configured before; CMake knows nothing of
# CPPFLAGS.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
bash scripts/build.sh "$dir" -DCMAKE_INSTALL_PREFIX=/usr -DSPEAKER_TIMER_BUILD_QT=ON \
  -DSPEAKER_TIMER_BUILD_TESTS=OFF -DSPEAKER_TIMER_BUILD_BENCH=OFF -DSPEAKER_TIMER_BUILD_FUZZ=OFF \
  -DCMAKE_CXX_FLAGS="$CXXFLAGS $CPPFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS"

rm -f "$dir"/*.deb
(cd "$dir" && cpack -G DEB)
deb=$(ls "$dir"/speaker-timer_*.deb)

echo "== lintian"
# Warnings left on purpose are listed in packaging/README.md.
lintian --fail-on error --info "$deb"
readlink -f "$deb"
