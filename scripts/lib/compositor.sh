# shellcheck shell=bash
# What the end-to-end scripts share that run the program under a headless Wayland compositor
# (sway, mutter) through XWayland: the desktop and the program run as the desktop's own user (as
# root: nobody, for these compositors and their XWayland refuse root), in an environment the
# script's user_env gives; helpers that take commands on a pipe; the pointer as XWayland sees it;
# and the end of the run. Sourced after desktop.sh and checks.sh; it only defines functions.
#
# The script defines user_env (runs its arguments in the desktop's environment, built from RT and
# WORK) and sets WORK and ART before calling prepare_desktop_user.
#
# What is set here (PROGRAM, STARTED, DETAIL...) is read by the scripts.
# shellcheck disable=SC2034

# prepare_desktop_user: sets RUN_AS (the command that runs another as the desktop's user, or
# nothing), RT (the desktop's runtime folder) and makes the folders the desktop's user writes:
# its runtime folder and home, the screenshots, and app (the program's copy and its logs).
prepare_desktop_user() {
  RUN_AS=()
  [ "$(id -u)" = 0 ] && RUN_AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  RT="$WORK/runtime"
  chmod 755 "$WORK"
  mkdir -p "$WORK/home" "$WORK/shots" "$WORK/app"
  mkdir -m 700 "$RT"
  if [ "${#RUN_AS[@]}" -gt 0 ]; then chown nobody:nogroup "$RT" "$WORK/home" "$WORK/shots" "$WORK/app"; fi
}

# as_user command...: runs the command as the desktop's user, in the desktop's environment.
as_user() {
  "${RUN_AS[@]}" bash -c "$(declare -f user_env); RT='$RT' WORK='$WORK'"' user_env "$@"' _ "$@"
}
# start_user LOG command...: the same in the background, its output added to LOG; sets STARTED to
# its process id (kept in PIDS).
start_user() {
  local log=$1
  shift
  (exec "${RUN_AS[@]}" bash -c "$(declare -f user_env); RT='$RT' WORK='$WORK'"' user_env "$@"' _ "$@") \
    >>"$log" 2>&1 &
  STARTED=$!
  disown "$STARTED"
  PIDS+=("$STARTED")
}

# The desktop's tools, as its user (the helpers of desktop.sh call them by name).
xdotool() { as_user xdotool "$@"; }
xwininfo() { as_user xwininfo "$@"; }
xprop() { as_user xprop "$@"; }

# A helper that reads its commands from a pipe, open on descriptor 7 for the whole run, and
# answers each with a line in its log: "ok", or "error ..." (or nothing at all for a command it
# cannot read). piped_answers LOG: how many it has answered.
piped_answers() {
  local n
  n=$(grep -c '^ok$\|^error' "$1" 2>/dev/null)
  echo "${n:-0}"
}
answered_since() { [ "$(piped_answers "$1")" -gt "$2" ]; }
# send_piped LOG SECONDS COMMAND...: sends the command and waits up to SECONDS for its answer;
# true when it is "ok".
send_piped() {
  local log=$1 seconds=$2 before
  shift 2
  before=$(piped_answers "$log")
  echo "$*" >&7
  wait_for "$seconds" answered_since "$log" "$before" || return 1
  [ "$(grep '^ok$\|^error' "$log" | tail -n 1)" = ok ]
}

pointer_reached() {
  [ "$(xdotool getmouselocation --shell 2>/dev/null | awk -F= '/^[XY]=/ {printf "%s ", $2}')" = "$1 $2 " ]
}
# pointer_seen_by_x11 SEND X Y: moves the compositor's pointer to X Y ("SEND move X Y") and waits
# until XWayland sees it there (it only knows where the pointer is while it is over one of its
# windows). The first move after a while can reach XWayland late: then once more.
pointer_seen_by_x11() {
  local send=$1 x=$2 y=$3
  "$send" move "$x" "$y" && wait_ms 3000 pointer_reached "$x" "$y" && return 0
  "$send" move $((x + 1)) "$y" && "$send" move "$x" "$y" && wait_ms 3000 pointer_reached "$x" "$y"
}

# start_program_as_user MINUTES: a copy of the program in app/ with a settings file of that talk
# length, started as the desktop's user as a person would (no platform named: it picks XWayland
# itself), its trace in app/trace.tsv; sets PROGRAM.
start_program_as_user() {
  copy_program "$BINARY" "$WORK/app/speaker-timer"
  printf '%s\r\n' "[配置]" "默认时间=$1" | iconv -f UTF-8 -t GBK >"$WORK/app/SysSet.ini"
  if [ "${#RUN_AS[@]}" -gt 0 ]; then chown -R nobody:nogroup "$WORK/app"; fi
  start_user "$WORK/app/program.log" env SPEAKER_TIMER_TRACE="$WORK/app/trace.tsv" \
    "$WORK/app/speaker-timer"
  PROGRAM=$STARTED
}

# press_countdown: the digits are up, else a click on the setup window's countdown button (at
# SETUP_X, SETUP_Y) and a short wait for them; the script's click_at X Y BUTTON [x11] clicks.
press_countdown() {
  has_window "$DIGITS_TITLE" && return 0
  click_at $((SETUP_X + COUNTDOWN_AT[0])) $((SETUP_Y + COUNTDOWN_AT[1])) "$BTN_LEFT" x11 &&
    wait_for 3 has_window "$DIGITS_TITLE"
}

# remove_display_locks PID: a compositor ended from outside leaves the lock files and sockets of
# the X displays it held behind; removes those of the process PID once it has ended.
remove_display_locks() {
  local lock display
  [ -n "$1" ] && ended "$1" || return 0
  for lock in /tmp/.X*-lock; do
    [ "$(tr -d ' \n' <"$lock" 2>/dev/null)" = "$1" ] || continue
    display=${lock#/tmp/.X}
    rm -f "$lock" "/tmp/.X11-unix/X${display%-lock}"
  done
}

# The end of the run (finish, or the EXIT trap): closes the helper's pipe, keeps the logs, ends
# every process started, removes what the process COMPOSITOR (when the script names one) left of
# its X displays, and removes the work folder.
cleanup() {
  trap - EXIT INT TERM
  exec 7>&-
  keep_logs
  stop_pids
  remove_display_locks "${COMPOSITOR:-}"
  rm -rf "$WORK"
}
