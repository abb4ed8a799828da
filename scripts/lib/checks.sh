# The checking harness the end-to-end scripts share: one line per check, a summary as the last
# line, and an end that stops what was started. The script that sources this defines cleanup
# (called by finish) and keeps PASSED, FAILED and DETAIL; it sources desktop.sh first (wait_for,
# ended).

# Ends one process started here: TERM, then KILL if it has not ended after a few seconds.
stop_pid() {
  local pid=$1
  ended "$pid" && return 0
  kill -TERM "$pid" 2>/dev/null
  wait_for 5 ended "$pid" && return 0
  kill -KILL "$pid" 2>/dev/null
  wait_for 5 ended "$pid"
}

# check "what is checked" command...: one line per check; a failing command may set DETAIL.
check() {
  local name=$1
  shift
  DETAIL=""
  if "$@"; then
    PASSED=$((PASSED + 1))
    echo "PASS  $name"
  else
    FAILED=$((FAILED + 1))
    echo "FAIL  $name${DETAIL:+ ($DETAIL)}"
    return 1
  fi
}

# Ends the run early when what follows cannot work without what just failed.
require() {
  check "$@" && return 0
  echo "cannot go on without: $1"
  finish
}

# Ends every process started here, then prints the summary as the last line.
finish() {
  cleanup
  echo "$PASSED passed, $FAILED failed"
  [ "$FAILED" -eq 0 ] && exit 0
  exit 1
}

equals() {
  [ "$1" = "$2" ] && return 0
  DETAIL="got '$1', expected '$2'"
  return 1
}
