#!/usr/bin/env bash
# End-to-end checks of the see-through windows on a Wayland desktop: the real program under sway
# (headless, software rendering) through XWayland, as a person would meet it there. A full-screen
# X11 window with a checkerboard (xev, which logs the clicks that reach it) lies below; a small
# virtual-pointer client (virtual_pointer, built with the tests) moves and clicks sway's pointer;
# grim takes the screenshots.
#
# Checked: the setup window floats, centred, with its see-through edges showing the desktop; the
# reminder shows its signboard without a surround; the digits show over the desktop with nothing
# but their colour blended into it (no black box), old digits are wiped as the seconds go by, a
# click beside them reaches the window below and a press on them reaches the program.
#
# Usage: run_sway.sh <path-to-speaker-timer> <path-to-virtual_pointer>
# sway and its XWayland refuse to run as root: as root, the desktop and the program run as the user
# nobody. Screenshots and logs go to $E2E_ARTIFACTS (default: a new temporary folder, printed at
# start). Prints one line per check and ends with "N passed, N failed"; exits non-zero on any
# failure. Where sway cannot run at all (not installed) it says SKIPPED and exits 0.
#
# Needs: sway, xwayland, grim, xev and xwininfo (x11-utils), xdotool, ImageMagick, a CJK font.

# Most functions here are called through check and wait_for, which shellcheck does not follow.
# shellcheck disable=SC2317

set -u -o pipefail

