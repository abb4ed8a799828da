#!/usr/bin/env bash
# End-to-end checks on GNOME's compositor: the real program under mutter (headless, one virtual
# 1280x800 monitor) through XWayland, above a full-screen native Wayland window that stands for a
# speaker's slides (slide_window.py, which logs the clicks that reach it). Input and screenshots
# come from mutter itself, through its remote-desktop and screen-cast interfaces on a private
# session bus (remote_desktop.py; the frames travel through PipeWire).
#
# Checked: the setup window keeps its size, unmaximized, centred, with its see-through edges
# showing the slide; a click on its countdown button opens the digits at the top right; after a
# click on the slide the digits stay above the full-screen window; they show nothing but their
# colour blended into the slide (no black box), and old digits are wiped as the seconds go by; a
# click beside them reaches the slide, a right press on them reaches the program (the stop
# question, which Escape answers No, and the countdown goes on); at time-up (a one-minute
# countdown) the reminder shows its signboard without a surround.
#
# Usage: run_mutter.sh <path-to-speaker-timer>
# mutter's XWayland refuses root: as root, the desktop and the program run as the user nobody.
# Screenshots and logs go to $E2E_ARTIFACTS (default: a new temporary folder, printed at start).
# Prints one line per check and ends with "N passed, N failed"; exits non-zero on any failure.
# Where mutter cannot run at all (not installed) it says SKIPPED and exits 0.
#
# Needs: mutter, xwayland, dbus-daemon, pipewire, wireplumber, gst-launch-1.0 with the pipewire,
# videoconvert and png elements, python3 with GTK 3 and cairo (python3-gi, python3-gi-cairo,
# gir1.2-gtk-3.0), xwininfo and xprop (x11-utils), xdotool, ImageMagick, a CJK font.

# Most functions here are called through check and wait_for, which shellcheck does not follow.
# shellcheck disable=SC2317

set -u -o pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
# ended, running, now_ms, wait_ms, wait_for, window_absent, visible_window, has_window,
# window_geometry.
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

program_given "<path-to-speaker-timer>" "${1:-}"
for tool in mutter Xwayland; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed, so mutter cannot run here (scripts/install-deps.sh installs it)"
    exit 0
  fi
done

BINARY=$(readlink -f "$1")

SLIDE_A='#D8C8A0' # the slide's pattern
SLIDE_B='#C0AE84'
BTN_LEFT=272 # Linux input button codes
BTN_RIGHT=273
KEY_ESCAPE=0xff1b # X keysym

WORK=$(mktemp -d "${TMPDIR:-/tmp}/speaker-timer-mutter.XXXXXX")
artifacts_folder mutter

# ---------------------------------------------------------------------------------------------
# Running as the desktop's user

prepare_desktop_user
if [ "${#RUN_AS[@]}" -gt 0 ]; then
  # XWayland's sockets: mutter insists on the usual root-owned, world-writable folder and stops
  # at start-up otherwise (a folder first made by an X server of an ordinary user is not).
  install -d -m 1777 -o root -g root /tmp/.X11-unix
fi

# The environment of everything that runs on the desktop: nothing of the caller's session, its
# own session bus, and settings kept in memory.
user_env() {
  local display wayland auth
  display=$(cat "$RT/display" 2>/dev/null)
  wayland=$(cat "$RT/wayland" 2>/dev/null)
  auth=$(compgen -G "$RT/.mutter-Xwaylandauth.*" | head -n 1)
  exec env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$WORK/home" XDG_RUNTIME_DIR="$RT" LC_ALL=C.UTF-8 \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$RT/bus" GSETTINGS_BACKEND=memory \
    XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME NO_AT_BRIDGE=1 \
    ${display:+DISPLAY="$display"} ${wayland:+WAYLAND_DISPLAY="$wayland"} ${auth:+XAUTHORITY="$auth"} \
    "$@"
}
trap cleanup EXIT
trap interrupted INT TERM

# ---------------------------------------------------------------------------------------------
# mutter's input and screenshots

# The remote-desktop client reads its commands from a pipe that stays open for the whole run.
remote() { send_piped "$WORK/remote.log" 25 "$@"; }
# click_at X Y BUTTON [x11]: with "x11", first waits until XWayland sees the pointer there.
click_at() {
  if [ "${4:-}" = x11 ]; then
    pointer_seen_by_x11 remote "$1" "$2" || {
      DETAIL="XWayland did not see the pointer at $1,$2: $(xdotool getmouselocation 2>&1)"
      return 1
    }
  else
    remote move "$1" "$2" || return 1
  fi
  remote press "$3" && sleep 0.1 && remote release "$3"
}

