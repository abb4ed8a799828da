#!/usr/bin/env bash
# The phone links on the real program, on a private virtual desktop (Xvfb, openbox and a tray),
# driven with curl as a phone's page or a script would:
#   - with 远程=0 (the default) the program listens on no port;
#   - with 远程=1 it says on standard error where it listens (never a token), keeps the tokens
#     written beforehand, and answers GET /api/state with either token;
#   - every command with the control token: start (5:30), pause, resume, add, hide, show,
#     stop, count-up; the desktop follows (the digits' trace, their window);
#   - the options dialog shows both links as QR codes: read off a screenshot (zbarimg), they are
#     the links of its text box, and they open the pages; 换新链接 gives new codes, and the old
#     links stop;
#   - the view page and the event stream;
#   - refusals: a wrong or missing token (403, one body whatever was wrong), the view token
#     steering (403), a foreign Host or Origin (403), a bad length (400 with the entry's
#     message), more than ten wrong tokens from one address (429 for it, while another address is
#     still answered), an oversized head (431).
#
# Usage: phone_links.sh <path-to-speaker-timer>
# Prints one line per check and ends with "N passed, N failed"; exits non-zero on any failure.
set -u -o pipefail

# shellcheck source=scripts/lib/desktop.sh
source "$(dirname "$0")/../../scripts/lib/desktop.sh"
# shellcheck source=scripts/lib/checks.sh
source "$(dirname "$0")/../../scripts/lib/checks.sh"
# shellcheck source=scripts/lib/tray.sh
source "$(dirname "$0")/../../scripts/lib/tray.sh"
# shellcheck source=scripts/lib/private_copy.sh
source "$(dirname "$0")/../../scripts/lib/private_copy.sh"
program_given "<path-to-speaker-timer>" "${1:-}"
SETUP_TITLE='^MaredoCorvaskBY:Lindqvar$'
DIGITS_TITLE='^提示窗体$'

start_private_copy remote "$1" gently
TRACE="$WORK/program/trace.tsv"

start_program() {
  rm -f "$TRACE"
  env SPEAKER_TIMER_TRACE="$TRACE" "$BINARY" "$@" >"$WORK/stdout" 2>"$WORK/stderr" &
  APP=$!
  PIDS+=("$APP")
}

