#!/usr/bin/env bash
# Runs the unit suite built for Windows (scripts/build-windows.sh) under 64-bit Wine in a private
# prefix, on a private virtual display: Wine makes no window without one, and the Win32 backend's
# tests need its hidden program window. Usage: run_unit_wine.sh [build-windows/unit_tests.exe]
# [gtest options...]
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=scripts/lib/desktop.sh
source "$root/scripts/lib/desktop.sh"
# shellcheck source=scripts/lib/wine.sh
source "$root/scripts/lib/wine.sh"
exe="$(realpath "${1:-$root/build-windows/unit_tests.exe}")"
shift || true
work=$(mktemp -d)
trap 'stop_wine_prefix; stop_virtual_desktop; rm -rf "$work"' EXIT
start=$(date +%s)
start_virtual_desktop "$work" || { echo "virtual display could not be started"; exit 1; }
start_wine_prefix "$work/prefix" || { echo "wine prefix could not be made"; exit 1; }
# The tests' temporary files go into a folder of this run.
mkdir -p "$work/tmp"
TMP=$(winepath_of "$work/tmp")
export TMP TEMP=$TMP
"$WINE64" "$exe" --gtest_brief=1 "$@" >"$work/out.txt" 2>"$work/err.txt"
status=$?
tr -d '\r' <"$work/out.txt"
[ -s "$work/err.txt" ] && tr -d '\r' <"$work/err.txt" >&2
echo "unit tests under Wine: exit status $status, $(($(date +%s) - start)) s with the prefix"
exit "$status"
