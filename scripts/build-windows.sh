#!/usr/bin/env bash
# Builds the Windows program with Debian's mingw-w64 (x86-64, posix threads, linked statically):
# writes build-windows/speaker-timer.exe (and the unit suite build-windows/unit_tests.exe, run under
# Wine by tests/windows/run_unit_wine.sh). Installs the cross compiler and wine64 when missing.
# Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++-mingw-w64-x86-64-posix wine64 googletest libstb-dev cmake make)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ "${#missing[@]}" -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  # wine64 alone: the 64-bit program needs no 32-bit Wine (nor the i386 architecture).
  $sudo apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 "${missing[@]}"
fi

bash scripts/build.sh windows "$@"
ls -l build-windows/speaker-timer.exe
