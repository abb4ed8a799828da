#!/usr/bin/env bash
# The program's tray icon on a desktop whose tray is a StatusNotifierItem host, not an XEmbed
# tray: a private session bus carrying a small watcher, host and notification service
# (sni_host.py), with Xvfb and openbox and no XEmbed tray. The real program, started with a
# countdown, must register its item with the watcher, show the program's tooltip and picture,
# send its greeting to the notification service, export its menu with the captions it would pop
# up (and keep them true as its commands change them), answer Activate as a left press (its menu
# at the pointer) and ContextMenu as a right press, and end through the exported 退出 item.
#
# Usage: run_sni.sh <path-to-speaker-timer>
# Prints one line per check and ends with "N passed, N failed"; exits non-zero on any failure.
set -u -o pipefail

# ended, wait_for, wait_ms, windows_titled, window_shown, start_virtual_desktop,
# stop_virtual_desktop, copy_program.
# shellcheck source=scripts/lib/desktop.sh
source "$(dirname "$0")/../../scripts/lib/desktop.sh"
# program_given, stop_pid, check, require, finish, equals.
# shellcheck source=scripts/lib/checks.sh
source "$(dirname "$0")/../../scripts/lib/checks.sh"
# shellcheck source=scripts/lib/tray.sh
source "$(dirname "$0")/../../scripts/lib/tray.sh"
# start_private_copy, cleanup.
# shellcheck source=scripts/lib/private_copy.sh
source "$(dirname "$0")/../../scripts/lib/private_copy.sh"
program_given "<path-to-speaker-timer>" "${1:-}"
for tool in Xvfb openbox xdotool xwininfo xprop dbus-daemon; do
  if ! command -v "$tool" >/dev/null; then
    echo "missing $tool (scripts/install-deps.sh installs it)"
    echo "0 passed, 1 failed"
    exit 1
  fi
done
# The system's Python, which python3-gi is for, even where another python3 comes first in PATH.
PYTHON=""
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'from gi.repository import Gio' 2>/dev/null; then
    PYTHON=$candidate
    break
  fi
done
if [ -z "$PYTHON" ]; then
  echo "missing python3-gi (scripts/install-deps.sh installs it)"
  echo "0 passed, 1 failed"
  exit 1
fi
SNI_HOST=("$PYTHON" "$(cd "$(dirname "$0")" && pwd)/sni_host.py")
DIGITS_TITLE='^提示窗体$'
TOOLTIP=$'Corvask\n     --BY:Halvek'
GREETING_TITLE='提醒'
GREETING_TEXT='单击或右键显示菜单!'
# The menu a right press pops up, as dbusmenu labels: the access key's "&" becomes "_".
MENU_ITEMS=$'计时停止\n计时暂停\n隐藏\n加一分钟\n减一分钟\n-\n设置计时数字颜色(_S)\n选项(_O)...\n退出(_X)\n-\n关于(_A)'

start_private_copy sni "$1"
mkdir -p "$WORK/host"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/runtime/bus"
unset DBUS_SYSTEM_BUS_ADDRESS
TRACE="$WORK/trace.tsv"
APP=""

# A failed call's message goes into DETAIL, not among the check lines.
host() {
  "${SNI_HOST[@]}" "$@" 2>"$WORK/host-error" && return 0
  DETAIL="$(tr '\n' ' ' <"$WORK/host-error")"
  return 1
}

# --- The session bus, the desktop and the StatusNotifierItem host
dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" \
  >"$WORK/dbus.log" 2>&1 &
PIDS+=($!)
require "a private session bus is up" wait_for 10 test -S "$WORK/runtime/bus"
start_virtual_desktop "$WORK" || finish
host serve "$WORK/host" >"$WORK/host.log" 2>&1 &
PIDS+=($!)
require "the watcher and the notification service are on the bus" \
  wait_for 10 test -e "$WORK/host/ready"

# --- The program, counting down
(cd / && exec env SPEAKER_TIMER_TRACE="$TRACE" "$BINARY" 20) \
  >"$WORK/program.log" 2>&1 &
APP=$!
PIDS+=("$APP")
require "speaker-timer 20 shows the digits" wait_for 20 window_shown "$DIGITS_TITLE"

# The item this copy registered (SERVICE, ITEM_PATH), known by the process behind it.
registered() {
  local line
  line=$(awk -v pid="$APP" '$3 == pid' "$WORK/host/items" 2>/dev/null | tail -n 1)
  [ -n "$line" ] || { DETAIL="registered: $(tr '\n' ' ' <"$WORK/host/items" 2>/dev/null)" && return 1; }
  read -r SERVICE ITEM_PATH _ <<<"$line"
}
require "the program registers its icon with the StatusNotifierWatcher" wait_for 15 registered
listed() { host items | grep -xF "$SERVICE$ITEM_PATH" >/dev/null; }
check "the watcher lists the item" listed

prop() { host prop "$SERVICE" "$ITEM_PATH" "$1"; }
# While the countdown runs, the tooltip's first line says when it ends.
tooltip_is_programs() {
  local got tip
  got=$(prop ToolTip)
  tip=$("$PYTHON" -c 'import json, sys; print(json.dumps(sys.argv[1], ensure_ascii=False))' \
    "$TOOLTIP")
  DETAIL="got '$got'"
  [[ $got == 'title="结束于 '[0-9][0-9]:[0-9][0-9]'\n'"${tip#\"} text=\"\"" ]]
}
check "its tooltip is the program's" tooltip_is_programs
icon_drawn() {
  local pixmaps
  pixmaps=$(prop IconPixmap)
  DETAIL="IconPixmap: $pixmaps"
  [ "$pixmaps" != none ] && [[ $pixmaps != *blank* ]]
}
check "its icon is a picture that is drawn" icon_drawn