SCREENSHOT=(remote shot)

# ---------------------------------------------------------------------------------------------
# The desktop: a session bus, PipeWire, then mutter with XWayland

RUN_START=$(now_ms)
for tool in dbus-daemon pipewire wireplumber gst-launch-1.0 python3 xwininfo xprop xdotool convert; do
  command -v "$tool" >/dev/null || { echo "FAIL  tool $tool is installed"; FAILED=$((FAILED + 1)); }
done
as_user python3 -c 'import gi; gi.require_version("Gtk", "3.0"); from gi.repository import Gtk; import cairo' \
  >/dev/null 2>&1 || { echo "FAIL  python3 has GTK 3 and cairo"; FAILED=$((FAILED + 1)); }
[ "$FAILED" -eq 0 ] || finish

# A bus that starts no services of its own: what the run needs, it starts itself, and nothing
# (an accessibility bus, a portal) outlives the run.
cat >"$WORK/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$RT/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
chmod 644 "$WORK/bus.conf"
start_user "$WORK/dbus.log" dbus-daemon --config-file="$WORK/bus.conf" --nofork --nopidfile
require "a private session bus starts" wait_for 10 test -S "$RT/bus"
start_user "$WORK/pipewire.log" pipewire
require "PipeWire starts" wait_for 10 test -S "$RT/pipewire-0"
start_user "$WORK/wireplumber.log" wireplumber

# The command mutter runs inside its session only tells where the session is, then waits (it
# outlives mutter: it is ended by its process id, which it leaves with the rest).
cat >"$WORK/inside.sh" <<'INSIDE'
#!/bin/sh
echo "$$" >"$XDG_RUNTIME_DIR/inside.pid"
echo "$DISPLAY" >"$XDG_RUNTIME_DIR/display.new" && mv "$XDG_RUNTIME_DIR/display.new" "$XDG_RUNTIME_DIR/display"
echo "$WAYLAND_DISPLAY" >"$XDG_RUNTIME_DIR/wayland"
exec sleep 100000
INSIDE
chmod 755 "$WORK/inside.sh"
start_user "$WORK/mutter.log" mutter --wayland --headless --virtual-monitor "${SCREEN_W}x${SCREEN_H}" \
  -- "$WORK/inside.sh"
COMPOSITOR=$STARTED
mutter_ready() {
  [ -s "$RT/display" ] && [ -s "$RT/wayland" ] && compgen -G "$RT/.mutter-Xwaylandauth.*" >/dev/null
}
mutter_started() {
  wait_for 30 mutter_ready && return 0
  DETAIL="$(grep -i 'error\|fail' "$WORK/mutter.log" | head -n 3 | tr '\n' ' ')"
  return 1
}
require "mutter starts with XWayland" mutter_started
PIDS+=("$(cat "$RT/inside.pid")")
echo "XWayland display $(cat "$RT/display"), Wayland display $(cat "$RT/wayland")"

# Input and screenshots.
mkfifo -m 666 "$WORK/remote.in"
# shellcheck disable=SC2016 # the inner shell expands them
start_user "$WORK/remote.log" bash -c 'exec python3 "$0" <"$1"' "$HERE/remote_desktop.py" "$WORK/remote.in"
exec 7>"$WORK/remote.in"
remote_ready() { grep '^ready' "$WORK/remote.log" >/dev/null; }
remote_started() {
  wait_for 20 remote_ready && return 0
  DETAIL="$(tail -n 3 "$WORK/remote.log" | tr '\n' ' ')"
  return 1
}
require "a remote-desktop session with a screen cast starts" remote_started

# The slides: a full-screen native Wayland window.
start_user "$WORK/slide.log" env GDK_BACKEND=wayland python3 "$HERE/slide_window.py" "$SLIDE_A" "$SLIDE_B"
slide_shown() { grep -x "shown ${SCREEN_W}x${SCREEN_H}" "$WORK/slide.log" >/dev/null; }
require "a full-screen Wayland window shows the slide" wait_for 20 slide_shown
checkerboard "$SLIDE_A" "$SLIDE_B" 14 "$WORK/pattern.png"
require "the screen shows the slide and nothing else" \
  wait_for 10 desk_shows slide "$WORK/pattern.png" "${SCREEN_W}x${SCREEN_H}+0+0"
