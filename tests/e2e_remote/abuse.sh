#!/usr/bin/env bash
# The phone links' server under abuse, on the real program (a private virtual desktop, 远程=1, a
# countdown running), with the clients of abuse_client.py:
#   - slowloris: 60 connections sending a request head a byte every 2 s are each cut off within
#     about 10 s of their first byte, while a correct request from another address (::1) is
#     answered;
#   - 70 idle connections opened at once: the 6 over the limit of 64 are closed at once, and
#     correct requests are answered again once the rest are closed;
#   - 10,000 requests with wrong tokens from 127.0.0.1 on a kept-alive connection: all 403 or
#     429, the desktop's digits tick on (no gap of over 1.5 s in their trace), and a correct
#     request from ::1 is answered meanwhile;
#   - malformed requests (garbage, bad methods and versions, a 9 KB header line, a body longer
#     than said, chunked bodies over 1 KB, chunk lines and trailers that never end): each gets an
#     error answer or a closed connection, the program's memory stays small, and it runs and
#     answers at the end.
#
# Usage: abuse.sh <path-to-speaker-timer>
# Prints one line per check and ends with "N passed, N failed"; exits non-zero on any failure.
set -u -o pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/lib/desktop.sh
source "$HERE/../../scripts/lib/desktop.sh"
# shellcheck source=scripts/lib/checks.sh
source "$HERE/../../scripts/lib/checks.sh"
# shellcheck source=scripts/lib/private_copy.sh
source "$HERE/../../scripts/lib/private_copy.sh"
program_given "<path-to-speaker-timer>" "${1:-}"
SETUP_TITLE='^MaredoCorvaskBY:Lindqvar$'
DIGITS_TITLE='^提示窗体$'
CLIENT=(python3 "$HERE/abuse_client.py")

start_private_copy abuse "$1" gently
TRACE="$WORK/program/trace.tsv"

