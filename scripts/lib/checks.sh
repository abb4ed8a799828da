# The checking harness the end-to-end scripts share: one line per check, a summary as the last
# line, and an end that stops what was started. The script that sources this defines cleanup
# (called by finish); it sources desktop.sh first (wait_for, ended). Sourcing it sets the counters
# (PASSED, FAILED, DETAIL) to nothing yet and PIDS, the processes the script starts, to none.

PASSED=0
FAILED=0
DETAIL=""
PIDS=()

# program_given USAGE PATH...: each PATH is a program that can run; else prints the usage line
# (USAGE follows the script's name) and a summary with one failure, and ends with status 2.
program_given() {
  local usage=$1 path
  shift
  for path in "$@"; do
    [ -x "$path" ] && continue
    echo "usage: $0 $usage" >&2
    echo "0 passed, 1 failed"
    exit 2
  done
}

# artifacts_folder NAME: sets ART to the folder for screenshots and logs, $E2E_ARTIFACTS or else a
# new temporary one, and says where it is.
artifacts_folder() {
  if [ -n "${E2E_ARTIFACTS:-}" ]; then
    ART=$E2E_ARTIFACTS
    mkdir -p "$ART"
  else
    ART=$(mktemp -d "${TMPDIR:-/tmp}/speaker-timer-$1-artifacts.XXXXXX")
  fi
  ART=$(readlink -f "$ART")
  echo "screenshots and logs: $ART"
}

# Ends one process started here: TERM, then KILL if it has not ended after a few seconds.
stop_pid() {
  local pid=$1
  ended "$pid" && return 0
  kill -TERM "$pid" 2>/dev/null
  wait_for 5 ended "$pid" && return 0
  kill -KILL "$pid" 2>/dev/null
  wait_for 5 ended "$pid"
}

# Ends every process in PIDS, the last started first: the program before the desktop it runs on.
stop_pids() {
  local i
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do stop_pid "${PIDS[$i]}"; done
}

# Copies the logs and traces of WORK and of its folders into ART, for a look after the run.
keep_logs() { cp "$WORK"/*.log "$WORK"/*/*.log "$WORK"/*/*.tsv "$ART"/ 2>/dev/null; }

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

# For `trap interrupted INT TERM`: an interrupted run (Ctrl-C, a time limit) counts as a failure
# and still ends with its summary.
interrupted() {
  echo "FAIL  run interrupted"
  FAILED=$((FAILED + 1))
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
