# shellcheck shell=bash
# Shell functions for the scripts that run the program on a private virtual desktop: the
# end-to-end tests, the benchmarks and scripts/run.sh on a machine without a display.
# Source it; it only defines functions.
#
# No "grep -q" at the end of a pipe in these scripts: it stops reading at the first match, the
# writer then dies of SIGPIPE once its output passes a pipe buffer, and under pipefail the match
# turns into a failure. "grep ... >/dev/null" reads everything.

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

# wait_for SECONDS command...: runs the command every 100 ms until it succeeds or time runs out.
wait_for() {
  local limit=$(($(now_ms) + $1 * 1000))
  shift
  while true; do
    "$@" && return 0
    [ "$(now_ms)" -ge "$limit" ] && return 1
    sleep 0.1
  done
}

wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null; }
tray_ready() { xwininfo -root -tree 2>/dev/null | grep '("panel" "trayer")' >/dev/null; }

trayer_command=(trayer --edge bottom --align left --widthtype pixel --width 200 --height 32
  --SetDockType true --transparent false)

DESKTOP_PIDS=()

# start_virtual_desktop FOLDER [tray]: a 1280x800 Xvfb on a free display (DISPLAY is exported,
# FOLDER/display holds its number), openbox, and with "tray" trayer as the tray host; waits for
# each. Says on standard error which one did not come up and returns 1. stop_virtual_desktop
# ends them (disowned, so their ends print no job messages).
start_virtual_desktop() {
  local folder=$1 with_tray=${2:-}
  exec 3>"$folder/display"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  DESKTOP_PIDS+=($!)
  disown $!
  exec 3>&-
  wait_for 10 test -s "$folder/display" || { echo "Xvfb did not start" >&2; return 1; }
  DISPLAY=":$(cat "$folder/display")"
  export DISPLAY
  openbox --sm-disable >/dev/null 2>&1 &
  DESKTOP_PIDS+=($!)
  disown $!
  wait_for 10 wm_ready || { echo "openbox did not start" >&2; return 1; }
  [ "$with_tray" = tray ] || return 0
  "${trayer_command[@]}" >/dev/null 2>&1 &
  DESKTOP_PIDS+=($!)
  disown $!
  wait_for 10 tray_ready || { echo "trayer did not start" >&2; return 1; }
}

stop_virtual_desktop() {
  local i
  for ((i = ${#DESKTOP_PIDS[@]} - 1; i >= 0; i--)); do
    kill -KILL "${DESKTOP_PIDS[$i]}" 2>/dev/null || true
  done
  DESKTOP_PIDS=()
}
