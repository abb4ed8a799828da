# shellcheck shell=bash
# What the end-to-end scripts of tests/e2e_trust share: a copy of the program in a folder of its
# own (its SysSet.ini beside it), a private runtime folder (its single-instance lock and socket),
# the X11 platform in a UTF-8 locale, the check counters, and a cleanup that ends every process in
# PIDS, the virtual desktop and the folder. Source desktop.sh and checks.sh first.
#
# start_private_copy NAME PROGRAM: sets WORK, BINARY and the environment; the folder is kept when
# E2E_ARTIFACTS is set.
start_private_copy() {
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/speaker-timer-$1.XXXXXX")
  mkdir -p "$WORK/program" "$WORK/runtime"
  copy_program "$2" "$WORK/program/speaker-timer"
  BINARY="$WORK/program/speaker-timer"
  chmod 700 "$WORK/runtime"
  export XDG_RUNTIME_DIR="$WORK/runtime"
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
  PASSED=0
  FAILED=0
  DETAIL=""
  PIDS=()
  trap cleanup EXIT
}

cleanup() {
  local i
  # Ended quietly: no job report for each.
  disown -a 2>/dev/null
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
    ended "${PIDS[$i]}" || kill -KILL "${PIDS[$i]}" 2>/dev/null
  done
  stop_virtual_desktop
  [ -n "${E2E_ARTIFACTS:-}" ] || rm -rf "$WORK"
}