greeted() {
  grep -F "\"summary\": \"$GREETING_TITLE\", \"body\": \"$GREETING_TEXT\"" \
    "$WORK/host/notifications" >/dev/null 2>&1 && return 0
  DETAIL="notifications: $(cat "$WORK/host/notifications" 2>/dev/null)"
  return 1
}
check "the greeting reaches the desktop's notification service" wait_for 10 greeted
# While a notification shows, the item keeps its own icon and tooltip: nothing asks for
# attention.
check "the item stays Active while the greeting shows" equals "$(prop Status)" Active
check "and its tooltip stays the program's" tooltip_is_programs

# --- The exported menu, as a panel opens it on a right click
menu_exported() {
  local path
  path=$(prop Menu)
  DETAIL="Menu is '$path'"
  [ -n "$path" ] && [ "$path" != /NO_DBUSMENU ] && [ "$path" != / ]
}
check "the item exports a menu" menu_exported
menu_is() {
  local layout
  layout=$(host layout "$SERVICE" "$ITEM_PATH") ||
    { DETAIL="$(tr '\n' ' ' <"$WORK/host-error")" && return 1; }
  equals "$(tr '\n' ' ' <<<"$layout")" "$(tr '\n' ' ' <<<"$1")"
}
check "the exported menu holds the program's items" menu_is "$MENU_ITEMS"

# The digits' visibility as the program last traced it: 1 or 0.
digits_visible_is() {
  local last
  last=$(awk -F'\t' '$2 == "提示窗体" && $3 == "digits"' "$TRACE" 2>/dev/null | tail -n 1)
  equals "$(cut -f5 <<<"$last")" "$1"
}
choose() { host click "$SERVICE" "$ITEM_PATH" "$1"; }
check "the digits are shown" digits_visible_is 1
check "隐藏 chosen in the host's menu" choose 隐藏
check "隐藏 hides the digits" wait_for 5 digits_visible_is 0
check "the menu then offers 显示" wait_for 5 menu_is "${MENU_ITEMS/隐藏/显示}"
check "显示 chosen in the host's menu" choose 显示
check "显示 shows the digits again" wait_for 5 digits_visible_is 1
check "the menu then offers 隐藏 again" wait_for 5 menu_is "$MENU_ITEMS"
check "计时暂停 chosen in the host's menu" choose 计时暂停
check "the menu then offers 继续计时" wait_for 5 menu_is "${MENU_ITEMS/计时暂停/继续计时}"
check "继续计时 chosen in the host's menu" choose 继续计时
check "the menu then offers 计时暂停 again" wait_for 5 menu_is "$MENU_ITEMS"
# A change the menu did not make: the digits hidden through the popup menu below are shown as
# 显示 the next time a host opens the exported menu.

# at_pointer: the popup's top left corner is where the pointer is.
at_pointer() {
  local info x y
  info=$(xwininfo -id "$MENU" 2>/dev/null)
  x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  DETAIL="menu at $x,$y, pointer at 500,300"
  [ -n "$x" ] && [ $((x - 500)) -ge -2 ] && [ $((x - 500)) -le 2 ] &&
    [ $((y - 300)) -ge -2 ] && [ $((y - 300)) -le 2 ]
}
# pops_menu METHOD: the host calls METHOD on the item; the program's menu pops up at the pointer.
pops_menu() {
  local before
  before=$(popup_windows)
  xdotool mousemove 500 300
  host call "$SERVICE" "$ITEM_PATH" "$1" 20 790 || { DETAIL="$1: $DETAIL" && return 1; }
  wait_for 10 new_popup "$before" || { DETAIL="no menu after $1" && return 1; }
  at_pointer
}
for method in Activate ContextMenu; do
  if check "$method pops up the program's menu at the pointer" pops_menu "$method"; then
    # The popped-up menu works as after a press: its second item, 计时暂停, stops the digits.
    sleep 0.5
    xdotool key Down Down Return
    check "计时暂停 chosen in the menu $method popped up" wait_for 5 menu_closed
    check "and the exported menu then offers 继续计时" \
      wait_for 5 menu_is "${MENU_ITEMS/计时暂停/继续计时}"
    choose 继续计时
    wait_for 5 menu_is "$MENU_ITEMS"
  fi
done
# SecondaryActivate is a middle press, which the program leaves alone.
secondary_does_nothing() {
  local before
  before=$(popup_windows)
  host call "$SERVICE" "$ITEM_PATH" SecondaryActivate 20 790 || return 1
  sleep 1
  ! new_popup "$before" || { DETAIL="a menu popped up" && return 1; }
}
check "SecondaryActivate pops up nothing" secondary_does_nothing

# --- 退出 from the host's menu
check "退出(_X) chosen in the host's menu" choose '退出(_X)'
check "退出 ends the program" wait_for 10 ended "$APP"
unlisted() { ! listed; }
check "the watcher no longer lists the item" wait_for 5 unlisted
finish
