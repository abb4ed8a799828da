# The tray icon and its menu on a private virtual desktop with trayer, for the end-to-end tests
# (sourced after desktop.sh and checks.sh). APP is the process ID of the copy under test.
# shellcheck shell=bash

# trayer_icons PATTERN: the lines of `xwininfo -root -tree` for the windows in trayer's panel
# whose names match PATTERN.
trayer_icons() {
  xwininfo -root -tree 2>/dev/null | sed -n '/("panel" "trayer")/,$p' | grep "$1"
}

# icon_middle LINE: sets ICON_X and ICON_Y to the middle of the window such a line describes.
icon_middle() {
  local size place w h x y
  size=$(awk '{print $(NF-1)}' <<<"$1")
  place=$(awk '{print $NF}' <<<"$1")
  w=${size%%x*}
  h=${size#*x}
  h=${h%%+*}
  x=${place#+}
  y=${x#*+}
  x=${x%%+*}
  ICON_X=$((x + w / 2))
  ICON_Y=$((y + h / 2))
}

# find_tray_icon [PID]: the tray icon of the copy PID (default APP), its middle in ICON_X and
# ICON_Y. trayer may still hold icons of copies that ended, so the icon is the one whose X client
# is this copy's (window ids share their client's high bits).
find_tray_icon() {
  local pid=${1:-$APP} own client line
  own=$(xdotool search --pid "$pid" 2>/dev/null | head -n 1)
  [ -n "$own" ] || { DETAIL="no window of process $pid" && return 1; }
  client=$((own >> 21))
  while read -r line; do
    [ $(($(awk '{print $1}' <<<"$line") >> 21)) = "$client" ] || continue
    icon_middle "$line"
    return 0
  done < <(trayer_icons '("speaker-timer" "speaker-timer")')
  DETAIL="no icon of this copy in the tray"
  return 1
}

# This copy's untitled windows over everything, outside the window manager, kept for another of
# its windows: Qt's popup menus, and its tray balloons.
popup_windows() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$APP" 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep 'Override Redirect State: yes' >/dev/null || continue
    xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | grep 'window id' >/dev/null || continue
    xprop -id "$w" WM_NAME 2>/dev/null | grep '^WM_NAME(STRING) = $' >/dev/null || continue
    echo "$w"
  done
}

# A popup window that was not there before (the list given) is up; sets MENU.
new_popup() {
  MENU=$(popup_windows | grep -vxF -e "${1:-none}" | head -n 1)
  [ -n "$MENU" ]
}
menu_closed() { ! xwininfo -id "$MENU" 2>/dev/null | grep 'Map State: IsViewable' >/dev/null; }

# open_tray_menu: right-clicks this copy's tray icon and waits until its menu is up and has
# taken the keyboard.
open_tray_menu() {
  local before
  find_tray_icon || return 1
  before=$(popup_windows)
  xdotool mousemove "$ICON_X" "$ICON_Y" click 3
  wait_for 10 new_popup "$before" ||
    { DETAIL="no menu after a right-click at $ICON_X,$ICON_Y" && return 1; }
  sleep 0.5
}

# choose_in_tray_menu KEYS...: opens the tray menu, presses the keys, waits for the menu to go.
choose_in_tray_menu() {
  open_tray_menu || return 1
  xdotool key "$@"
  wait_for 5 menu_closed || { DETAIL="the menu stayed open after $*" && return 1; }
}
