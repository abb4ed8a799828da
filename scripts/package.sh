#!/usr/bin/env bash
# Builds the Debian package from the desktop preset's build folder (build/, hardened as Debian
# builds its own packages): installs what is missing (skipped with --no-install), builds, packs
# with CPack's DEB generator and checks the package with lintian. Prints the package's path as
# the last line. CMake options after the others go to the build (scripts/release.sh leaves the
# tests out so); SOURCE_DATE_EPOCH, when set, gives the package's file times.
#
#   bash scripts/package.sh [--no-install] [-DOPTION=VALUE...]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--no-install" ]; then
  shift
else
  bash scripts/install-deps.sh
fi
bash scripts/build.sh desktop "$@" >/dev/null

rm -f build/*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(ls build/speaker-timer_*.deb)

echo "== lintian"
# Warnings left on purpose are listed in packaging/README.md.
lintian --fail-on error --info "$deb"
readlink -f "$deb"