if [ $# -lt 2 ] || [ ! -x "$1" ] || [ ! -x "$2" ]; then
  echo "usage: $0 <path-to-speaker-timer> <path-to-virtual_pointer>" >&2
  echo "0 passed, 1 failed"
  exit 2
fi
for tool in sway Xwayland grim; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed, so sway cannot run here (scripts/install-deps.sh installs it)"
    exit 0
  fi
done

BINARY=$(readlink -f "$1")
POINTER_TOOL=$(readlink -f "$2")
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
# ended, now_ms, wait_ms, wait_for, windows_titled, window_shown.
# shellcheck source=scripts/lib/desktop.sh
source "$ROOT/scripts/lib/desktop.sh"
# stop_pid, check, require, finish, equals.
# shellcheck source=scripts/lib/checks.sh
source "$ROOT/scripts/lib/checks.sh"
# shellcheck source=scripts/lib/pixels.sh
source "$ROOT/scripts/lib/pixels.sh"

SCREEN_W=1280
SCREEN_H=800
DESK_A='#708A70' # the desktop pattern
DESK_B='#8FA98F'
DIGIT_BLUE='#0000C0' # the digits' own colour
CREAM='#FFFFDD'      # the reminder's signboard
SETUP_TITLE='^MaredoCorvaskBY:Lindqvar$'
DIGITS_TITLE='^提示窗体$'
POPUP_TITLE='^Form2$'
QUESTION_TITLE='^提示$'
COUNTDOWN_AT=(286 186) # the countdown button, relative to the setup window
BTN_LEFT=272           # Linux input button codes
BTN_RIGHT=273

WORK=$(mktemp -d "${TMPDIR:-/tmp}/speaker-timer-sway.XXXXXX")
chmod 755 "$WORK"
if [ -n "${E2E_ARTIFACTS:-}" ]; then
  ART=$E2E_ARTIFACTS
  mkdir -p "$ART"
else
  ART=$(mktemp -d "${TMPDIR:-/tmp}/speaker-timer-sway-artifacts.XXXXXX")
fi
ART=$(readlink -f "$ART")
echo "screenshots and logs: $ART"

PASSED=0
FAILED=0
DETAIL=""
PIDS=()

# ---------------------------------------------------------------------------------------------
# Running as the desktop's user

RUN_AS=()
if [ "$(id -u)" = 0 ]; then
  RUN_AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
RT="$WORK/runtime"
mkdir -p "$WORK/home" "$WORK/shots" "$WORK/app"
mkdir -m 700 "$RT"
if [ "${#RUN_AS[@]}" -gt 0 ]; then chown nobody:nogroup "$RT" "$WORK/home" "$WORK/shots" "$WORK/app"; fi

# The environment of everything that runs on the desktop: nothing of the caller's session.
user_env() {
  local display wayland sock
  display=$(cat "$RT/display" 2>/dev/null)
  wayland=$(cat "$RT/wayland" 2>/dev/null)
  sock=$(compgen -G "$RT/sway-ipc.*.sock" | head -n 1)
  exec env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$WORK/home" XDG_RUNTIME_DIR="$RT" LC_ALL=C.UTF-8 \
    ${display:+DISPLAY="$display"} ${wayland:+WAYLAND_DISPLAY="$wayland"} ${sock:+SWAYSOCK="$sock"} \
    "$@"
}
USER_SHELL=(bash -c "$(declare -f user_env); RT='$RT' WORK='$WORK'"' user_env "$@"' _)
as_user() { "${RUN_AS[@]}" "${USER_SHELL[@]}" "$@"; }
# start_user LOG command...: in the background; sets STARTED to its process id.
start_user() {
  local log=$1
  shift
  (exec "${RUN_AS[@]}" "${USER_SHELL[@]}" "$@") >>"$log" 2>&1 &
  STARTED=$!
  disown "$STARTED"
  PIDS+=("$STARTED")
}

# The desktop's tools, as its user (the helpers of scripts/lib/desktop.sh call them by name).
xdotool() { as_user xdotool "$@"; }
xwininfo() { as_user xwininfo "$@"; }
swaymsg() { as_user swaymsg "$@"; }

# ---------------------------------------------------------------------------------------------
# Processes and checks

cleanup() {
  local i
  trap - EXIT INT TERM
  exec 7>&-
  cp "$WORK"/*.log "$WORK"/app/*.log "$WORK"/app/*.tsv "$ART"/ 2>/dev/null
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do stop_pid "${PIDS[$i]}"; done
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'echo "FAIL  run interrupted"; FAILED=$((FAILED + 1)); finish' INT TERM

# ---------------------------------------------------------------------------------------------
# Windows, the pointer and screenshots

visible_window() { windows_titled "$1" | head -n 1; }
has_window() { window_shown "$1"; }

# Sets WX, WY, WW, WH to a window's place and size on the screen.
window_geometry() {
  local info
  [ -n "$1" ] || return 1
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  WX=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  WY=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  WW=$(awk '/Width:/ {print $2}' <<<"$info")
  WH=$(awk '/Height:/ {print $2}' <<<"$info")
  [ -n "$WX" ] && [ -n "$WY" ] && [ -n "$WW" ] && [ -n "$WH" ]
}

# The virtual pointer reads its commands from a pipe that stays open for the whole run.
pointer_says() {
  local n
  n=$(grep -c '^ok$' "$WORK/pointer.log" 2>/dev/null)
  echo "${n:-0}"
}
pointer() {
  local before
  before=$(pointer_says)
  echo "$*" >&7
  wait_for 5 test "$(pointer_says)" -gt "$before"
}
pointer_reached() {
  [ "$(xdotool getmouselocation --shell 2>/dev/null | awk -F= '/^[XY]=/ {printf "%s ", $2}')" = "$1 $2 " ]
}
# move_to X Y: the pointer is at X Y, as the X11 windows see it.
move_to() {
  pointer move "$1" "$2" && wait_ms 3000 pointer_reached "$1" "$2" && return 0
  # The first move after a while can reach XWayland late; once more.
  pointer move $(($1 + 1)) "$2" && pointer move "$1" "$2" && wait_ms 3000 pointer_reached "$1" "$2"
}
click_at() {
  move_to "$1" "$2" || {
    DETAIL="the pointer did not reach $1,$2: $(xdotool getmouselocation 2>&1), $(pointer_says) moves made"
    return 1
  }
  pointer press "$3" && sleep 0.1 && pointer release "$3"
}

shot() {
  as_user grim "$WORK/shots/$1.png" && cp "$WORK/shots/$1.png" "$ART/$1.png" && echo "$ART/$1.png"
}


# ---------------------------------------------------------------------------------------------
# The desktop: sway, headless, with XWayland started at once

RUN_START=$(now_ms)
for tool in xev xwininfo xdotool convert display; do
  command -v "$tool" >/dev/null || { echo "FAIL  tool $tool is installed"; FAILED=$((FAILED + 1)); }
done
[ "$FAILED" -eq 0 ] || finish

# No borders or gaps, so the one tiled window (the desktop below) covers the screen; the pointer
# hides itself 100 ms after it last moved, so that no screenshot shows it.
cat >"$WORK/sway.conf" <<CONF
xwayland force
output HEADLESS-1 mode ${SCREEN_W}x${SCREEN_H} position 0 0
default_border none
default_floating_border none
gaps inner 0
seat * hide_cursor 100
exec sh -c 'echo "\$DISPLAY" >"$RT/display.new" && mv "$RT/display.new" "$RT/display"; echo "\$WAYLAND_DISPLAY" >"$RT/wayland"'
CONF
chmod 644 "$WORK/sway.conf"
start_user "$WORK/sway.log" env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
  WLR_RENDERER=pixman sway -c "$WORK/sway.conf"
sway_ready() { [ -s "$RT/display" ] && [ -s "$RT/wayland" ] && compgen -G "$RT/sway-ipc.*.sock" >/dev/null; }
require "sway starts with XWayland" wait_for 30 sway_ready
echo "XWayland display $(cat "$RT/display"), Wayland display $(cat "$RT/wayland")"

# The desktop below: a full-screen X11 window that logs the clicks reaching it. It stays connected
# for the whole run (XWayland ends with its last client).
convert -size 2x2 "xc:$DESK_A" -fill "$DESK_B" -draw 'point 1,0 point 0,1' -scale 700% \
  -write mpr:tile +delete -size "${SCREEN_W}x${SCREEN_H}" tile:mpr:tile "$WORK/pattern.png"
chmod 644 "$WORK/pattern.png"
start_user "$WORK/desk-clicks.log" stdbuf -oL xev -bw 0 -name e2e-desk -event button
desk_ready() {
  DESK_WIN=$(visible_window '^e2e-desk$')
  [ -n "$DESK_WIN" ] && window_geometry "$DESK_WIN" &&
    [ "$WX,$WY,$WW,$WH" = "0,0,$SCREEN_W,$SCREEN_H" ]
}
require "desktop window covers the screen" wait_for 20 desk_ready
as_user display -window "$DESK_WIN" "$WORK/pattern.png" 2>/dev/null
desk_painted() {
  DESK=$(shot desktop) &&
    [ "$(convert "$DESK" "$WORK/pattern.png" -crop 400x300+400+250 +repage -alpha off \
      -compose difference -composite \
      -fill white +opaque black -colorspace gray -format '%[fx:round(mean*w*h)]' info:)" = 0 ]
}
require "desktop shows its pattern" wait_for 10 desk_painted
# The presses that reached the desktop window. Counted, not looked up by place: XWayland (22.1)
# has been seen to give the first press after the pointer crossed into the digits' box a place
# moved once more by the last move (clamped at the screen's edge), while the compositor, which
# decides which window a press goes to, had the pointer where it was sent.
desk_presses() { grep -c '^ButtonPress' "$WORK/desk-clicks.log"; }
desk_press_places() { grep -A1 '^ButtonPress' "$WORK/desk-clicks.log" | grep -o 'root:([0-9,]*)' | tr '\n' ' '; }
desk_pressed_since() { [ "$(desk_presses)" -gt "$1" ]; }

# The pointer.
mkfifo -m 666 "$WORK/pointer.in"
# shellcheck disable=SC2016 # the inner shell expands them
start_user "$WORK/pointer.log" bash -c 'exec "$0" "$1" "$2" <"$3"' "$POINTER_TOOL" "$SCREEN_W" \
  "$SCREEN_H" "$WORK/pointer.in"
exec 7>"$WORK/pointer.in"
pointer_ready() { grep -x ready "$WORK/pointer.log" >/dev/null; }
require "a virtual pointer joins the seat" wait_for 10 pointer_ready
echo "desktop ready after $(($(now_ms) - RUN_START)) ms"

# ---------------------------------------------------------------------------------------------
# The program, started as a person would: no platform named (it picks XWayland itself)

copy_program "$BINARY" "$WORK/app/speaker-timer"
# Ten minutes, so that the digits count through the whole run.
printf '%s\r\n' "[配置]" "默认时间=10" | iconv -f UTF-8 -t GBK >"$WORK/app/SysSet.ini"
if [ "${#RUN_AS[@]}" -gt 0 ]; then chown -R nobody:nogroup "$WORK/app"; fi
start_user "$WORK/app/program.log" env SPEAKER_TIMER_TRACE="$WORK/app/trace.tsv" \
  "$WORK/app/speaker-timer"
PROGRAM=$STARTED

# With no tray on this desktop the program says so on the reminder at start-up; it stays eight
# seconds, so it is looked at first, and in one screenshot.
echo "-- reminder"
require "reminder appears" wait_for 20 has_window "$POPUP_TITLE"
POPUP=$(visible_window "$POPUP_TITLE")
popup_arrived() { window_geometry "$POPUP" && [ "$WY" = $((SCREEN_H - 122)) ]; }
check "reminder rises to 122 px above the bottom edge" wait_for 10 popup_arrived
POPUP_X=$WX
POPUP_Y=$WY
cream_shown() {
  local n
  n=$(count_colour "$1" "219x122+$POPUP_X+$POPUP_Y" "$CREAM")
  DETAIL="$n cream pixels"
  [ "$n" -gt 5000 ]
}
popup_cut_away() {
  # Top row, left column, the strip right of the picture and the rows below it.
  shows_desktop "$1" "219x1+$POPUP_X+$POPUP_Y" &&
    shows_desktop "$1" "1x101+$POPUP_X+$POPUP_Y" &&
    shows_desktop "$1" "12x101+$((POPUP_X + 207))+$POPUP_Y" &&
    shows_desktop "$1" "219x16+$POPUP_X+$((POPUP_Y + 85))"
}
signboard_without_surround() { cream_shown "$1" && popup_cut_away "$1"; }
check "signboard shows, and its cut-away parts show the desktop (no surround)" \
  screen_shows 01-reminder 5 signboard_without_surround
check "reminder goes after its eight seconds" wait_for 20 window_absent "$POPUP_TITLE"

echo "-- setup window"
require "setup window appears" wait_for 20 has_window "$SETUP_TITLE"
SETUP=$(visible_window "$SETUP_TITLE")
setup_floats() {
  swaymsg "[title=\"$SETUP_TITLE\" floating] nop" >/dev/null && return 0
  DETAIL="sway tiles it"
  return 1
}
check "setup window floats" setup_floats
window_geometry "$SETUP"
SETUP_X=$WX
SETUP_Y=$WY
check "setup window is 403x252" equals "${WW}x${WH}" 403x252
check "setup window is centred on the screen" equals "$WX,$WY" \
  "$(((SCREEN_W - 403) / 2)),$(((SCREEN_H - 252) / 2))"
setup_drawn() { [ "$(count_changed "$1" "400x250+$SETUP_X+$SETUP_Y")" -gt 80000 ]; }
check "setup window is drawn" screen_shows 02-setup 10 setup_drawn
setup_edges_see_through() {
  local dx dy
  shows_desktop "$1" "2x252+$((SETUP_X + 401))+$SETUP_Y" &&
    shows_desktop "$1" "403x2+$SETUP_X+$((SETUP_Y + 250))" || return 1
  for dx in 0 397; do
    for dy in 0 247; do
      shows_desktop "$1" "3x3+$((SETUP_X + dx))+$((SETUP_Y + dy))" || return 1
    done
  done
}
check "setup window's see-through strips and corners show the desktop" \
  screen_shows 02-setup-edges 5 setup_edges_see_through

# ---------------------------------------------------------------------------------------------
# The digits

echo "-- countdown"
press_countdown() {
  has_window "$DIGITS_TITLE" && return 0
  click_at $((SETUP_X + COUNTDOWN_AT[0])) $((SETUP_Y + COUNTDOWN_AT[1])) "$BTN_LEFT" &&
    wait_for 3 has_window "$DIGITS_TITLE"
}
# The first press after the pointer arrives can be taken for the window's activation: press again.
require "a click on the countdown button opens the digits" wait_for 15 press_countdown
DIGITS=$(visible_window "$DIGITS_TITLE")
window_geometry "$DIGITS"
DIGITS_GEOM="${WW}x${WH}+${WX}+${WY}"
DIGITS_X=$WX
DIGITS_Y=$WY
check "digits window is at the top right (y=20, 33 px from the right edge)" \
  equals "$WY,$((SCREEN_W - WX - WW))" "20,33"

# Four looks, more than a second apart: each shows the digits over the desktop and nothing else,
# and each has wiped what the one before showed and the digits no longer cover.
digits_over_desktop() {
  local drawn unblended
  drawn=$(count_changed "$1" "$DIGITS_GEOM")
  unblended=$(count_unblended "$1" "$DIGITS_GEOM" 0 0 192)
  DETAIL="$drawn pixels drawn, $unblended of them no blend of the digit colour and the desktop"
  [ "$drawn" -gt 300 ] && [ "$unblended" = 0 ]
}
for i in 1 2 3 4; do
  check "look $i: digits over the desktop, no black box" \
    screen_shows "03-digits-$i" 5 digits_over_desktop
  ink_mask "$SHOT" "$DIGITS_GEOM" "$WORK/ink-$i.png"
  if [ "$i" -gt 1 ]; then
    wiped=$(count_gone "$WORK/ink-$((i - 1)).png" "$WORK/ink-$i.png")
    DETAIL="$wiped pixels of the last look show the desktop again"
    check "look $i: the old digits are wiped (no smear)" test "$wiped" -gt 20
  fi
  sleep 1.2
done

echo "-- clicks"
# A corner of the digits window, where nothing is drawn.
BESIDE_X=$((DIGITS_X + 2))
BESIDE_Y=$((DIGITS_Y + 2))
check "the point beside the digits shows the desktop" shows_desktop "$SHOT" "1x1+$BESIDE_X+$BESIDE_Y"
click_beside() {
  local before
  before=$(desk_presses)
  click_at "$BESIDE_X" "$BESIDE_Y" "$BTN_LEFT" || return 1
  wait_for 3 desk_pressed_since "$before" ||
    { DETAIL="no new press in desk-clicks.log (presses at: $(desk_press_places))"; return 1; }
}
check "a click beside the digits reaches the window below" click_beside
find_stroke() {
  local p
  p=$(stroke_pixel "$SHOT" "$DIGIT_BLUE" "$DIGITS_X" "$DIGITS_Y" "$WW" "$WH")
  [ -n "$p" ] || { DETAIL="no stroke pixel of $DIGIT_BLUE"; return 1; }
  read -r DX DY <<<"$p"
}
require "digits have a stroke to press on" find_stroke
PRESSES_BEFORE=$(desk_presses)
click_at "$DX" "$DY" "$BTN_RIGHT"
check "a right press on a digit reaches the program: the stop question opens" \
  wait_for 10 has_window "$QUESTION_TITLE"
check "the press on the digit did not reach the window below" \
  equals "$(desk_presses)" "$PRESSES_BEFORE"
shot 04-stop-question >/dev/null

stop_pid "$PROGRAM"
check "program ends when asked to" ended "$PROGRAM"
echo "total $(($(now_ms) - RUN_START)) ms"
finish