VIEW=viewTokenForTheE2eTest0001
CONTROL=controlTokenForTheE2eTest01
# api METHOD PATH [TOKEN] [CURL ARGUMENTS...]: sets STATUS and BODY.
api() {
  local method=$1 path=$2 token=${3:-}
  shift 3 || shift $#
  local auth=()
  [ -n "$token" ] && auth=(-H "Authorization: Bearer $token")
  BODY=$(curl -s -g -o - -w '\n%{http_code}' -X "$method" "${auth[@]}" "$@" \
    "http://127.0.0.1:$PORT$path" 2>/dev/null)
  STATUS=${BODY##*$'\n'}
  BODY=${BODY%$'\n'*}
}
# The value of a field of the state document in BODY (a string without its quotes).
field() { python3 -c 'import json, sys; v = json.loads(sys.argv[1])[sys.argv[2]]; print(str(v).lower() if isinstance(v, bool) else v)' "$BODY" "$1" 2>/dev/null; }
answers() {
  DETAIL="status $STATUS, body ${BODY:0:300}"
  [ "$STATUS" = "$1" ]
}
state_is() {
  api GET /api/state "$VIEW"
  DETAIL="$1 is '$(field "$1")', not '$2' (status $STATUS, ${BODY:0:300})"
  [ "$STATUS" = 200 ] && [ "$(field "$1")" = "$2" ]
}

start_virtual_desktop "$WORK" tray || finish

echo "-- off by default"
PORT=$(free_port)
printf '[配置]\r\n远程端口=%s\r\n' "$PORT" >"$SETTINGS"
start_program
require "the setup window appears" wait_for 30 window_shown "$SETUP_TITLE"
check "with 远程=0 nothing listens on the port" eval '! listening_on "$PORT"'
check "and nothing is said of it" eval '! grep -q "Phone links" "$WORK/stderr"'
stop_pid "$APP"

echo "-- on"
PORT=$(free_port)
printf '[配置]\r\n远程=1\r\n远程端口=%s\r\n远程查看令牌=%s\r\n远程控制令牌=%s\r\n' \
  "$PORT" "$VIEW" "$CONTROL" >"$SETTINGS"
start_program
require "the setup window appears" wait_for 30 window_shown "$SETUP_TITLE"
require "the program listens on the port" wait_for 10 listening_on "$PORT"
said_where() {
  DETAIL="standard error: $(cat "$WORK/stderr")"
  grep -q "Phone links: listening on port $PORT" "$WORK/stderr" &&
    ! grep -q -e "$VIEW" -e "$CONTROL" "$WORK/stderr"
}
check "standard error says where, and no token" said_where
check "the tokens written beforehand are kept" \
  grep -q "远程查看令牌=$VIEW" "$SETTINGS"
check "GET /api/state with the view token: no timer" state_is mode none
api GET /api/state "$CONTROL"
check "the control token reads too" answers 200
api GET "/v/$VIEW"
check "the view page is served" eval 'answers 200 && [[ $BODY == *"<html"* ]]'

echo "-- the options dialog's QR codes"
OPTIONS_TITLE='^选项$'
# Pictures of the dialog, one after another: the last in SHOT, its window in WWINDOW and its place
# in WX, WY, WWIDTH and WHEIGHT.
SHOTS=0
dialog_shot() {
  local id info
  id=$(windows_titled "$OPTIONS_TITLE" | head -n 1)
  [ -n "$id" ] || { DETAIL="no options dialog"; return 1; }
  # The client area as xwininfo gives it (xdotool's place of a framed window is off by the frame).
  info=$(xwininfo -id "$id" 2>/dev/null) || { DETAIL="no options dialog"; return 1; }
  WWINDOW=$id
  WX=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  WY=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  WWIDTH=$(awk '/Width:/ {print $2}' <<<"$info")
  WHEIGHT=$(awk '/Height:/ {print $2}' <<<"$info")
  SHOTS=$((SHOTS + 1))
  SHOT="$WORK/options-$SHOTS.png"
  import -window "$id" "$SHOT" 2>/dev/null
}
# The links the QR codes in the last picture stand for, one a line, sorted (zbar-tools).
CODES=""
read_codes() {
  dialog_shot || return 1
  CODES=$(zbarimg --quiet --raw -Sdisable -Sqrcode.enable "$SHOT" 2>/dev/null | tr -d '\r' | sort)
  DETAIL="the codes in $SHOT read: $(tr '\n' ' ' <<<"$CODES")"
  [ "$(grep -c . <<<"$CODES")" = 2 ]
}
# The links in the dialog's text box, one a line, sorted: all of its text selected and copied
# (Ctrl+A, Ctrl+C), then read from the clipboard (xclip).
TEXT_LINKS=""
read_text_box() {
  dialog_shot || return 1
  activate "$WWINDOW" || { DETAIL="the dialog takes no keyboard"; return 1; }
  # The text box spans the dialog's width below the port's row.
  xdotool mousemove $((WX + WWIDTH / 2)) $((WY + 360)) click 1
  sleep 0.3
  xdotool key ctrl+a ctrl+c
  sleep 0.3
  TEXT_LINKS=$(xclip -selection clipboard -o 2>/dev/null | grep -o 'http://[^[:space:]]*' | sort)
  DETAIL="the text box holds: $(xclip -selection clipboard -o 2>/dev/null | tr '\r\n' '  ')"
  [ "$(grep -c . <<<"$TEXT_LINKS")" = 2 ]
}
codes_are_links() {
  DETAIL="codes: $(tr '\n' ' ' <<<"$CODES"); text box: $(tr '\n' ' ' <<<"$TEXT_LINKS")"
  [ "$CODES" = "$TEXT_LINKS" ] &&
    grep -x "http://[^/]*:$PORT/c/$1" <<<"$CODES" >/dev/null &&
    grep -x "http://[^/]*:$PORT/v/$2" <<<"$CODES" >/dev/null
}
# Each link read from a code opens its page, at the address the code gives.
codes_open_pages() {
  local link status
  for link in $CODES; do
    status=$(curl -s -g -o /dev/null -w '%{http_code}' "$link" 2>/dev/null)
    DETAIL="$link answers $status"
    [ "$status" = 200 ] || return 1
  done
}
check "选项(&O)... chosen from the tray menu" choose_in_tray_menu o
require "the options dialog opens" wait_for 10 window_shown "$OPTIONS_TITLE"
sleep 0.5
check "its two QR codes are read off a screenshot" wait_for 5 read_codes
cp "$SHOT" "${PHONE_SHOTS:-$WORK}/options-with-codes.png" 2>/dev/null
check "its text box holds two links" read_text_box
check "the codes are the text box's links, with the port and the tokens" \
  codes_are_links "$CONTROL" "$VIEW"
check "each link read from a code opens its page" codes_open_pages
OLD_CODES=$CODES
# 换新链接, at the left end of the row of buttons along the dialog's bottom edge.
dialog_shot
xdotool mousemove $((WX + 56)) $((WY + WHEIGHT - 29)) click 1
new_codes_read() { read_codes && [ "$CODES" != "$OLD_CODES" ]; }
check "换新链接 gives two new codes" wait_for 5 new_codes_read
NEW_VIEW=$(grep -o '/v/.*' <<<"$CODES" | cut -c4-)
NEW_CONTROL=$(grep -o '/c/.*' <<<"$CODES" | cut -c4-)
check "they are the new links of the text box" \
  eval '[ "$NEW_VIEW" != "$VIEW" ] && read_text_box && codes_are_links "$NEW_CONTROL" "$NEW_VIEW"'
new_tokens_stored() {
  DETAIL="SysSet.ini: $(tr '\r\n' '  ' <"$SETTINGS")"
  grep "远程查看令牌=$NEW_VIEW" "$SETTINGS" >/dev/null &&
    grep "远程控制令牌=$NEW_CONTROL" "$SETTINGS" >/dev/null
}
check "the new tokens are stored" new_tokens_stored
check "the new links open their pages" codes_open_pages
api GET /api/state "$VIEW"
check "the old view link stops at once (403)" answers 403
VIEW=$NEW_VIEW
CONTROL=$NEW_CONTROL
check "Esc closes the dialog" \
  eval 'activate "$WWINDOW" && xdotool key Escape && wait_for 5 window_absent "$OPTIONS_TITLE"'

echo "-- commands"
api POST /api/start "$CONTROL" --data-urlencode "length=5:30"
check "POST /api/start length=5:30 starts the countdown" eval 'answers 200 && [ "$(field mode)" = countdown ]'
check "the digits window shows on the desktop" wait_for 10 window_shown "$DIGITS_TITLE"
check "the state says 05:30 or 05:29" eval 'state_is mode countdown && [[ $(field text) == 05:[23]* ]]'
check "the length is stored as typed" grep -q "默认时间=5:30" "$SETTINGS"
api POST /api/pause "$CONTROL"
check "pause" eval 'answers 200 && [ "$(field paused)" = true ]'
api GET /api/state "$VIEW"
paused_text=$(field text)
sleep 2.2
check "paused, the digits stay" state_is text "$paused_text"
api POST /api/resume "$CONTROL"
check "resume" eval 'answers 200 && [ "$(field paused)" = false ]'
api GET /api/state "$VIEW"
before=$(field remaining)
api POST /api/add "$CONTROL" -d minutes=1
check "add a minute" eval 'answers 200 && [ "$(field remaining)" -ge $((before + 58)) ]'
api POST /api/add "$CONTROL" -d minutes=-1
check "take a minute away" eval 'answers 200 && [ "$(field remaining)" -le $((before + 1)) ]'
api POST /api/hide "$CONTROL"
check "hide" eval 'answers 200 && [ "$(field hidden)" = true ]'
api POST /api/show "$CONTROL"
check "show" eval 'answers 200 && [ "$(field hidden)" = false ]'
end_in_state() {
  state_is mode countdown || return 1
  DETAIL="end is '$(field end)'"
  [[ $(field end) =~ ^[0-9]{2}:[0-9]{2}$ ]]
}
check "the state has the end time" end_in_state

echo "-- the event stream"
curl -s -N --max-time 3 "http://127.0.0.1:$PORT/v/$VIEW/events" >"$WORK/events" 2>/dev/null
events_counted() {
  local n
  n=$(grep -c '^data: {' "$WORK/events")
  DETAIL="$n events in 3 s: $(head -c 300 "$WORK/events")"
  [ "$n" -ge 2 ]
}
check "a page hears the state each second" events_counted

echo "-- in a real browser"
# Chromium on the virtual desktop, as a phone or a lectern's tablet opens the links.
BROWSER=$(command -v chromium || command -v chromium-browser || true)
open_page() {
  LANGUAGE=zh_CN "$BROWSER" --no-sandbox --no-first-run --disable-gpu --disable-dev-shm-usage \
    --test-type --lang=zh-CN --accept-lang=zh-CN,zh --disable-features=Translate,TranslateUI --user-data-dir="$WORK/browser-$1" \
    --window-position=0,0 --window-size="$2" \
    --app="http://127.0.0.1:$PORT$3" >"$WORK/browser-$1.log" 2>&1 &
  BROWSER_PID=$!
  PIDS+=("$BROWSER_PID")
}
# window_shot TITLE NAME: a picture of the window with that title; its path in SHOT.
window_shot() {
  local id
  id=$(windows_titled "$1" | head -n 1)
  [ -n "$id" ] || { DETAIL="no window $1"; return 1; }
  SHOT="$WORK/$2.png"
  import -window "$id" "$SHOT" 2>/dev/null
}
# The page's digits in the desktop's colour, counting.
digits_counting_on_page() {
  local colour n changed
  api GET /api/state "$VIEW"
  colour=$(field colour)
  window_shot '计时器 · Timer$' view-1 || return 1
  n=$(convert "$SHOT" -alpha off -fuzz 8% -fill black +opaque "$colour" -fill white -opaque "$colour" \
    -colorspace gray -format '%[fx:round(mean*w*h)]' info:)
  sleep 1.5
  window_shot '计时器 · Timer$' view-2 || return 1
  changed=$(compare -metric AE "$WORK/view-1.png" "$WORK/view-2.png" null: 2>&1 | cut -d' ' -f1)
  DETAIL="$n pixels of $colour, $changed changed in 1.5 s"
  [ "$n" -gt 2000 ] && [ "${changed%.*}" -gt 100 ]
}
traced_digits() { awk -F'\t' '$2 == "提示窗体" && $3 == "digits" {print $4}' "$TRACE"; }
if [ -z "$BROWSER" ]; then
  check "chromium is installed" false
else
  open_page view 800,450 "/v/$VIEW"
  check "the view page opens in Chromium" wait_for 30 window_shown '计时器 · Timer$'
  check "it shows the digits in the desktop's colour, counting" wait_for 15 digits_counting_on_page
  # A picture of the page beside the desktop's digits (Esc closes Chromium's translation offer).
  activate "$(windows_titled '计时器 · Timer$' | head -n 1)" && xdotool key Escape && sleep 0.5
  import -window root "$WORK/view-beside-desktop.png" 2>/dev/null
  cp "$WORK/view-beside-desktop.png" "${PHONE_SHOTS:-$WORK}/" 2>/dev/null
  stop_pid "$BROWSER_PID"
  open_page control 390,844 "/c/$CONTROL"
  require "the control page opens in Chromium" wait_for 30 window_shown '^计时器控制 · Timer control$'
  activate "$(windows_titled '^计时器控制 · Timer control$' | head -n 1)"
  sleep 1
  # The length field is the page's first stop for the keyboard; Enter submits it.
  xdotool key Tab ctrl+a
  xdotool type --delay 40 "3:00"
  xdotool key Return
  check "a length typed on the control page starts that countdown" \
    wait_for 10 eval 'state_is mode countdown && [[ $(field text) == 0[23]:* ]]'
  # Then the start button, the stopwatch and the pause button.
  xdotool key Tab Tab Tab space
  check "its pause button pauses the desktop's timer" wait_for 10 state_is paused true
  paused_digits() {
    local first
    first=$(traced_digits | tail -n 1)
    sleep 1.5
    DETAIL="digits went on from $first to $(traced_digits | tail -n 1)"
    [ "$(traced_digits | tail -n 1)" = "$first" ]
  }
  check "and the desktop's digits stand still" paused_digits
  stop_pid "$BROWSER_PID"
  api POST /api/resume "$CONTROL"
fi

echo "-- refusals"
api POST /api/pause "$VIEW"
check "the view token does not steer (403)" answers 403
view_refusal=$BODY
api POST /api/pause "" 
check "no token (403, the same answer)" eval 'answers 403 && [ "$BODY" = "$view_refusal" ]'
api GET "/c/$VIEW"
check "the view token opens no control page (403)" answers 403
api POST /api/pause "$CONTROL" -H "Host: evil.example:$PORT"
check "a foreign Host is refused" answers 403
api POST /api/pause "$CONTROL" -H "Origin: http://evil.example"
check "a foreign Origin is refused" answers 403
api POST /api/start "$CONTROL" -d length=abc
check "a bad length: 400 with the entry's message" eval 'answers 400 && [[ $BODY == *"请输入演讲时间"* ]]'
api GET /api/state "$VIEW" -H "X-Pad: $(head -c 9000 /dev/zero | tr '\0' a)"
check "an oversized head: 431" answers 431
for _ in $(seq 11); do api GET /api/state wrongwrongwrongwrongwrong; done
check "the eleventh wrong token from one address: 429" answers 429
api GET /api/state "$VIEW"
check "that address waits, even with the right token" answers 429
ipv6_answers() {
  BODY=$(curl -s -g -o - -w '\n%{http_code}' -H "Authorization: Bearer $VIEW" \
    "http://[::1]:$PORT/api/state" 2>/dev/null)
  STATUS=${BODY##*$'\n'}
  answers 200
}
check "another address (::1) is still answered" ipv6_answers
ticking() {
  local first
  first=$(traced_digits | tail -n 1)
  sleep 1.5
  DETAIL="digits stayed at $first"
  [ "$(traced_digits | tail -n 1)" != "$first" ]
}
check "the desktop's digits tick on" ticking

echo "-- stop and count-up"
stop_from() {
  BODY=$(curl -s -g -o - -w '\n%{http_code}' -X POST -H "Authorization: Bearer $CONTROL" \
    "http://[::1]:$PORT/api/$1" 2>/dev/null)
  STATUS=${BODY##*$'\n'}
  BODY=${BODY%$'\n'*}
}
stop_from stop
check "stop: no timer, no question" eval 'answers 200 && [ "$(field mode)" = none ]'
check "the setup window is back" wait_for 10 window_shown "$SETUP_TITLE"
stop_from count-up
check "count-up starts the stopwatch" eval 'answers 200 && [ "$(field mode)" = count-up ]'
stop_pid "$APP"
check "the program ends and the port closes" eval '! listening_on "$PORT"'

cleanup
finish