VIEW=viewTokenForTheAbuseTest01
CONTROL=controlTokenForTheAbuseTest
# ask HOST METHOD PATH TOKEN [CURL ARGUMENTS...]: sets STATUS and BODY (STATUS 000: no answer).
ask() {
  local host=$1 method=$2 path=$3 token=$4
  shift 4
  BODY=$(curl -s -g --max-time 5 -o - -w '\n%{http_code}' -X "$method" \
    -H "Authorization: Bearer $token" "$@" "http://$host:$PORT$path" 2>/dev/null)
  STATUS=${BODY##*$'\n'}
  BODY=${BODY%$'\n'*}
}
answers() {
  DETAIL="status $STATUS, body ${BODY:0:300}"
  [ "$STATUS" = "$1" ]
}
# A correct request from ::1 is answered with the state.
ipv6_answered() {
  ask '[::1]' GET /api/state "$VIEW"
  answers 200 && [[ $BODY == *'"mode":"countdown"'* ]]
}
# A value of the JSON object in the file $RESULT ("a.b" goes into objects), as Python prints it.
result() {
  python3 -c 'import json, sys
v = json.load(open(sys.argv[1]))
for key in sys.argv[2].split("."): v = v[key]
print(json.dumps(v) if isinstance(v, (dict, list)) else v)' "$RESULT" "$1" 2>/dev/null
}
# The times (ms since the program started) of the digits' changes in the trace, one a line.
tick_times() { awk -F'\t' '$2 == "提示窗体" && $3 == "digits" {print $1}' "$TRACE"; }
# The longest gap (ms) between consecutive ticks from line $1 of tick_times on.
longest_gap() {
  tick_times | tail -n "+$1" | awk 'NR > 1 && $1 - last > gap {gap = $1 - last} {last = $1}
                                    END {printf "%d\n", gap}'
}
# The program's peak resident memory in kB.
peak_memory() { awk '/^VmHWM:/ {print $2}' "/proc/$APP/status"; }

start_virtual_desktop "$WORK" tray || finish

PORT=$(free_port)
printf '[配置]\r\n远程=1\r\n远程端口=%s\r\n远程查看令牌=%s\r\n远程控制令牌=%s\r\n' \
  "$PORT" "$VIEW" "$CONTROL" >"$SETTINGS"
env SPEAKER_TIMER_TRACE="$TRACE" "$BINARY" >"$WORK/stdout" 2>"$WORK/stderr" &
APP=$!
PIDS+=("$APP")
require "the setup window appears" wait_for 30 window_shown "$SETUP_TITLE"
require "the program listens on the port" wait_for 10 listening_on "$PORT"
ask 127.0.0.1 POST /api/start "$CONTROL" -d length=10
require "POST /api/start length=10 starts a countdown" \
  eval 'answers 200 && [[ $BODY == *"\"mode\":\"countdown\""* ]]'
require "the digits window shows" wait_for 10 window_shown "$DIGITS_TITLE"
TICKS_FROM=$(($(tick_times | wc -l) + 1))

echo "-- slowloris: 60 connections send a head a byte every 2 s"
RESULT="$WORK/slowloris.json"
"${CLIENT[@]}" slowloris "$PORT" 60 2 >"$RESULT" 2>"$WORK/slowloris.err" &
SLOW=$!
PIDS+=("$SLOW")
sleep 4
ask '[::1]' GET /api/state "$VIEW"
answered_at=$(date +%s.%N)
slow_status=$STATUS
slow_body=$BODY
wait "$SLOW"
during_slowloris() {
  STATUS=$slow_status BODY=$slow_body
  answers 200 || return 1
  local first_close
  first_close=$(result first_close)
  DETAIL="answered at $answered_at, the first slow connection closed at $first_close"
  python3 -c 'import sys; sys.exit(not float(sys.argv[1]) < float(sys.argv[2]))' \
    "$answered_at" "$first_close"
}
check "meanwhile a correct request from ::1 is answered" during_slowloris
cut_off() {
  DETAIL="seconds from the first byte to the close: $(result closed_after) $(cat "$WORK/slowloris.err")"
  python3 -c 'import json, sys
times = json.load(open(sys.argv[1]))["closed_after"]
sys.exit(not (len(times) == 60 and all(t is not None and 9.5 <= t <= 12 for t in times)))' "$RESULT"
}
check "each is cut off 10 to 12 s after its first byte" cut_off
echo "   cut off after $(python3 -c 'import json, sys
t = json.load(open(sys.argv[1]))["closed_after"]; t = [x for x in t if x is not None]
print("%.1f to %.1f s" % (min(t), max(t)) if t else "-")' "$RESULT")"

echo "-- 70 idle connections opened at once"
RESULT="$WORK/idle.json"
"${CLIENT[@]}" idle "$PORT" 70 "$VIEW" >"$RESULT" 2>"$WORK/idle.err"
idle_closed() {
  DETAIL="$(cat "$RESULT" "$WORK/idle.err")"
  [ "$(result opened)" = 70 ] && [ "$(result closed)" = 6 ] && [ "$(result held)" = 64 ]
}
check "the 6 over the limit of 64 are closed at once, 64 are held" idle_closed
check "while 64 are held, another address gets no answer either" \
  eval '[ "$(result other_address)" = closed ] || { DETAIL=$(cat "$RESULT"); false; }'
check "once they are closed, correct requests are answered again" wait_for 5 ipv6_answered

echo "-- 10,000 requests with wrong tokens from 127.0.0.1"
RESULT="$WORK/flood.json"
flood_ticks=$(($(tick_times | wc -l)))
"${CLIENT[@]}" flood "$PORT" 10000 "$VIEW" >"$RESULT" 2>"$WORK/flood.err"
sleep 1.5  # a tick after the last answer
all_refused() {
  DETAIL="$(cat "$RESULT" "$WORK/flood.err")"
  python3 -c 'import json, sys
s = json.load(open(sys.argv[1]))["statuses"]
sys.exit(not (sum(s.values()) == 10000 and set(s) <= {"403", "429"} and s.get("403") == 11))' \
    "$RESULT"
}
check "all 10,000 get 403 (the first 11) or 429" all_refused
flood_seconds=$(result seconds)
echo "   10,000 answers in $flood_seconds s"
correct_meanwhile() {
  DETAIL="$(result correct)"
  [ "$(result correct.status)" = 200 ] && [ "$(result correct.during)" = True ]
}
check "meanwhile a correct request from ::1 is answered 200" correct_meanwhile
echo "   it took $(result correct.ms) ms"
flood_gap=$(longest_gap "$((flood_ticks > 0 ? flood_ticks : 1))")
ticked_on() {
  DETAIL="the longest gap between ticks was $flood_gap ms"
  [ "$(tick_times | wc -l)" -gt "$flood_ticks" ] && [ "$flood_gap" -le 1500 ]
}
check "the desktop's digits tick on meanwhile (no gap over 1.5 s)" ticked_on
echo "   longest gap between ticks: $flood_gap ms"

echo "-- malformed requests (from ::1)"
RESULT="$WORK/malformed.json"
memory_before=$(peak_memory)
"${CLIENT[@]}" malformed "$PORT" "$VIEW" >"$RESULT" 2>"$WORK/malformed.err"
# outcome_is NAME EXPECTED...: one check that the case's outcome (a status, or "closed" when the
# connection closed unanswered) is one of EXPECTED; its line says what the outcome was.
outcome_is() {
  local name=$1 outcome
  shift
  outcome=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1])).get(sys.argv[2], "missing"))' \
    "$RESULT" "$name" 2>/dev/null)
  check "$name: $outcome" one_of "$outcome" "$@"
}
one_of() {
  local outcome=$1 expected
  shift
  DETAIL="expected one of: $* $(cat "$WORK/malformed.err")"
  for expected in "$@"; do [ "$outcome" = "$expected" ] && return 0; done
  return 1
}
outcome_is "garbage bytes" closed 400
outcome_is "garbage after a good start line" closed 400
outcome_is "NUL bytes in the request line" closed 400
outcome_is "a control byte in a method" closed 400
outcome_is "an unknown method" 405
outcome_is "a bad version" closed 400 505
outcome_is "no version" closed 400
outcome_is "a version with two digits" closed 400 505
outcome_is "a header line of 9 KB" 431
outcome_is "a header without a colon" closed 400
# The bytes after the said length are the next request, and garbage: the first is answered.
outcome_is "a body longer than its Content-Length" 200
outcome_is "two different Content-Lengths" closed 400
outcome_is "a negative Content-Length" closed 400
outcome_is "a Content-Length of 2^64" closed 400 413
outcome_is "a chunk of 1280 bytes" 413
outcome_is "1100 chunks of one byte" 413
outcome_is "a chunk size of 2^64 - 1" 413
outcome_is "a chunk size over 2^64" closed 400 413
outcome_is "a chunk size that is no number" closed 400
outcome_is "a chunk longer than its size" closed 400

