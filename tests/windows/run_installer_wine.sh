#!/usr/bin/env bash
# The Windows release files used as a speaker would, under 64-bit Wine on a private virtual
# desktop (Xvfb, openbox, trayer) in a fresh prefix:
#   - msiexec /i INSTALLER /qn installs without questions into the user's own programs folder,
#     the release's exe and its pages, licence and marker, with an entry in the installed programs
#     and the Start menu's three shortcuts;
#   - each shortcut starts the program: the setup window, a countdown of 20 minutes, the
#     stopwatch; the installed copy keeps SysSet.ini in %APPDATA%\speaker-timer (in GBK) and
#     writes nothing beside itself, unless a SysSet.ini lies there, which it then uses;
#   - NEXT_INSTALLER (the same program one version later) replaces it in place: one entry, the new
#     version, the shortcuts and the settings as they were; the older installer then refuses to go
#     over the newer program;
#   - msiexec /x removes the program, its folder, its shortcuts, its entry and its registry values,
#     and leaves the settings;
#   - the zip unpacks into one folder (the exe, the pages, LICENSE.txt, README.txt, no marker)
#     whose program runs and keeps its settings beside itself, not in %APPDATA%.
# The program's windows are read from its trace (SPEAKER_TIMER_TRACE) and the window titles.
#
# Usage: run_installer_wine.sh INSTALLER.msi NEXT_INSTALLER.msi RELEASE.zip
# Prints one line per check and ends with "N passed, N failed".
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/lib/desktop.sh
source "$ROOT/scripts/lib/desktop.sh"
# shellcheck source=scripts/lib/checks.sh
source "$ROOT/scripts/lib/checks.sh"
# shellcheck source=scripts/lib/wine.sh
source "$ROOT/scripts/lib/wine.sh"
# shellcheck source=scripts/lib/trace.sh
source "$ROOT/scripts/lib/trace.sh"
# shellcheck source=scripts/lib/settings.sh
source "$ROOT/scripts/lib/settings.sh"

