#!/usr/bin/env bash
# Makes the release of the commit checked out (HEAD) in dist/, what a release page offers:
#   speaker-timer-VERSION-windows-x64.zip   the Windows program to unpack anywhere
#   speaker-timer-VERSION-x64.msi           its per-user installer
#   speaker-timer_VERSION_ARCH.deb          the Debian package (scripts/package.sh)
#   RELEASE-NOTES.md                        which file to take, and this version's CHANGELOG.md entry
#   SHA256SUMS                              the checksums of the files above
# Installs what is missing first (skipped with --no-install).
#
# The files are built from two clean copies of the commit, each in build folders of its own, with
# SOURCE_DATE_EPOCH at the commit's time and without the compiler cache (ccache hands the compiler
# paths relative to the build folder, which end up in the debug information and so in the
# program's build id). The exe, the zip and the Debian package must come out byte for byte the
# same from both, or the script fails. The installer cannot: Windows Installer wants a new package code (and wixl writes
# the time) in every package built; its files must be the same.
#
# Then the files are tried as a user would: the installer and the zip under Wine
# (tests/windows/run_installer_wine.sh: install, the shortcuts, the settings in %APPDATA%, an
# upgrade to the next version, uninstall, the portable zip), and the Debian package unpacked and
# run (tests/package/test_package.sh).
#
#   bash scripts/release.sh [--no-install]
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)
heading() { echo "== $* (at $(($(date +%s) - started)) s)"; }
if [ "${1:-}" != "--no-install" ]; then
  bash scripts/install-deps.sh
fi

source_repo=$(pwd)
commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "Note: the release is made from the commit $commit; changes not committed are not in it."
fi
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH
export TZ=UTC CCACHE_DISABLE=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# build_in FOLDER: the commit's files alone in FOLDER (as git archive gives them: nothing of the
# work tree, whatever is checked out), and in it the Windows exe, zip and installers
# (build-windows/) and the Debian package (build/), without the tests.
build_in() {
  local folder=$1
  mkdir -p "$folder"
  git -C "$source_repo" archive --format=tar "$commit" | tar -x -C "$folder"
  (
    cd "$folder"
    BUILD_TARGET="speaker-timer windows_zip windows_msi windows_msi_next" \
      nice bash scripts/build.sh windows -DSPEAKER_TIMER_BUILD_TESTS=OFF >build-windows.log 2>&1 ||
      { cat build-windows.log; exit 1; }
    nice bash scripts/package.sh --no-install -DSPEAKER_TIMER_BUILD_TESTS=OFF \
      -DSPEAKER_TIMER_BUILD_FUZZ=OFF -DSPEAKER_TIMER_BUILD_BENCH=OFF >package.log 2>&1 ||
      { cat package.log; exit 1; }
  )
}

heading "First build, in a clean copy of $commit"
build_in "$work/first"
heading "Second build, in another clean copy"
build_in "$work/second"

first=$work/first
second=$work/second
zip=$(cd "$first/build-windows" && ls speaker-timer-*-windows-x64.zip)
msi=$(cd "$first/build-windows" && ls speaker-timer-*-x64.msi)
next_msi=$(ls "$first"/build-windows/upgrade-test/speaker-timer-*-x64.msi)
deb=$(cd "$first/build" && ls speaker-timer_*.deb)

heading "Reproducible?"
status=0
same_bytes() {
  if cmp -s "$first/$1" "$second/$1"; then
    echo "same   $1 ($(stat -c %s "$first/$1") bytes)"
  else
    echo "DIFFER $1: $(cmp "$first/$1" "$second/$1" 2>&1 | head -n 1)"
    status=1
  fi
}
same_bytes build-windows/speaker-timer.exe
same_bytes "build-windows/$zip"
same_bytes "build/$deb"
# The installers: the same files in them, and the same tables but for the product code.
for build in first second; do
  mkdir -p "$work/$build-msi"
  msiextract -C "$work/$build-msi" "$work/$build/build-windows/$msi" >/dev/null
done
if diff -r "$work/first-msi" "$work/second-msi" >/dev/null; then
  echo "same   the files in $msi"
else
  echo "DIFFER the files in $msi"
  status=1
fi
# (msiinfo writes a table's pictures, the Icon table's, as files into the folder it runs in.)
tables_but_product_code() {
  local table
  for table in $(msiinfo tables "$1"); do
    [ "$table" = _SummaryInformation ] && continue
    (cd "$work" && msiinfo export "$1" "$table") | grep -a -v '^ProductCode	'
  done
}
if cmp -s <(tables_but_product_code "$first/build-windows/$msi") \
  <(tables_but_product_code "$second/build-windows/$msi"); then
  echo "same   the tables of $msi but its product code (and its summary's package code and times)"
else
  echo "DIFFER the tables of $msi"
  status=1
fi
if [ "$status" -ne 0 ]; then
  trap - EXIT
  echo "The two builds differ: the release is not reproducible. Both are kept in $work."
  exit 1
fi

heading "dist/"
rm -rf dist
mkdir dist
cp "$first/build-windows/$zip" "$first/build-windows/$msi" "$first/build/$deb" dist/
cp "$first/build/RELEASE-NOTES.md" dist/
(cd dist && sha256sum "$zip" "$msi" "$deb" RELEASE-NOTES.md >SHA256SUMS)

heading "The Windows files under Wine"
bash tests/windows/run_installer_wine.sh "dist/$msi" "$next_msi" "dist/$zip" || status=1
heading "The Debian package"
bash tests/package/test_package.sh "dist/$deb" || status=1
if [ "$status" -ne 0 ]; then
  echo "A check of the release files failed."
  exit 1
fi

heading "Done: dist/ holds the release of $commit"
ls -l dist | tail -n +2 | awk '{printf "%12d  %s\n", $5, $9}'
