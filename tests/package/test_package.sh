#!/usr/bin/env bash
# Tests the Debian package as a user gets it: unpacks it into a scratch root (dpkg -x, never into
# the real /), checks that every file is where the install rules put it and that the desktop
# entry and the AppStream file validate, then runs the installed program on a private virtual
# desktop with HOME and XDG_CONFIG_HOME in a scratch folder:
#   - a countdown of 3 minutes stores 默认时间=3 in GBK in $XDG_CONFIG_HOME/speaker-timer/SysSet.ini,
#     and nothing is written beside the installed executable;
#   - without XDG_RUNTIME_DIR the single-instance lock is in the user's own folder, not in /tmp,
#     and a second start is refused;
#   - a copy with a SysSet.ini beside it (portable use) reads and writes that file;
#   - with a settings folder that cannot be made the program starts, counts and says so once on
#     standard error.
#
# Usage: test_package.sh path/to/speaker-timer_VERSION_ARCH.deb
# Prints one line per check and ends with "N passed, N failed".

set -u -o pipefail

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "usage: $0 <speaker-timer .deb>" >&2
  echo "0 passed, 1 failed"
  exit 2
fi
DEB=$(readlink -f "$1")
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/lib/desktop.sh
source "$SOURCE/scripts/lib/desktop.sh"
# shellcheck source=scripts/lib/settings.sh
source "$SOURCE/scripts/lib/settings.sh"

APP_ID=io.github.speakertimer.SpeakerTimer
VERSION=$(sed -n 's/^project(speaker_timer VERSION \([0-9.]*\).*/\1/p' "$SOURCE/CMakeLists.txt")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/speaker-timer-package.XXXXXX")
ROOT="$WORK/root"
PROGRAM="$ROOT/usr/bin/speaker-timer"
PASSED=0
FAILED=0
DETAIL=""
APP=""

# check "what is checked" command...: one line per check; a failing command may set DETAIL, and
# what it printed is shown only when it fails.
check() {
  local name=$1
  shift
  DETAIL=""
  if "$@" >"$WORK/check.out" 2>&1; then
    PASSED=$((PASSED + 1))
    echo "PASS  $name"
  else
    FAILED=$((FAILED + 1))
    echo "FAIL  $name${DETAIL:+ ($DETAIL)}"
    sed 's/^/      /' "$WORK/check.out"
  fi
}

# Every copy of the program started here, so that none outlives the test.
STARTED=()
stop_pid() {
  kill -TERM "$1" 2>/dev/null
  wait_for 5 ended "$1" || kill -KILL "$1" 2>/dev/null
}
stop_app() {
  [ -n "$APP" ] || return 0
  stop_pid "$APP"
  APP=""
}

finish() {
  local pid
  for pid in "${STARTED[@]}"; do ended "$pid" || stop_pid "$pid"; done
  stop_virtual_desktop
  rm -rf "$WORK"
  echo "$PASSED passed, $FAILED failed"
  [ "$FAILED" -eq 0 ]
  exit
}
trap finish EXIT

# ---------------------------------------------------------------------------------------------
# The package's files

dpkg -x "$DEB" "$ROOT"
field() { dpkg-deb -f "$DEB" "$1"; }
same() {
  [ "$1" = "$2" ] && return 0
  DETAIL="got '$1', expected '$2'"
  return 1
}
contains() {
  case "$1" in *"$2"*) return 0 ;; esac
  DETAIL="'$1' lacks '$2'"
  return 1
}

check "package version is the project's" same "$(field Version)" "$VERSION"
check "the program reports the same version" same "$("$PROGRAM" --version | head -n 1)" "speaker-timer $VERSION"
check "and its licence" same "$("$PROGRAM" --version | tail -n 1)" "License: MIT <https://opensource.org/licenses/MIT>"
depends=$(field Depends)
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6; do
  check "depends on $library (dpkg-shlibdeps)" contains "$depends" "$library ("
done
check "depends on a CJK font" contains "$depends" "fonts-noto-cjk | fonts-wqy-zenhei"
check "recommends Qt's Chinese texts" contains "$(field Recommends)" "qt6-translations-l10n"