slide_got_click() { grep -x "press $1 $2 $3" "$WORK/slide.log" >/dev/null; }
echo "desktop ready after $(($(now_ms) - RUN_START)) ms"

# ---------------------------------------------------------------------------------------------
# The program, started as a person would

# One minute, so that time-up comes within the run.
start_program_as_user 1

echo "-- setup window"
require "setup window appears" wait_for 20 has_window "$SETUP_TITLE"
SETUP=$(visible_window "$SETUP_TITLE")
not_maximized() {
  local state
  state=$(xprop -id "$SETUP" _NET_WM_STATE 2>/dev/null)
  [[ $state != *MAXIMIZED* ]] && return 0
  DETAIL="$state"
  return 1
}
check "setup window is not maximized or tiled" not_maximized
check_setup_place
setup_drawn_see_through() {
  setup_drawn "$1" || {
    DETAIL="not drawn yet"
    return 1
  }
  setup_edges_see_through "$1"
}
check "setup window is drawn, its see-through strips and corners show the slide" \
  screen_shows 01-setup 10 setup_drawn_see_through

# ---------------------------------------------------------------------------------------------
# The digits

echo "-- countdown"
# The first press after the pointer arrives can be taken for the window's activation: press again.
require "a click on the countdown button opens the digits" wait_for 15 press_countdown
COUNTDOWN_START=$(now_ms)
digits_place
check "digits window is at the top right (y=20, 33 px from the right edge)" \
  equals "$WY,$((SCREEN_W - WX - WW))" "20,33"

# The speaker goes back to the slides: a click on them, far from every window of the program,
# gives the full-screen window the focus.
SLIDE_CLICK=(200 600)
click_at "${SLIDE_CLICK[@]}" "$BTN_LEFT"
check "a click on the slide reaches it" wait_for 3 slide_got_click 1 "${SLIDE_CLICK[@]}"

# Three looks, more than a second apart: each shows the digits over the slide and nothing else,
# and each has wiped what the one before showed and the digits no longer cover.
check_digits_looks 3 1 02-digits "digits above the full-screen slide, blended into it (no black box)"

echo "-- clicks"
# A corner of the digits window, where nothing is drawn.
BESIDE_X=$((DIGITS_X + 2))
BESIDE_Y=$((DIGITS_Y + 2))
check "the point beside the digits shows the slide" shows_desktop "$SHOT" "1x1+$BESIDE_X+$BESIDE_Y"
click_at "$BESIDE_X" "$BESIDE_Y" "$BTN_LEFT"
check "a click beside the digits reaches the slide below" \
  wait_for 3 slide_got_click 1 "$BESIDE_X" "$BESIDE_Y"
require "digits have a stroke to press on" find_digits_stroke
click_at "$DX" "$DY" "$BTN_RIGHT" x11
check "a right press on a digit reaches the program: the stop question opens" \
  wait_for 10 has_window "$QUESTION_TITLE"
slide_missed_click() { ! slide_got_click "$@"; }
check "the press on the digit did not reach the slide" slide_missed_click 3 "$DX" "$DY"
shot 03-stop-question >/dev/null
answer_no() {
  window_absent "$QUESTION_TITLE" && return 0
  remote key "$KEY_ESCAPE" && wait_for 2 window_absent "$QUESTION_TITLE"
}
check "Escape answers the question" wait_for 10 answer_no
digits_count_on() {
  ink_mask "$1" "$DIGITS_GEOM" "$WORK/ink-after.png" &&
    [ "$(count_gone "$WORK/ink-3.png" "$WORK/ink-after.png")" -gt 20 ] && digits_blended "$1"
}
check "after No the digits are there and count on" screen_shows 04-after-no 5 digits_count_on

# ---------------------------------------------------------------------------------------------
# Time-up

echo "-- reminder"
# The countdown shows 01:00 and ends on its 60th tick; the start-up reminder (no tray here) has
# long gone by then.
remaining=$((65 - ($(now_ms) - COUNTDOWN_START) / 1000))
require "reminder appears at time-up" wait_for "$remaining" has_window "$POPUP_TITLE"
check_reminder_rises
check "signboard shows above the slide, and its cut-away parts show the slide (no surround)" \
  screen_shows 05-reminder 5 signboard_without_surround

stop_pid "$PROGRAM"
check "program ends when asked to" ended "$PROGRAM"
check "mutter ran to the end" running "$COMPOSITOR"
echo "total $(($(now_ms) - RUN_START)) ms"
finish
