# shellcheck shell=bash
# Shell functions for the scripts that run the program on a private virtual desktop: the
# end-to-end tests, the benchmarks and scripts/run.sh on a machine without a display.
# Source it; it only defines functions.
#
# No "grep -q" at the end of a pipe in these scripts: it stops reading at the first match, the
# writer then dies of SIGPIPE once its output passes a pipe buffer, and under pipefail the match
# turns into a failure. "grep ... >/dev/null" reads everything.
#
# DETAIL, set here for a failing check, is printed by check (checks.sh).
# shellcheck disable=SC2034

# True when the process has ended: gone, or a zombie nobody has reaped yet. (Where nothing reaps,
# a killed process stays a zombie, which kill -0 still finds.)
ended() {
  local state
  [ -r "/proc/$1/status" ] || return 0
  state=$(awk '/^State:/ {print $2}' "/proc/$1/status" 2>/dev/null) || return 0
  [ -z "$state" ] || [ "$state" = Z ] || [ "$state" = X ]
}

running() { ! ended "$1"; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# wait_ms MILLISECONDS command...: runs the command every 100 ms until it succeeds or time runs
# out; the command runs at least once. wait_for SECONDS command...: the same in whole seconds.
wait_ms() {
  local limit=$(($(now_ms) + $1))
  shift
  while true; do
    "$@" && return 0
    [ "$(now_ms)" -ge "$limit" ] && return 1
    sleep 0.1
  done
}
wait_for() {
  local seconds=$1
  shift
  wait_ms $((seconds * 1000)) "$@"
}

# ---------------------------------------------------------------------------------------------
# Finding windows by their titles
#
# xdotool search walks the whole window tree. When a window disappears during the walk (a
# balloon, a box being closed, any window of any program), the X error ends xdotool with status 1
# and no output, just as when no window matches; only the error message on standard error tells
# the two apart. While windows come and go, 3 to 7 searches in 100 fail that way. So a failed
# search is no answer at all: it is made again, and never taken to mean "no such window".

# Window ids, one a line, and nothing else.
XDO_IDS_ONLY=$'^[0-9\n]+$'

# windows_titled REGEX: prints the ids of the visible windows whose titles match, one a line, or
# nothing when none does. Returns 1 when no search has answered within 5 s.
windows_titled() {
  local answer status limit=$(($(now_ms) + 5000))
  while true; do
    answer=$(xdotool search --onlyvisible --name "$1" 2>&1)
    status=$?
    if [ "$status" = 0 ] && [[ $answer =~ $XDO_IDS_ONLY ]]; then
      echo "$answer"
      return 0
    fi
    [ "$status" = 1 ] && [ -z "$answer" ] && return 0
    [ "$(now_ms)" -ge "$limit" ] && return 1
    sleep 0.05
  done
}

# window_shown REGEX: a search has answered with a window of that title.
window_shown() { [ -n "$(windows_titled "$1")" ]; }

# window_absent REGEX: two answered searches in a row, 100 ms apart, found no window of that
# title. A test that takes "gone" for its cue to look at the screen must not act on one walk of a
# tree that is changing: a window is also unmapped for a moment when it is shown again, for
# example with new window flags.
window_absent() {
  local answer
  answer=$(windows_titled "$1") && [ -z "$answer" ] || return 1
  sleep 0.1
  answer=$(windows_titled "$1") && [ -z "$answer" ]
}

# windows_counted REGEX: prints how many visible windows have a matching title; returns 1 when no
# search answered. Zero is printed only after two answered searches in a row (see window_absent).
windows_counted() {
  local answer
  answer=$(windows_titled "$1") || return 1
  if [ -z "$answer" ]; then
    window_absent "$1" || return 1
    echo 0
  else
    wc -l <<<"$answer"
  fi
}

# The first visible window whose title matches the regular expression: empty when there is none,
# and also when no search answered (see windows_titled), so "gone" is never read from it.
visible_window() { windows_titled "$1" | head -n 1; }
has_window() { window_shown "$1"; }
no_window() { window_absent "$1"; }

# xwininfo given an empty id waits for someone to click on a window, for ever: every use here
# goes through this, which refuses an empty id.
window_info() {
  [ -n "$1" ] || return 1
  xwininfo "${@:2}" -id "$1" 2>/dev/null
}

# Sets WX, WY, WW, WH to a window's place and size on the screen.
window_geometry() {
  local info
  info=$(window_info "$1") || return 1
  WX=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  WY=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  WW=$(awk '/Width:/ {print $2}' <<<"$info")
  WH=$(awk '/Height:/ {print $2}' <<<"$info")
  [ -n "$WX" ] && [ -n "$WY" ] && [ -n "$WW" ] && [ -n "$WH" ]
}

is_active() { [ -n "$1" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# activate WINDOW: brings the window to the front and waits until the window manager has given it
# the focus (keys from xdotool go wherever the focus is); asks again a few times.
activate() {
  [ -n "$1" ] || return 1
  for _ in 1 2 3 4 5; do
    is_active "$1" && return 0
    xdotool windowactivate "$1" 2>/dev/null
    wait_ms 1000 is_active "$1" && return 0
  done
  return 1
}

# The desktop below the program's windows in the end-to-end tests: a full-screen window titled
# e2e-desk (xev, which logs the clicks that reach it in $WORK/desk-clicks.log).
# desk_ready: it is up and covers the screen (SCREEN_W x SCREEN_H); sets DESK_WIN.
desk_ready() {
  DESK_WIN=$(visible_window '^e2e-desk$')
  [ -n "$DESK_WIN" ] && window_geometry "$DESK_WIN" &&
    [ "$WX,$WY,$WW,$WH" = "0,0,$SCREEN_W,$SCREEN_H" ]
}
# desk_got_click X Y: it has logged a button press at the screen point X Y.
desk_got_click() {
  awk -v at="root:($1,$2)" '/^ButtonPress/ {getline; if (index($0, at)) found = 1}
                            END {exit !found}' "$WORK/desk-clicks.log"
}

# in_front_with_keyboard WINDOW OTHER: WINDOW is above OTHER in the window manager's stacking
# order, and has the keyboard.
in_front_with_keyboard() {
  local stacking id a='' b='' i=0
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/.*# //; s/,//g')
  for id in $stacking; do
    i=$((i + 1))
    [ "$((id))" = "$1" ] && a=$i
    [ "$((id))" = "$2" ] && b=$i
  done
  DETAIL="stacking positions ${a:-none} (dialog) and ${b:-none}, active $(xdotool getactivewindow 2>/dev/null)"
  [ -n "$a" ] && [ -n "$b" ] && [ "$a" -gt "$b" ] && is_active "$1"
}

# read_work_area: sets WA_X, WA_Y, WA_W, WA_H to the part of the screen that panels leave free, as
# the window manager tells it (the whole SCREEN_W x SCREEN_H when it tells nothing).
read_work_area() {
  read -r WA_X WA_Y WA_W WA_H < <(xprop -root _NET_WORKAREA 2>/dev/null |
    awk -F' = ' 'NF > 1 {gsub(/,/, "", $2); split($2, a, " "); print a[1], a[2], a[3], a[4]}')
  [ -n "${WA_H:-}" ] || read -r WA_X WA_Y WA_W WA_H <<<"0 0 $SCREEN_W $SCREEN_H"
}
# The window of the last window_geometry lies inside the work area.
fits_work_area() {
  DETAIL="window at ${WW}x${WH}+${WX}+${WY}, work area ${WA_W}x${WA_H}+${WA_X}+${WA_Y}"
  [ "$WX" -ge "$WA_X" ] && [ "$WY" -ge "$WA_Y" ] && [ $((WX + WW)) -le $((WA_X + WA_W)) ] &&
    [ $((WY + WH)) -le $((WA_Y + WA_H)) ]
}
# The largest size that fits: one point more would not, so the window of the last window_geometry
# is nearly as wide as the work area (a point is a few pixels of the digits' text).
nearly_work_area_wide() {
  DETAIL="window ${WW} px wide, work area ${WA_W} px"
  [ "$WW" -le "$WA_W" ] && [ $((WW * 100)) -ge $((WA_W * 95)) ]
}

wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null; }
tray_ready() { xwininfo -root -tree 2>/dev/null | grep '("panel" "trayer")' >/dev/null; }

trayer_command=(trayer --edge bottom --align left --widthtype pixel --width 200 --height 32
  --SetDockType true --transparent false)

DESKTOP_PIDS=()

# The virtual screen's size, in every end-to-end test.
SCREEN_W=1280
SCREEN_H=800

# start_virtual_desktop FOLDER [tray]: a SCREEN_W x SCREEN_H Xvfb on a free display (DISPLAY is exported,
# FOLDER/display holds its number), openbox, and with "tray" trayer as the tray host; waits for
# each. Says on standard error which one did not come up and returns 1. stop_virtual_desktop
# ends them (disowned, so their ends print no job messages).
start_virtual_desktop() {
  local folder=$1 with_tray=${2:-}
  exec 3>"$folder/display"
  # Generous waits: the tests run beside builds and other tests, and a busy machine starts slowly.
  Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp >/dev/null 2>&1 &
  DESKTOP_PIDS+=($!)
  disown $!
  exec 3>&-
  wait_for 30 test -s "$folder/display" || { echo "Xvfb did not start" >&2; return 1; }
  DISPLAY=":$(cat "$folder/display")"
  export DISPLAY
  openbox --sm-disable >/dev/null 2>&1 &
  DESKTOP_PIDS+=($!)
  disown $!
  wait_for 30 wm_ready || { echo "openbox did not start" >&2; return 1; }
  [ "$with_tray" = tray ] || return 0
  "${trayer_command[@]}" >/dev/null 2>&1 &
  DESKTOP_PIDS+=($!)
  disown $!
  wait_for 30 tray_ready || { echo "trayer did not start" >&2; return 1; }
}

stop_virtual_desktop() {
  local i
  for ((i = ${#DESKTOP_PIDS[@]} - 1; i >= 0; i--)); do
    kill -KILL "${DESKTOP_PIDS[$i]}" 2>/dev/null || true
  done
  DESKTOP_PIDS=()
}

# A TCP port no one listens on now (for a program told to listen on it), and whether one listens.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
listening_on() { ss -ltnH "sport = :$1" 2>/dev/null | grep . >/dev/null; }

# copy_program PROGRAM FILE: copies the program to FILE, and its sound library (loaded at the
# first sound) from beside it to beside the copy.
copy_program() {
  cp "$1" "$2"
  local library
  library="$(dirname "$1")/speaker-timer-sound.so"
  [ ! -e "$library" ] || cp "$library" "$(dirname "$2")/"
}