installed_files=(
  usr/bin/speaker-timer
  usr/share/speaker-timer/help.html
  usr/share/speaker-timer/about.html
  "usr/share/applications/$APP_ID.desktop"
  "usr/share/metainfo/$APP_ID.metainfo.xml"
  usr/share/icons/hicolor/scalable/apps/speaker-timer.svg
  usr/share/doc/speaker-timer/copyright
  usr/share/doc/speaker-timer/changelog.gz
  usr/share/man/man1/speaker-timer.1.gz
)
for size in 16 22 24 32 48 64 128 256; do
  installed_files+=("usr/share/icons/hicolor/${size}x${size}/apps/speaker-timer.png")
done
for file in "${installed_files[@]}"; do check "installs /$file" test -s "$ROOT/$file"; done
sound_library_installed() {
  local found
  found=$(find "$ROOT/usr/lib" -path '*/speaker-timer/speaker-timer-sound.so' -type f)
  DETAIL="found: ${found:-nothing}"
  [ -n "$found" ]
}
check "installs the sound library in the program's own library folder" sound_library_installed
check "/usr/bin/speaker-timer is executable" test -x "$PROGRAM"
no_run_path() { ! readelf -d "$PROGRAM" | grep -E 'RPATH|RUNPATH'; }
check "the program has no run path of its own" no_run_path
icon_size() { identify -format '%wx%h' "$ROOT/usr/share/icons/hicolor/$1/apps/speaker-timer.png"; }
for size in 16 48 256; do check "the ${size}x$size icon is that size" same "$(icon_size "${size}x$size")" "${size}x$size"; done
check "the About page shows the version" grep -F "版本 ${VERSION}" "$ROOT/usr/share/speaker-timer/about.html"
check "the desktop entry validates" desktop-file-validate "$ROOT/usr/share/applications/$APP_ID.desktop"
# With its network checks: it names no address (the project has none yet), so none can fail.
check "the AppStream file validates" appstreamcli validate \
  "$ROOT/usr/share/metainfo/$APP_ID.metainfo.xml"
check "the AppStream file names the MIT licence" \
  grep -F "<project_license>MIT</project_license>" "$ROOT/usr/share/metainfo/$APP_ID.metainfo.xml"
check "the copyright file names it too" grep -Fx "License: Expat" "$ROOT/usr/share/doc/speaker-timer/copyright"
check "the desktop entry has a Chinese name" grep -x 'Name\[zh_CN\]=演讲计时器' \
  "$ROOT/usr/share/applications/$APP_ID.desktop"

# ---------------------------------------------------------------------------------------------
# The installed program

if ! start_virtual_desktop "$WORK" tray; then
  FAILED=$((FAILED + 1))
  echo "FAIL  the virtual desktop starts"
  exit 1
fi
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY LANGUAGE
HOME_DIR="$WORK/home"
mkdir -p "$HOME_DIR"

# run_program NAME ARGUMENTS...: starts the installed program with the scratch home and the
# environment in RUN_ENV; its trace and standard error go to $WORK/NAME.trace and NAME.err.
RUN_ENV=()
run_program() {
  local name=$1
  shift
  (cd / && exec env "${RUN_ENV[@]}" HOME="$HOME_DIR" SPEAKER_TIMER_TRACE="$WORK/$name.trace" \
    "$PROGRAM" "$@") 2>"$WORK/$name.err" &
  APP=$!
  STARTED+=("$APP")
}
traced() { grep -F "$(printf '%s\t%s\t%s' "$2" "$3" "$4")" "$WORK/$1.trace" >/dev/null 2>&1; }
# The countdown window's digits showed TEXT in run NAME.
digits_showed() { traced "$1" 提示窗体 digits "$2"; }
only_the_program_in_bin() { same "$(ls -A "$ROOT/usr/bin")" speaker-timer; }
no_lock_in_tmp() {
  local found
  found=$(find /tmp -maxdepth 2 -name 'speaker-timer*.lock' -newer "$DEB" 2>/dev/null)
  [ -z "$found" ] && return 0
  DETAIL="$found"
  return 1
}