# The parser's limits count neither a chunk's line nor the trailer: the server bounds them itself.
cut_short() {
  DETAIL="$(cat "$RESULT" "$WORK/endless.err")"
  local after
  after=$(result closed_after)
  [ -n "$after" ] && [ "$after" != None ] && [ "$after" -lt $((16 * 1024 * 1024)) ]
}
for kind in chunk-line trailer; do
  RESULT="$WORK/endless-$kind.json"
  "${CLIENT[@]}" endless "$PORT" "$kind" 64 >"$RESULT" 2>"$WORK/endless.err"
  check "a ${kind/-/ } that never ends: closed before 16 of 64 MB are sent" cut_short
  echo "   $(result sent) bytes went out"
done
memory_small() {
  local after
  after=$(peak_memory)
  DETAIL="peak memory $memory_before kB before, $after kB after"
  [ -n "$after" ] && [ $((after - memory_before)) -lt $((16 * 1024)) ]
}
check "the program's peak memory grows by less than 16 MB" memory_small
echo "   peak memory $memory_before kB before, $(peak_memory) kB after"

echo "-- afterwards"
check "the program still runs" running "$APP"
check "and answers a correct request" ipv6_answered
whole_gap=$(longest_gap "$TICKS_FROM")
echo "   longest gap between ticks over the whole run: $whole_gap ms"
stop_pid "$APP"

cleanup
finish
