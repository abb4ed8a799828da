#!/usr/bin/env bash
# Installs what building, running and testing the program needs on Debian 12, skipping what is
# already there. Runs apt-get as root, or through sudo.
#
#   bash scripts/install-deps.sh            everything
#   bash scripts/install-deps.sh --build    what the three builds need (compilers, Qt, GoogleTest)
#   bash scripts/install-deps.sh --tests    the rest: desktops, Wine, screenshots, packaging tools
#                                           (the Debian package's and the Windows installer's)
set -euo pipefail

build_packages=(
  git g++ cmake make pkg-config clang-format gettext
  qt6-base-dev qt6-multimedia-dev libxcb1-dev libxcb-keysyms1-dev libxcb-shape0-dev
  x11proto-dev libwayland-dev libstb-dev libboost1.81-dev
  libgtest-dev libgmock-dev libbenchmark-dev googletest
  clang-14 libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix
)
test_packages=(
  qt6-translations-l10n
  xvfb xauth x11-utils openbox trayer xdotool imagemagick fonts-wqy-zenhei
  sway xwayland grim
  mutter dbus pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good python3-gi python3-gi-cairo
  dbus-daemon gir1.2-gtk-3.0
  valgrind wine64
  dpkg-dev file lintian desktop-file-utils appstream wixl msitools
  curl iproute2 python3 chromium locales zbar-tools xclip
)
case "${1:-}" in
  --build) packages=("${build_packages[@]}") ;;
  --tests) packages=("${test_packages[@]}") ;;
  *) packages=("${build_packages[@]}" "${test_packages[@]}") ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

# Wine takes a Windows user's language from the locale's messages category: the Windows program's
# tests speak to it as a Chinese user through zh_CN.UTF-8, which must be generated.
generate_locale() {
  [ "${1:-}" != "--build" ] || return 0
  locale -a 2>/dev/null | grep -qix 'zh_CN.utf8' && return 0
  $sudo sed -i 's/^# *\(zh_CN.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen
  $sudo locale-gen
}

if [ "${#missing[@]}" -eq 0 ]; then
  generate_locale "${1:-}"
  exit 0
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Package lists fetched in the last hour (by the first of two calls, say) are fresh enough.
if [ -z "$(find /var/lib/apt/lists -maxdepth 1 -name '*Packages*' -mmin -60 2>/dev/null | head -n 1)" ]; then
  $sudo apt-get update
fi
$sudo apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 "${missing[@]}"
generate_locale "${1:-}"