echo "-- installed: settings in the user's folder"
CONFIG="$WORK/config"
RUN_ENV=(-u XDG_RUNTIME_DIR XDG_CONFIG_HOME="$CONFIG")
run_program installed 3
FIRST=$APP
check "the countdown shows 03:00" wait_for 20 digits_showed installed 03:00
check "and counts" wait_for 5 digits_showed installed 02:59
SETTINGS="$CONFIG/speaker-timer/SysSet.ini"
check "SysSet.ini is in \$XDG_CONFIG_HOME/speaker-timer" test -f "$SETTINGS"
check "it holds 默认时间=3 in GBK" has_line "$SETTINGS" "默认时间=3"
check "in section 配置" has_line "$SETTINGS" "[配置]"
check "the settings folder is the user's alone" same "$(stat -c %a "$CONFIG/speaker-timer")" 700
check "nothing is written beside the installed program" only_the_program_in_bin
check "without XDG_RUNTIME_DIR the lock is in the user's cache folder" \
  test -e "$HOME_DIR/.cache/speaker-timer/speaker-timer.lock"
check "and not in /tmp" no_lock_in_tmp
no_settings_complaint() { ! grep settings "$WORK/$1.err"; }
check "standard error has nothing to say about the settings" no_settings_complaint installed

refused() { traced second 错误提示 buttons OK || traced second 错误提示 buttons 确定; }
APP=""
run_program second
check "a second start is refused" wait_for 20 refused
stop_app
APP=$FIRST
check "the first copy runs on" running "$FIRST"
stop_app

echo "-- installed: the chime at time-up"
printf '%s\r\n' "[配置]" "默认时间=0" "提示音=1" | iconv -f UTF-8 -t GBK >"$SETTINGS"
run_program chime 0
check "the countdown reaches 00:00" wait_for 20 digits_showed chime 00:00
# The chime plays as the reminder rises. No sound device here: silence, but for want of an
# output, not of the sound library in the installed library folder.
sleep 3
no_sound_library_complaint() { ! grep "sound library" "$WORK/chime.err"; }
check "the chime finds the installed sound library" no_sound_library_complaint
check "the program runs on after the chime" running "$APP"
stop_app

echo "-- portable: a SysSet.ini beside the program"
printf '%s\r\n' "; 我的设置" "[配置]" "默认时间=25" "颜色=255" | iconv -f UTF-8 -t GBK \
  >"$ROOT/usr/bin/SysSet.ini"
cp "$SETTINGS" "$WORK/installed-settings"
RUN_ENV=(XDG_CONFIG_HOME="$CONFIG" XDG_RUNTIME_DIR="$WORK")
run_program portable 4
check "the countdown shows 04:00 in the colour read from it" \
  wait_for 20 traced portable 提示窗体 digits "$(printf '04:00\t1\t255')"
check "the file beside the program is written" has_line "$ROOT/usr/bin/SysSet.ini" "默认时间=4"
check "and keeps its comment" has_line "$ROOT/usr/bin/SysSet.ini" "; 我的设置"
check "the user's folder is left alone" cmp -s "$SETTINGS" "$WORK/installed-settings"
stop_app
rm "$ROOT/usr/bin/SysSet.ini"

echo "-- a settings folder that cannot be made"
printf 'a file where the folder should be\n' >"$WORK/blocked"
RUN_ENV=(XDG_CONFIG_HOME="$WORK/blocked" XDG_RUNTIME_DIR="$WORK")
run_program blocked 3
check "the countdown starts" wait_for 20 digits_showed blocked 03:00
check "and counts" wait_for 5 digits_showed blocked 02:58
said_once() {
  local lines
  lines=$(grep -c 'settings' "$WORK/blocked.err")
  same "$lines" 1 || DETAIL="$DETAIL: $(cat "$WORK/blocked.err")"
  [ "$lines" = 1 ]
}
check "standard error says so once" said_once
check "nothing is written beside the installed program" only_the_program_in_bin
stop_app
