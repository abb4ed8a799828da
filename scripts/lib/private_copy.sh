# shellcheck shell=bash
# What the end-to-end scripts share that run a copy of the program on a plain virtual desktop
# (tests/e2e_trust, tests/e2e_remote, tests/e2e_sni): a copy in a folder of its own (the program
# keeps SysSet.ini beside itself, so the build folder's stays alone), a private runtime folder (its
# single-instance lock and socket, kept apart from other runs), the X11 platform in a UTF-8
# locale, a cleanup that ends every process in PIDS, the virtual desktop and the folder, and the
# helpers for the copies they start. Source desktop.sh and checks.sh first.
#
# start_private_copy NAME PROGRAM [gently]: sets WORK, BINARY, SETTINGS, ART and the environment.
# The folder is kept when E2E_ARTIFACTS is set (ART is that folder then, else WORK). At the end the
# processes are killed at once, or with "gently" asked to end first (stop_pid).
start_private_copy() {
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/speaker-timer-$1.XXXXXX")
  # Open to all: a script may run its copy as another user.
  chmod 755 "$WORK"
  mkdir -p "$WORK/program" "$WORK/runtime"
  copy_program "$2" "$WORK/program/speaker-timer"
  BINARY="$WORK/program/speaker-timer"
  SETTINGS="$WORK/program/SysSet.ini"
  chmod 700 "$WORK/runtime"
  export XDG_RUNTIME_DIR="$WORK/runtime"
  unset WAYLAND_DISPLAY
  # A desktop session's usual UTF-8 locale: in the C locale Qt writes the Chinese window titles as
  # Latin-1, and xdotool no longer finds them.
  export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
  ART=${E2E_ARTIFACTS:-$WORK}
  mkdir -p "$ART"
  END_GENTLY=${3:-}
  trap cleanup EXIT
}

cleanup() {
  local i
  # Ended quietly: no job report for each.
  disown -a 2>/dev/null
  if [ "$END_GENTLY" = gently ]; then
    stop_pids
  else
    for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
      ended "${PIDS[$i]}" || kill -KILL "${PIDS[$i]}" 2>/dev/null
    done
  fi
  stop_virtual_desktop
  [ -n "${E2E_ARTIFACTS:-}" ] || rm -rf "$WORK"
}

# Windows by their whole titles (given as they are, not as patterns): their ids, whether one is
# shown, and whether none is (two answered searches in a row; see window_absent).
windows() { windows_titled "^$1\$"; }
shown() { [ -n "$(windows "$1")" ]; }
absent() { window_absent "^$1\$"; }

# start_running_copy [ARGUMENTS...]: the copy that runs, with a fresh trace ($TRACE); sets
# RUNNING. Its output goes to $WORK/running.log.
start_running_copy() {
  rm -f "$TRACE"
  SPEAKER_TIMER_TRACE="$TRACE" "$BINARY" "$@" >"$WORK/running.log" 2>&1 &
  RUNNING=$!
  PIDS+=("$RUNNING")
}

# later ARGUMENTS...: a later start in the background; LATER is its process id, its output in
# $WORK/later.log.
later() {
  "$BINARY" "$@" >"$WORK/later.log" 2>&1 &
  LATER=$!
  PIDS+=("$LATER")
}
# The later start's exit status (LATER_STATUS), once it has ended within SECONDS.
status_of_later() {
  wait_for "$1" ended "$LATER" || { DETAIL="still running"; return 1; }
  wait "$LATER"
  LATER_STATUS=$?
}
# later_ends_with SECONDS STATUS
later_ends_with() {
  status_of_later "$1" || return 1
  equals "$LATER_STATUS" "$2"
}
