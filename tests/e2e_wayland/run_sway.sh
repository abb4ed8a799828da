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

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
# ended, now_ms, wait_ms, wait_for, window_absent, visible_window, has_window, window_geometry,
# desk_ready.
# shellcheck source=scripts/lib/desktop.sh
source "$ROOT/scripts/lib/desktop.sh"
# stop_pid, stop_pids, keep_logs, check, require, finish, equals, interrupted.
# shellcheck source=scripts/lib/checks.sh
source "$ROOT/scripts/lib/checks.sh"
# shot, screen_shows, checkerboard, desk_shows, shows_desktop.
# shellcheck source=scripts/lib/pixels.sh
source "$ROOT/scripts/lib/pixels.sh"
# check_setup_place, setup_drawn, setup_edges_see_through, check_reminder_rises,
# signboard_without_surround, digits_place, digits_blended, check_digits_looks, find_digits_stroke.
# shellcheck source=scripts/lib/looks.sh
source "$ROOT/scripts/lib/looks.sh"
# prepare_desktop_user, as_user, start_user, send_piped, pointer_seen_by_x11,
# start_program_as_user, press_countdown, cleanup.
# shellcheck source=scripts/lib/compositor.sh
source "$ROOT/scripts/lib/compositor.sh"

program_given "<path-to-speaker-timer> <path-to-virtual_pointer>" "${1:-}" "${2:-}"
for tool in sway Xwayland grim; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed, so sway cannot run here (scripts/install-deps.sh installs it)"
    exit 0
  fi
done

BINARY=$(readlink -f "$1")
POINTER_TOOL=$(readlink -f "$2")

DESK_A='#708A70' # the desktop pattern
DESK_B='#8FA98F'
BTN_LEFT=272 # Linux input button codes
BTN_RIGHT=273

WORK=$(mktemp -d "${TMPDIR:-/tmp}/speaker-timer-sway.XXXXXX")
artifacts_folder sway

# ---------------------------------------------------------------------------------------------
# Running as the desktop's user

prepare_desktop_user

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
swaymsg() { as_user swaymsg "$@"; }

trap cleanup EXIT
trap interrupted INT TERM

# ---------------------------------------------------------------------------------------------
# The pointer and screenshots

# The virtual pointer reads its commands from a pipe that stays open for the whole run.
pointer() { send_piped "$WORK/pointer.log" 5 "$@"; }
# click_at X Y BUTTON: XWayland sees the pointer there before the press.
click_at() {
  pointer_seen_by_x11 pointer "$1" "$2" || {
    DETAIL="the pointer did not reach $1,$2: $(xdotool getmouselocation 2>&1), $(piped_answers "$WORK/pointer.log") moves made"
    return 1
  }
  pointer press "$3" && sleep 0.1 && pointer release "$3"
}

SCREENSHOT=(as_user grim)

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
checkerboard "$DESK_A" "$DESK_B" 7 "$WORK/pattern.png"
chmod 644 "$WORK/pattern.png"
start_user "$WORK/desk-clicks.log" stdbuf -oL xev -bw 0 -name e2e-desk -event button
require "desktop window covers the screen" wait_for 20 desk_ready
as_user display -window "$DESK_WIN" "$WORK/pattern.png" 2>/dev/null
require "desktop shows its pattern" wait_for 10 desk_shows desktop "$WORK/pattern.png" 400x300+400+250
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
# The program, started as a person would

# Ten minutes, so that the digits count through the whole run.
start_program_as_user 10

# With no tray on this desktop the program says so on the reminder at start-up; it stays eight
# seconds, so it is looked at first, and in one screenshot.
echo "-- reminder"
require "reminder appears" wait_for 20 has_window "$POPUP_TITLE"
check_reminder_rises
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
check_setup_place
check "setup window is drawn" screen_shows 02-setup 10 setup_drawn
check "setup window's see-through strips and corners show the desktop" \
  screen_shows 02-setup-edges 5 setup_edges_see_through

# ---------------------------------------------------------------------------------------------
# The digits

echo "-- countdown"
# The first press after the pointer arrives can be taken for the window's activation: press again.
require "a click on the countdown button opens the digits" wait_for 15 press_countdown
digits_place
check "digits window is at the top right (y=20, 33 px from the right edge)" \
  equals "$WY,$((SCREEN_W - WX - WW))" "20,33"

# Four looks, more than a second apart: each shows the digits over the desktop and nothing else,
# and each has wiped what the one before showed and the digits no longer cover.
check_digits_looks 4 1.2 03-digits "digits over the desktop, no black box"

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
require "digits have a stroke to press on" find_digits_stroke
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