if [ $# -ne 3 ] || [ ! -f "$1" ] || [ ! -f "$2" ] || [ ! -f "$3" ]; then
  echo "usage: $0 INSTALLER.msi NEXT_INSTALLER.msi RELEASE.zip" >&2
  echo "0 passed, 1 failed"
  exit 2
fi
MSI=$(realpath "$1")
NEXT_MSI=$(realpath "$2")
ZIP=$(realpath "$3")
WORK=$(mktemp -d)
PASSED=0
FAILED=0
PIDS=()
# Wine writes the Chinese window titles for X as UTF-8 only under a UTF-8 locale.
export LC_ALL=C.UTF-8
TRACE="$WORK/trace.tsv"
SETUP_TITLE='^MaredoCorvaskBY:Lindqvar$'
PRODUCT_NAME='演讲计时器 (Speaker Timer)'
VERSION=$(sed -n 's/.*speaker-timer-\([0-9.]*\)-x64\.msi$/\1/p' <<<"$MSI")
NEXT_VERSION=$(sed -n 's/.*speaker-timer-\([0-9.]*\)-x64\.msi$/\1/p' <<<"$NEXT_MSI")

cleanup() {
  stop_wine_prefix
  local pid
  for pid in "${PIDS[@]}"; do stop_pid "$pid"; done
  stop_virtual_desktop
  if [ "$FAILED" -eq 0 ]; then rm -rf "$WORK"; else echo "logs: $WORK"; fi
}
trap 'cleanup; exit 1' INT TERM

echo "-- desktop and Wine prefix"
require "virtual desktop with a tray is up" start_virtual_desktop "$WORK" tray
require "a Wine prefix is made" start_wine_prefix "$WORK/prefix"
# No menu entries for the Linux desktop from the shortcuts the installer makes.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"

# The Linux path of a folder Windows names with an environment variable, such as APPDATA.
unix_folder() {
  local windows
  windows=$("$WINE64" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')
  "$WINE64" winepath -u "$windows" 2>/dev/null | tr -d '\r'
}
APPDATA_DIR=$(unix_folder APPDATA)
LOCALAPPDATA_DIR=$(unix_folder LOCALAPPDATA)
require "the prefix names the user's folders" test -d "$APPDATA_DIR" -a -d "$LOCALAPPDATA_DIR"
INSTALLED="$LOCALAPPDATA_DIR/Programs/speaker-timer"
MENU="$APPDATA_DIR/Microsoft/Windows/Start Menu/Programs/演讲计时器"
SETTINGS="$APPDATA_DIR/speaker-timer/SysSet.ini"
UNPACKED="$WORK/unpacked"

# msiexec ARGUMENTS...: runs Windows Installer without questions, its log in $WORK.
MSI_RUN=0
msiexec_quietly() {
  MSI_RUN=$((MSI_RUN + 1))
  "$WINE64" msiexec "$@" /qn /l*v "$(winepath_of "$WORK")\\msiexec-$MSI_RUN.log" \
    >"$WORK/msiexec-$MSI_RUN.out" 2>&1
  MSI_STATUS=$?
  "$WINESERVER" -w
  return 0
}
msi_status_is() {
  DETAIL="msiexec ended with status $MSI_STATUS (log: $WORK/msiexec-$MSI_RUN.log)"
  [ "$MSI_STATUS" = "$1" ]
}
# The installed-programs list of the prefix, one "{PRODUCT-CODE}|||name" a line (Wine's console
# turns the Chinese part of the name into question marks: the entry is found by the rest).
installed_programs() { "$WINE64" uninstaller --list 2>/dev/null | tr -d '\r' | grep .; }
product_code() { installed_programs | grep -F "(Speaker Timer)" | sed 's/|||.*//'; }
one_entry() {
  local entries
  entries=$(installed_programs)
  DETAIL="the list: $(tr '\n' ' ' <<<"$entries")"
  [ "$(grep -c -F "(Speaker Timer)" <<<"$entries")" = 1 ]
}
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# uninstall_value CODE NAME: a value of the product's entry in the installed programs, whole and
# in UTF-8 (exported as the registry editor does, in UTF-16).
uninstall_value() {
  local file="$WORK/entry.reg"
  rm -f "$file"
  "$WINE64" reg export "$UNINSTALL_KEY\\$1" "$(winepath_of "$WORK")\\entry.reg" >/dev/null 2>&1
  iconv -f UTF-16 -t UTF-8 "$file" 2>/dev/null | tr -d '\r' |
    sed -n "s/^\"$2\"=\(str([0-9]):\)\?\"\(.*\)\"$/\\2/p"
}
entry_has() {
  "$WINE64" reg export "$UNINSTALL_KEY\\$(product_code)" "$(winepath_of "$WORK")\\entry.reg" /y \
    >/dev/null 2>&1
  iconv -f UTF-16 -t UTF-8 "$WORK/entry.reg" 2>/dev/null | grep "^\"$1\"=" >/dev/null
}
entry_named() { equals "$(uninstall_value "$(product_code)" DisplayName)" "$PRODUCT_NAME"; }
entry_version_is() {
  local version
  version=$(uninstall_value "$(product_code)" DisplayVersion)
  equals "$version" "$1"
}
nothing_beside_installed() {
  local files
  files=$(cd "$INSTALLED" && ls -A | sort | tr '\n' ' ')
  equals "$files" "LICENSE.txt about.html help.html installed.txt speaker-timer.exe "
}

# start_shortcut NAME ARGUMENTS...: opens the Start menu's shortcut NAME as Explorer does, with a
# fresh trace; start_program FILE ARGUMENTS...: starts an exe so.
start_shortcut() {
  rm -f "$TRACE"
  SPEAKER_TIMER_TRACE=$(winepath_of "$WORK")\\trace.tsv "$WINE64" start /unix "$MENU/$1.lnk" \
    >"$WORK/start.out" 2>&1
}
start_program() {
  rm -f "$TRACE"
  local program=$1
  shift
  SPEAKER_TIMER_TRACE=$(winepath_of "$WORK")\\trace.tsv "$WINE64" "$program" "$@" \
    >"$WORK/program.out" 2>&1 &
  PIDS+=($!)
}
# Ends every program of the prefix (the one started last among them) before the next start.
end_programs() {
  stop_wine_prefix
  sleep 1
}
# The countdown's digits (提示窗体) or the stopwatch's (Form1) showed a text REGEX matches whole.
countdown_shows() { shows_text 0 "$1"; }
count_up_shows() {
  awk -F'\t' '$2 == "Form1" && $3 == "digits" {print $4}' "$TRACE" 2>/dev/null |
    grep -x -E -- "$1" >/dev/null
}

# --- Installing ----------------------------------------------------------------------------------
echo "-- msiexec /i $(basename "$MSI") /qn"
msiexec_quietly /i "$(winepath_of "$MSI")"
require "the installer ends with status 0" msi_status_is 0
for file in speaker-timer.exe help.html about.html LICENSE.txt installed.txt; do
  check "installs $file into %LOCALAPPDATA%\\Programs\\speaker-timer" test -s "$INSTALLED/$file"
done
release_exe_installed() {
  python3 -c 'import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    name = next(n for n in z.namelist() if n.endswith("/speaker-timer.exe"))
    sys.exit(z.read(name) != open(sys.argv[2], "rb").read())' "$ZIP" "$INSTALLED/speaker-timer.exe"
}
check "the installed exe is the zip's, byte for byte" release_exe_installed
for shortcut in 演讲计时器 "20 分钟倒计时" 正计时; do
  check "the Start menu's 演讲计时器 folder has the shortcut $shortcut" test -s "$MENU/$shortcut.lnk"
done
check "the installed programs list it once" one_entry
check "as $PRODUCT_NAME" entry_named
FIRST_CODE=$(product_code)
check "its entry says version $VERSION" entry_version_is "$VERSION"
check "its entry has an uninstall command" entry_has UninstallString
check "no settings yet" test ! -e "$APPDATA_DIR/speaker-timer"

# --- The shortcuts -------------------------------------------------------------------------------
echo "-- the Start menu's shortcuts"
start_shortcut 演讲计时器
check "演讲计时器 opens the setup window" wait_for 30 window_shown "$SETUP_TITLE"
end_programs

start_shortcut "20 分钟倒计时"
check "20 分钟倒计时 starts a countdown of 20:00" wait_for 30 countdown_shows '20:00'
check "which counts" wait_for 5 countdown_shows '19:59'
check "the installed copy keeps SysSet.ini in %APPDATA%\\speaker-timer" wait_for 5 test -f "$SETTINGS"
check "it holds 默认时间=20 in GBK" has_line "$SETTINGS" "默认时间=20"
check "nothing is written beside the installed exe" nothing_beside_installed
end_programs

start_shortcut 正计时
check "正计时 starts the stopwatch" wait_for 30 count_up_shows '00:0[1-9]'
end_programs

# A SysSet.ini beside the installed exe wins, as in a portable copy.
echo "-- a SysSet.ini beside the installed exe"
printf '%s\r\n' "; 我的设置" "[配置]" "默认时间=25" | iconv -f UTF-8 -t GBK >"$INSTALLED/SysSet.ini"
cp "$SETTINGS" "$WORK/settings-before"
start_program "$INSTALLED/speaker-timer.exe" 4
check "the installed exe with a length starts 04:00" wait_for 30 countdown_shows '04:00'
check "the SysSet.ini beside it is written" wait_for 5 has_line "$INSTALLED/SysSet.ini" "默认时间=4"
check "and keeps its comment" has_line "$INSTALLED/SysSet.ini" "; 我的设置"
check "the one in %APPDATA% is left alone" cmp -s "$SETTINGS" "$WORK/settings-before"
end_programs
rm "$INSTALLED/SysSet.ini"

# --- Upgrading -----------------------------------------------------------------------------------
echo "-- msiexec /i $(basename "$NEXT_MSI") /qn over it"
msiexec_quietly /i "$(winepath_of "$NEXT_MSI")"
check "the newer installer ends with status 0" msi_status_is 0
check "the installed programs list one entry" one_entry
check "its entry says version $NEXT_VERSION" entry_version_is "$NEXT_VERSION"
new_product_code() {
  local code
  code=$(product_code)
  DETAIL="$FIRST_CODE, then ${code:-none}"
  [ -n "$code" ] && [ "$code" != "$FIRST_CODE" ]
}
check "under a new product code" new_product_code
check "the program is where it was" test -s "$INSTALLED/speaker-timer.exe"
check "nothing else is beside it" nothing_beside_installed
check "the shortcuts are there" test -s "$MENU/20 分钟倒计时.lnk"
check "the settings are as they were" cmp -s "$SETTINGS" "$WORK/settings-before"
start_shortcut "20 分钟倒计时"
check "the upgraded program starts from its shortcut" wait_for 30 countdown_shows '20:00'
end_programs
msiexec_quietly /i "$(winepath_of "$MSI")"
# Windows Installer's 1603 (a fatal error: here the newer version found), which the shell gets
# as 1603 modulo 256.
check "the older installer refuses to go over it (status 1603)" msi_status_is $((1603 % 256))
check "and the newer version stays" entry_version_is "$NEXT_VERSION"

# --- Uninstalling --------------------------------------------------------------------------------
echo "-- msiexec /x"
msiexec_quietly /x "$(winepath_of "$NEXT_MSI")"
check "the uninstaller ends with status 0" msi_status_is 0
check "the program's folder is gone" test ! -e "$INSTALLED"
check "the Start menu's folder is gone" test ! -e "$MENU"
no_entry() {
  DETAIL="the list: $(installed_programs | tr '\n' ' ')"
  ! installed_programs | grep -F "(Speaker Timer)" >/dev/null
}
check "the installed programs no longer list it" no_entry
no_registry_key() { ! "$WINE64" reg query 'HKCU\Software\speaker-timer' >/dev/null 2>&1; }
check "its registry values are gone" no_registry_key
check "the settings stay in %APPDATA%\\speaker-timer" cmp -s "$SETTINGS" "$WORK/settings-before"

# --- The zip -------------------------------------------------------------------------------------
echo "-- the zip"
mkdir -p "$UNPACKED"
check "the zip unpacks" python3 -m zipfile -e "$ZIP" "$UNPACKED"
FOLDER="$UNPACKED/$(basename "$ZIP" -windows-x64.zip)"
zip_files() {
  local files
  files=$(cd "$FOLDER" 2>/dev/null && ls -A | sort | tr '\n' ' ')
  equals "$files" "LICENSE.txt README.txt about.html help.html speaker-timer.exe "
}
check "into one folder with the exe, the pages, LICENSE.txt and README.txt, no marker" zip_files
readme_both_languages() {
  grep -F "演讲计时器" "$FOLDER/README.txt" >/dev/null && grep -F "Unpack into any folder" "$FOLDER/README.txt" >/dev/null
}
check "README.txt speaks Chinese, then English" readme_both_languages
start_program "$FOLDER/speaker-timer.exe" 3
check "the unpacked exe with a length starts 03:00" wait_for 30 countdown_shows '03:00'
check "it keeps SysSet.ini beside itself" wait_for 5 has_line "$FOLDER/SysSet.ini" "默认时间=3"
check "and leaves %APPDATA%\\speaker-timer alone" cmp -s "$SETTINGS" "$WORK/settings-before"
end_programs

finish
