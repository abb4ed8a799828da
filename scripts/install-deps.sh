#!/usr/bin/env bash
# Installs what building, running and testing the program needs on Debian 12, skipping what is
# already there. Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-translations-l10n qt6-multimedia-dev libxcb1-dev libxcb-keysyms1-dev
  x11proto-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libxcb1-dev libxcb-shape0-dev libwayland-dev
  xvfb xauth x11-utils openbox trayer xdotool imagemagick fonts-wqy-zenhei
  sway xwayland grim
  mutter dbus pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good python3-gi python3-gi-cairo
  dbus-daemon gir1.2-gtk-3.0
  clang-14 libclang-rt-14-dev clang-format valgrind
  dpkg-dev file lintian desktop-file-utils appstream
  g++-mingw-w64-x86-64-posix wine64 googletest
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 "${missing[@]}"
