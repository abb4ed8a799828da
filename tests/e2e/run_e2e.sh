#!/usr/bin/env bash
# End-to-end tests of the real program: runs speaker-timer on a private virtual desktop (Xvfb,
# openbox, trayer as tray host, a patterned full-screen window as the desktop below it), drives it
# with xdotool and checks what a person sees (window placement, screenshots) and what the digits
# say (the label trace the program writes when SPEAKER_TIMER_TRACE is set).
#
# Usage: run_e2e.sh <path-to-speaker-timer>
# Screenshots and logs go to $E2E_ARTIFACTS (default: a new temporary folder, printed at start).
# Prints one line per check and ends with "N passed, N failed"; exits non-zero on any failure.
#
# Needs: Xvfb, openbox, trayer, xdotool, xprop/xwininfo/xev (x11-utils), ImageMagick (import,
# convert, compare, display), iconv, and a CJK font (fonts-wqy-zenhei).
#
# At its end, tests/e2e/scale2.sh runs the program again at a desktop scale of 2.

# Most functions here are called through check and wait_for, which shellcheck does not follow.
# shellcheck disable=SC2317

set -u -o pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
# ended, running, now_ms, wait_ms, wait_for, windows_titled, window_shown, window_absent,
# windows_counted, visible_window, has_window, no_window, window_info, window_geometry, activate,
# wm_ready, tray_ready, trayer_command, desk_ready, desk_got_click, read_work_area,
# fits_work_area, nearly_work_area_wide.
# shellcheck source=scripts/lib/desktop.sh
source "$ROOT/scripts/lib/desktop.sh"
# stop_pid, stop_pids, keep_logs, check, require, finish, equals, interrupted.
# shellcheck source=scripts/lib/checks.sh
source "$ROOT/scripts/lib/checks.sh"
# shot, screen_shows, checkerboard, desk_shows, count_colour, count_changed, shows_desktop,
# count_marks, stroke_pixel.
# shellcheck source=scripts/lib/pixels.sh
source "$ROOT/scripts/lib/pixels.sh"
# check_setup_place, setup_drawn, setup_corners_see_through, popup_cut_away.
# shellcheck source=scripts/lib/looks.sh
source "$ROOT/scripts/lib/looks.sh"
# shellcheck source=scripts/lib/tray.sh
source "$ROOT/scripts/lib/tray.sh"
# has_line.
# shellcheck source=scripts/lib/settings.sh
source "$ROOT/scripts/lib/settings.sh"
# trace_mark.
# shellcheck source=scripts/lib/trace.sh
source "$ROOT/scripts/lib/trace.sh"

program_given "<path-to-speaker-timer> [<path-to-full_screen_window>]" "${1:-}"
BINARY=$(readlink -f "$1")
# A slide show's stand-in, built beside the program.
FULL_SCREEN_WINDOW=$(readlink -f "${2:-$(dirname "$BINARY")/full_screen_window}")

WORK=$(mktemp -d "${TMPDIR:-/tmp}/speaker-timer-e2e.XXXXXX")
artifacts_folder e2e

# Colours as a person sees them (more in looks.sh).
KEY_BLUE='#0000FF'     # the timer windows' key colour: must never be seen
DIGIT_RED='#FF0000'    # a stored colour of 255
POPUP_KEY='#295173'    # the reminder's key colour: must never be seen
DESK_A='#708A70'       # the desktop pattern
DESK_B='#8FA98F'

# ---------------------------------------------------------------------------------------------
# Processes

cleanup() {
  trap - EXIT INT TERM
  keep_logs
  stop_pids
  rm -rf "$WORK"
}
trap cleanup EXIT
trap interrupted INT TERM

# ---------------------------------------------------------------------------------------------
# Windows

# The top-level window (a window manager frame, or the window itself) that owns a client window.
top_level_of() {
  local parent
  [ -n "$1" ] || return 1
  parent=$(window_info "$1" -tree | awk '/Parent window id:/ {print $4}')
  if [ -z "$parent" ] || [ "$((parent))" -eq "$((ROOT_ID))" ]; then
    echo "$(($1))"
  else
    echo "$((parent))"
  fi
}

# pointer_at X Y: the pointer has arrived at X Y; sets POINTER_WINDOW to the top-level window
# under it. Like a search, getmouselocation can die of an X error: that is no answer.
pointer_at() {
  local answer x y
  answer=$(xdotool getmouselocation --shell 2>&1) || return 1
  x=$(awk -F= '/^X=/ {print $2}' <<<"$answer")
  y=$(awk -F= '/^Y=/ {print $2}' <<<"$answer")
  POINTER_WINDOW=$(awk -F= '/^WINDOW=/ {print $2}' <<<"$answer")
  [ "$x,$y" = "$1,$2" ] && [ -n "$POINTER_WINDOW" ]
}

# The top-level window that receives the mouse at a point of the screen (input shapes count).
window_at() {
  xdotool mousemove "$1" "$2"
  wait_ms 3000 pointer_at "$1" "$2" && echo "$POINTER_WINDOW"
}

# Brings a message box to the front and answers it with a key; true once the box has gone.
answer_box() {
  [ -n "$1" ] || { DETAIL="no box to answer"; return 1; }
  activate "$1"
  xdotool key "$2"
  wait_for 5 window_gone "$1"
}

window_unmapped() { ! window_info "$1" | grep 'Map State: IsViewable' >/dev/null; }
# Gone (destroyed or unmapped), seen twice in a row.
window_gone() {
  [ -n "$1" ] && window_unmapped "$1" || return 1
  sleep 0.1
  window_unmapped "$1"
}

# ---------------------------------------------------------------------------------------------
# The program's label trace: <ms> TAB <caption> TAB <label> TAB <text> TAB <visible> TAB <colour>


# trace_of MARK CAPTION LABEL: "ms<TAB>text<TAB>visible<TAB>colour" for each change after MARK.
# Lines that only change the colour are merged into the line before, and a text replaced within
# 100 ms by another one is left out: a window's design text, overwritten while the window loads,
# is traced but never on screen.
trace_of() {
  [ -f "$TRACE" ] || return 0
  tail -n +"$(($1 + 1))" "$TRACE" | awk -F'\t' -v cap="$2" -v lbl="$3" '
    $2 == cap && $3 == lbl {
      if (n > 0 && text[n] == $4 && vis[n] == $5) { col[n] = $6; next }
      if (n > 0 && text[n] != $4 && $1 - ms[n] < 100) n--
      n++; ms[n] = $1; text[n] = $4; vis[n] = $5; col[n] = $6
    }
    END {for (i = 1; i <= n; i++) print ms[i] "\t" text[i] "\t" vis[i] "\t" col[i]}'
}
trace_texts() { trace_of "$@" | cut -f2; }
trace_has_lines() { [ "$(trace_of "$1" "$2" "$3" | wc -l)" -ge "$4" ]; }

# ---------------------------------------------------------------------------------------------
# The program

# start_app [ARGUMENTS...]: starts the copy in $APPDIR, with the settings in APP_ENV (NAME=value)
# added to its environment; sets APP to its process id.
APP_ENV=()
start_app() {
  (cd / && exec env SPEAKER_TIMER_TRACE="$TRACE" "${APP_ENV[@]}" "$APPDIR/speaker-timer" "$@") \
    >>"$APPDIR/program.log" 2>&1 &
  APP=$!
  disown "$APP"
  PIDS+=("$APP")
}

# Writes the settings file in the program's code page.
write_settings() {
  printf '%s\r\n' "$@" | iconv -f UTF-8 -t GBK >"$APPDIR/SysSet.ini"
}
settings_have() { has_line "$APPDIR/SysSet.ini" "$1"; }

# More of the setup window's controls, relative to the window.
ENTRY_BOX=(144 116 80 32) # x y width height
SELECTION='#308CC6'       # the background of selected text in the entry
COUNTUP_AT=(114 186)

setup_window() { visible_window "$SETUP_TITLE"; }

# Types a talk length into the setup window's entry (the setup window has the focus). Keys go
# straight to the window with the focus, while a press passes the window manager first (it may
# focus or raise the window) and can reach the program after keys sent later. So after the press
# on the entry, ctrl+a is sent again until the entry shows its text selected, and only then is it
# typed over. A press sent after the keys can only come later still, so a press on a button
# follows the typed text; the selection going away says the typing has reached the entry.
enter_length() {
  window_geometry "$(setup_window)" || return 1
  ENTRY_GEOM="${ENTRY_BOX[2]}x${ENTRY_BOX[3]}+$((WX + ENTRY_BOX[0]))+$((WY + ENTRY_BOX[1]))"
  xdotool mousemove $((WX + ENTRY_AT[0])) $((WY + ENTRY_AT[1])) click 1
  wait_for 5 select_entry_text || return 1
  xdotool type --delay 30 "$1"
  wait_for 5 entry_selection_is none
}
# entry_selection_is some|none: whether the entry shows selected text, from a screenshot of the
# entry alone (a tenth of the time of the whole screen).
entry_selection_is() {
  local file="$ART/entry.png" n
  import -window root -crop "$ENTRY_GEOM" "$file" 2>/dev/null
  n=$(convert "$file" +repage -alpha off -fill black +opaque "$SELECTION" \
    -fill white -opaque "$SELECTION" -colorspace gray -format '%[fx:round(mean*w*h)]' info:)
  DETAIL="$n selected pixels in the entry"
  if [ "$1" = some ]; then [ "$n" -ge 100 ]; else [ "$n" = 0 ]; fi
}
select_entry_text() {
  xdotool key ctrl+a
  entry_selection_is some
}

press_setup() {
  window_geometry "$(setup_window)" || return 1
  xdotool mousemove $((WX + $1)) $((WY + $2)) click 1
}

# The digits of a timer window: a screenshot and a stroke pixel to press on (DX DY; STROKE_WIN is
# the window).
find_stroke() {
  local win=$1 colour=$2 name=$3 file p
  STROKE_WIN=$win
  window_geometry "$win" || { DETAIL="window $win has gone"; return 1; }
  file=$(shot "$name")
  p=$(stroke_pixel "$file" "$colour" "$WX" "$WY" "$WW" "$WH" $((WW * 3 / 10)))
  [ -n "$p" ] || { DETAIL="no stroke pixel of $colour in ${WW}x${WH}+${WX}+${WY}"; return 1; }
  read -r DX DY <<<"$p"
}

# The pointer is at X Y, over the window WINDOW (itself or its window manager frame).
pointer_on() {
  pointer_at "$1" "$2" &&
    { [ "$POINTER_WINDOW" = "$(($3))" ] || [ "$POINTER_WINDOW" = "$(top_level_of "$3")" ]; }
}

# Right-presses the digits and waits for the stop question; sets BOX.
ask_stop() {
  xdotool mousemove "$DX" "$DY"
  # The press goes to whatever window is under the pointer when it arrives.
  wait_ms 3000 pointer_on "$DX" "$DY" "$STROKE_WIN" ||
    { DETAIL="the pointer at $DX,$DY is over window ${POINTER_WINDOW:-none}, not $STROKE_WIN"; return 1; }
  xdotool click 3
  wait_for 10 has_window "$QUESTION_TITLE" || { DETAIL="no question box"; return 1; }
  BOX=$(visible_window "$QUESTION_TITLE")
}

# ---------------------------------------------------------------------------------------------
# The virtual desktop

RUN_START=$(now_ms)
for tool in Xvfb openbox trayer xdotool xprop xwininfo xdpyinfo xev stdbuf import convert compare \
  display iconv; do
  command -v "$tool" >/dev/null || { echo "FAIL  tool $tool is installed"; FAILED=$((FAILED + 1)); }
done
[ "$FAILED" -eq 0 ] || finish

export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER
export XDG_SESSION_TYPE=x11 QT_QPA_PLATFORM=xcb
# A desktop session's usual UTF-8 locale. In the C locale Qt writes the Chinese window titles into
# the legacy WM_NAME property as Latin-1 bytes, and xdotool, which matches WM_NAME, no longer
# finds the windows by their titles.
export LC_ALL=C.UTF-8
unset LANGUAGE

# Xvfb picks a free display itself; it gives up when it meets a server that left no lock file,
# and then a display number with neither socket nor lock file is tried instead.
free_display() {
  local n i
  for i in $(seq 0 79); do
    n=$((20 + (RANDOM + i) % 80))
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo "$n"; return 0; }
  done
  return 1
}
display_ready() { [ -s "$WORK/display" ] || ended "$XVFB"; }
start_xvfb() {
  local attempt which=()
  for attempt in 1 2 3; do
    rm -f "$WORK/display"
    [ "$attempt" -gt 1 ] && which=(":$(free_display)")
    # -noreset: the server would otherwise reset whenever its last client leaves, and refuse
    # connections meanwhile.
    Xvfb "${which[@]}" -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp -noreset \
      3>"$WORK/display" >>"$WORK/xvfb.log" 2>&1 &
    XVFB=$!
    disown "$XVFB"
    PIDS+=("$XVFB")
    wait_for 30 display_ready
    if [ -s "$WORK/display" ] && ! ended "$XVFB"; then
      DISPLAY=":$(head -n 1 "$WORK/display")"
      export DISPLAY
      return 0
    fi
    stop_pid "$XVFB"
  done
  DETAIL="see $ART/xvfb.log"
  return 1
}
require "virtual X server starts" start_xvfb
screen_ok() { xdpyinfo 2>/dev/null | grep "dimensions: *${SCREEN_W}x${SCREEN_H} pixels" >/dev/null; }
require "virtual screen ${SCREEN_W}x${SCREEN_H} is up" wait_for 10 screen_ok
ROOT_ID=$(xwininfo -root | awk '/Window id:/ {print $4; exit}')

# A small openbox configuration: the desktop window lies undecorated at 0,0 in the bottom layer
# and never takes the focus.
cat >"$WORK/openbox.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><keepBorder>no</keepBorder></theme>
  <applications>
    <application title="e2e-desk">
      <decor>no</decor>
      <position force="yes"><x>0</x><y>0</y></position>
      <!-- maximized, so that openbox does not take the undecorated full-screen window for a
           full-screen one and raise it above everything once it is clicked -->
      <maximized>yes</maximized>
      <layer>below</layer>
      <focus>no</focus>
      <skip_taskbar>yes</skip_taskbar>
      <skip_pager>yes</skip_pager>
    </application>
  </applications>
</openbox_config>
XML
wm_up_or_ended() { wm_ready || ended "$WM"; }
start_wm() {
  local attempt
  for attempt in 1 2 3; do
    openbox --sm-disable --config-file "$WORK/openbox.xml" >>"$WORK/openbox.log" 2>&1 &
    WM=$!
    disown "$WM"
    PIDS+=("$WM")
    wait_for 20 wm_up_or_ended
    wm_ready && ! ended "$WM" && return 0
    stop_pid "$WM"
  done
  DETAIL="see $ART/openbox.log"
  return 1
}
require "window manager is up" start_wm

tray_up_or_ended() { tray_ready || ended "$TRAY"; }
# Like the window manager, the tray host gets a few tries; its log is printed if none works, as
# the artifacts folder is gone by the time anyone reads a CI log.
start_tray() {
  local attempt
  for attempt in 1 2 3; do
    echo "-- trayer, attempt $attempt" >>"$WORK/trayer.log"
    "${trayer_command[@]}" >>"$WORK/trayer.log" 2>&1 &
    TRAY=$!
    disown "$TRAY"
    PIDS+=("$TRAY")
    wait_for 20 tray_up_or_ended
    tray_ready && ! ended "$TRAY" && return 0
    if ended "$TRAY"; then echo "-- trayer ended" >>"$WORK/trayer.log"; else
      echo "-- trayer runs, but no panel window after 20 s" >>"$WORK/trayer.log"; fi
    stop_pid "$TRAY"
  done
  DETAIL="trayer.log: $(tr '\n' ' ' <"$WORK/trayer.log")"
  return 1
}
require "tray host is up" start_tray

# The desktop: a full-screen window (xev, which logs the clicks that reach it) with a two-colour
# checkerboard as its background, so every see-through pixel has a known colour.
checkerboard "$DESK_A" "$DESK_B" 7 "$WORK/pattern.png"
stdbuf -oL xev -bw 0 -geometry "${SCREEN_W}x${SCREEN_H}+0+0" -name e2e-desk -event button \
  >"$WORK/desk-clicks.log" 2>&1 &
PIDS+=($!)
disown $!
require "desktop window covers the screen" wait_for 20 desk_ready
DESK_TOP=$(top_level_of "$DESK_WIN")
display -window "$DESK_WIN" "$WORK/pattern.png" 2>/dev/null
display -window root "$WORK/pattern.png" 2>/dev/null
require "desktop shows its pattern" wait_for 10 desk_shows desktop "$WORK/pattern.png" 400x300+400+250
echo "desktop ready after $(($(now_ms) - RUN_START)) ms"

# ---------------------------------------------------------------------------------------------
# Start-up: the setup window

APPDIR="$WORK/app"
mkdir -p "$APPDIR"
copy_program "$BINARY" "$APPDIR/speaker-timer"
TRACE="$APPDIR/trace.tsv"

echo "-- start-up"
START_MS=$(now_ms)
start_app
FIRST=$APP
require "setup window appears" wait_for 20 has_window "$SETUP_TITLE"
echo "setup window mapped after $(($(now_ms) - START_MS)) ms"
SETUP=$(setup_window)
check_setup_place

check "setup window is drawn" screen_shows 01-setup 10 setup_drawn
check "strip at the right edge shows the desktop" \
  screen_shows 01-setup-right-strip 5 shows_desktop "2x252+$((SETUP_X + 401))+$SETUP_Y"
check "strip along the bottom edge shows the desktop" \
  screen_shows 01-setup-bottom-strip 5 shows_desktop "403x2+$SETUP_X+$((SETUP_Y + 250))"
check "rounded corners show the desktop" screen_shows 01-setup-corners 5 setup_corners_see_through
# The tray's greeting balloon at the bottom left is drawn by Qt with its own standard
# information icon, which has pure-blue pixels of its own; the program's windows never go there.
BALLOON_AREA="420x160+0+$((SCREEN_H - 160))"
no_key_blue() {
  local n
  n=$(($(count_colour "$1" "${SCREEN_W}x${SCREEN_H}+0+0" "$KEY_BLUE") - \
    $(count_colour "$1" "$BALLOON_AREA" "$KEY_BLUE")))
  [ "$n" = 0 ] && return 0
  DETAIL="$n pure-blue pixels on screen"
  return 1
}
check "no pure-blue pixel on screen" screen_shows 01-setup-no-blue 5 no_key_blue

SETUP_TOP=$(top_level_of "$SETUP")
check "mouse over the window body is on the setup window" \
  equals "$(window_at $((SETUP_X + 200)) $((SETUP_Y + 60)))" "$SETUP_TOP"
check "mouse over the right strip is on the desktop below" \
  equals "$(window_at $((SETUP_X + 401)) $((SETUP_Y + 120)))" "$DESK_TOP"
check "mouse over a rounded corner is on the desktop below" \
  equals "$(window_at $((SETUP_X + 1)) $((SETUP_Y + 1)))" "$DESK_TOP"
xdotool mousemove $((SETUP_X + 402)) $((SETUP_Y + 200)) click 1
check "a click on the right strip reaches the desktop below" \
  wait_for 3 desk_got_click $((SETUP_X + 402)) $((SETUP_Y + 200))

# ---------------------------------------------------------------------------------------------
# The two skinned buttons: captions, rounded corners, hover look

echo "-- skinned buttons"
BUTTON_COUNTUP=(68 172)
BUTTON_COUNTDOWN=(240 172)
BUTTON_SIZE=93x29
PANEL="$ROOT/resources/setup_background.png"

# Pixels inside the button's caption area that are dark enough to be caption strokes.
caption_pixels() {
  convert "$1" -crop "61x17+$(($2 + 16))+$(($3 + 6))" +repage -alpha off -colorspace gray \
    -threshold 25% -negate -format '%[fx:round(mean*w*h)]' info:
}
caption_shown() {
  local n
  n=$(caption_pixels "$1" "$2" "$3")
  DETAIL="$n caption pixels"
  [ "$n" -gt 40 ]
}
check "count-up button shows its caption" screen_shows 01-setup-captions 5 caption_shown \
  $((SETUP_X + BUTTON_COUNTUP[0])) $((SETUP_Y + BUTTON_COUNTUP[1]))
check "countdown button shows its caption" screen_shows 01-setup-captions 5 caption_shown \
  $((SETUP_X + BUTTON_COUNTDOWN[0])) $((SETUP_Y + BUTTON_COUNTDOWN[1]))

# The corner pixels of a rounded button show the setup window's own picture, not the button.
corner_is_panel() {
  local file=$1 x=$2 y=$3 seen want
  seen=$(convert "$file" -format "%[pixel:p{$((SETUP_X + x)),$((SETUP_Y + y))}]" info:)
  want=$(convert "$PANEL" -alpha off -format "%[pixel:p{$x,$y}]" info:)
  [ "$seen" = "$want" ] && return 0
  DETAIL="($x,$y) is $seen, the picture has $want"
  return 1
}
button_corners_cut() {
  local file=$1 bx by
  for bx in "${BUTTON_COUNTUP[0]}" "${BUTTON_COUNTDOWN[0]}"; do
    by=${BUTTON_COUNTUP[1]}
    corner_is_panel "$file" "$bx" "$by" && corner_is_panel "$file" $((bx + 92)) "$by" &&
      corner_is_panel "$file" "$bx" $((by + 28)) &&
      corner_is_panel "$file" $((bx + 92)) $((by + 28)) || return 1
  done
}
check "button corners are cut away to the panel" \
  screen_shows 01-setup-button-corners 5 button_corners_cut

# Hovering changes the button's look; leaving brings the normal look back.
button_area="$BUTTON_SIZE+$((SETUP_X + BUTTON_COUNTDOWN[0]))+$((SETUP_Y + BUTTON_COUNTDOWN[1]))"
convert "$SHOT" -crop "$button_area" +repage "$ART/button-normal.png"
xdotool mousemove $((SETUP_X + BUTTON_COUNTDOWN[0] + 46)) $((SETUP_Y + BUTTON_COUNTDOWN[1] + 14))
# Pixels of the countdown button that differ from its normal look.
button_changes() {
  convert "$1" -crop "$button_area" +repage "$ART/button-now.png"
  compare -metric AE "$ART/button-normal.png" "$ART/button-now.png" null: 2>&1
}
button_differs_from_normal() { [ "$(button_changes "$1")" -gt 200 ]; }
check "hovering the countdown button changes its look" \
  screen_shows button-hover 3 button_differs_from_normal
xdotool mousemove $((SETUP_X + 200)) $((SETUP_Y + 60))
button_back_to_normal() { [ "$(button_changes "$1")" = 0 ]; }
check "leaving the button brings its normal look back" \
  screen_shows button-left 3 button_back_to_normal

# ---------------------------------------------------------------------------------------------
# The About window: a fixed dialog whose title bar offers only a close button

echo "-- About window"
ABOUT_TITLE='^关于本程序$'
ABOUT_LINK_AT=(40 219)
activate "$SETUP"
press_setup "${ABOUT_LINK_AT[@]}"
require "the setup window's about link opens the About window" wait_for 10 has_window "$ABOUT_TITLE"
ABOUT=$(visible_window "$ABOUT_TITLE")
# What the window manager allows (openbox draws a button for each of them) and the hints behind it.
about_actions() { xprop -id "$ABOUT" _NET_WM_ALLOWED_ACTIONS 2>/dev/null; }
only_close_allowed() {
  local actions
  actions=$(about_actions)
  DETAIL="$actions"
  grep _NET_WM_ACTION_CLOSE <<<"$actions" >/dev/null &&
    ! grep -E '_NET_WM_ACTION_(MINIMIZE|MAXIMIZE|RESIZE)' <<<"$actions" >/dev/null
}
check "About window may be closed and moved, not minimised, maximised or resized" \
  wait_for 5 only_close_allowed
about_fixed_size() {
  local hints
  hints=$(xprop -id "$ABOUT" WM_NORMAL_HINTS 2>/dev/null)
  DETAIL=$(tr '\n' ' ' <<<"$hints")
  grep 'minimum size: 283 by 340' <<<"$hints" >/dev/null &&
    grep 'maximum size: 283 by 340' <<<"$hints" >/dev/null
}
check "About window's size hints fix it at 283x340" about_fixed_size
# Taskbars list normal windows; the About window is of a kind they leave out.
not_in_taskbar() {
  local types
  types=$(xprop -id "$ABOUT" _NET_WM_WINDOW_TYPE 2>/dev/null)
  DETAIL="$types"
  [ -n "$types" ] && ! grep _NET_WM_WINDOW_TYPE_NORMAL <<<"$types" >/dev/null
}
check "About window is of no kind a taskbar lists" not_in_taskbar
ABOUT_FRAME=$(top_level_of "$ABOUT")
window_geometry "$ABOUT_FRAME"
import -window root -crop "${WW}x24+${WX}+${WY}" "$ART/about-title-bar.png" 2>/dev/null
# The close button sits at the right end of openbox's title bar.
xdotool mousemove $((WX + WW - 11)) $((WY + 10)) click 1
check "the close button hides the About window" wait_for 5 no_window "$ABOUT_TITLE"
check "the setup window stays" has_window "$SETUP_TITLE"

# ---------------------------------------------------------------------------------------------
# Countdown: typed length, digits at the top right, counting, stored length, colours

echo "-- countdown of 2 minutes"
# Checks the place of a timer window: 20 px from the top, 33 px from the screen's right edge.
at_top_right() {
  window_geometry "$1" || { DETAIL="window $1 has gone"; return 1; }
  [ "$WY" = 20 ] && [ $((SCREEN_W - WX - WW)) = 33 ] && return 0
  DETAIL="at ${WW}x${WH}+${WX}+${WY}"
  return 1
}
# Consecutive traced times follow each other at about one-second steps.
one_second_steps() {
  local steps s
  steps=$(trace_of "$@" | head -n 3 | awk -F'\t' 'NR > 1 {printf "%d ", $1 - last} {last = $1}')
  DETAIL="steps of $steps ms"
  for s in $steps; do [ "$s" -ge 700 ] && [ "$s" -le 1300 ] || return 1; done
  [ -n "$steps" ]
}
# The digits of a timer window as a person sees them: only the digit colour and the desktop.
digits_clean() {
  local file=$1 colour=$2 geometry=$3 drawn foreign
  drawn=$(count_colour "$file" "$geometry" "$colour")
  foreign=$(count_foreign "$file" "$geometry" "$colour")
  DETAIL="$drawn pixels of $colour, $foreign pixels of other colours"
  [ "$drawn" -gt 300 ] && [ "$foreign" = 0 ]
}
texts_are() { equals "$(trace_texts "$1" "$2" digits | head -n "$3" | tr '\n' ' ')" "$4"; }

MARK=$(trace_mark)
activate "$SETUP"
enter_length 2
press_setup "${COUNTDOWN_AT[@]}"
require "countdown digits window appears" wait_for 10 has_window "$DIGITS_TITLE"
DIGITS=$(visible_window "$DIGITS_TITLE")
check "setup window is hidden while counting" wait_for 5 no_window "$SETUP_TITLE"
check "digits window is at the top right (y=20, 33 px from the right edge)" at_top_right "$DIGITS"
check "countdown reaches its third second" wait_for 8 trace_has_lines "$MARK" 提示窗体 digits 3
check "countdown shows 02:00, 01:59, 01:58" texts_are "$MARK" 提示窗体 3 "02:00 01:59 01:58 "
check "countdown steps once a second" one_second_steps "$MARK" 提示窗体 digits
check "SysSet.ini stores the typed length in its section" settings_have "[配置]"
check "SysSet.ini holds 默认时间=2" settings_have "默认时间=2"
window_geometry "$DIGITS"
DIGITS_GEOM="${WW}x${WH}+${WX}+${WY}"
check "digits show only the digit colour over the desktop" \
  screen_shows 02-countdown 5 digits_clean "$DIGIT_BLUE" "$DIGITS_GEOM"
check "no pure-blue pixel on screen while counting" screen_shows 02-countdown-no-blue 5 no_key_blue

echo "-- full-screen windows over the digits"
SLIDE_GREEN='#00A000'
# The digits in their colour over the slide, which fills the screen elsewhere.
digits_over_slide() {
  local drawn slide
  drawn=$(count_colour "$1" "$DIGITS_GEOM" "$DIGIT_BLUE")
  slide=$(count_colour "$1" "200x200+500+300" "$SLIDE_GREEN")
  DETAIL="$drawn pixels of the digits, $slide of 40000 pixels of the slide"
  [ "$drawn" -gt 300 ] && [ "$slide" = 40000 ]
}
# slide_show_over_digits NAME [bypass]: a full-screen window comes up; the digits must be above
# it at once and stay there.
slide_show_over_digits() {
  local name=$1 slides
  shift
  "$FULL_SCREEN_WINDOW" "slide show" 0x00a000 "$@" >>"$WORK/full-screen.log" 2>&1 &
  slides=$!
  disown "$slides"
  PIDS+=("$slides")
  check "$name comes up" wait_for 10 has_window '^slide show$'
  check "the digits are above $name" screen_shows "02-slides-${1:-managed}" 5 digits_over_slide
  sleep 2
  check "and stay there" screenshot_shows "02-slides-${1:-managed}-later" digits_over_slide
  stop_pid "$slides"
  check "the desktop is back once $name has gone" \
    screen_shows "02-slides-${1:-managed}-gone" 5 shows_desktop "200x200+500+300"
}
slide_show_over_digits "a full-screen window"
# Mapped outside the window manager, it comes above every window there is, the digits too.
slide_show_over_digits "a full-screen window outside the window manager" bypass

echo "-- stop question, answered No then Yes"
require "digits have a stroke to press on" \
  wait_for 5 find_stroke "$DIGITS" "$DIGIT_BLUE" 03-countdown-stroke
check "right press on the digits asks the stop question" ask_stop
shot 04-stop-question >/dev/null
check "the stop question's buttons speak Chinese" \
  equals "$(trace_texts 0 提示 buttons | tail -n 1)" "是(&Y)|否(&N)"
check "No closes the question" answer_box "$BOX" Escape
MARK=$(trace_mark)
check "digits window stays after No" has_window "$DIGITS_TITLE"
check "count goes on after No" wait_for 3 trace_has_lines "$MARK" 提示窗体 digits 1

echo "-- dragging the digits"
wait_for 5 find_stroke "$DIGITS" "$DIGIT_BLUE" 05-before-drag
window_geometry "$DIGITS"
OLD_GEOM="${WW}x${WH}+${WX}+${WY}"
FROM_X=$WX
FROM_Y=$WY
TO_X=$((WX - 300))
TO_Y=$((WY + 150))
moved_to() {
  window_geometry "$DIGITS" && [ "$WX,$WY" = "$1,$2" ] && return 0
  DETAIL="at $WX,$WY, expected $1,$2"
  return 1
}
# In ten steps, as a hand drags: each step waits (a little) for the window to catch up with the
# pointer before the next; whether it ends where the pointer let go is checked after the release.
xdotool mousemove "$DX" "$DY" mousedown 1
for i in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove $((DX - 30 * i)) $((DY + 15 * i))
  wait_ms 1000 moved_to $((FROM_X - 30 * i)) $((FROM_Y + 15 * i))
done
xdotool mouseup 1
check "left drag moves the digits with the mouse" wait_for 3 moved_to "$TO_X" "$TO_Y"
MARK=$(trace_mark)
check "digits keep counting after the drag" wait_for 3 trace_has_lines "$MARK" 提示窗体 digits 1
window_geometry "$DIGITS"
check "dragged digits show only the digit colour over the desktop" \
  screen_shows 06-after-drag 5 digits_clean "$DIGIT_BLUE" "${WW}x${WH}+${WX}+${WY}"
check "the digits' old place shows the desktop" \
  screen_shows 06-after-drag-old-place 5 shows_desktop "$OLD_GEOM"

echo "-- a drag the program hears late"
# A busy program may handle the press after the pointer has already moved on: the window still
# keeps the offset the pointer had when it was pressed. The program is stopped while the button
# goes down and the pointer moves, and goes on after.
wait_for 5 find_stroke "$DIGITS" "$DIGIT_BLUE" 06-before-late-drag
window_geometry "$DIGITS"
FROM_X=$WX
FROM_Y=$WY
kill -STOP "$APP"
xdotool mousemove "$DX" "$DY" mousedown 1 mousemove $((DX - 60)) $((DY + 40))
kill -CONT "$APP"
wait_ms 1000 moved_to $((FROM_X - 60)) $((FROM_Y + 40))
xdotool mousemove $((DX - 90)) $((DY + 60))
check "the digits follow the pointer from where it was pressed" \
  wait_for 3 moved_to $((FROM_X - 90)) $((FROM_Y + 60))
xdotool mouseup 1
check "and stay where they were let go" wait_for 3 moved_to $((FROM_X - 90)) $((FROM_Y + 60))

echo "-- digits dragged past the screen's corner"
wait_for 5 find_stroke "$DIGITS" "$DIGIT_BLUE" 06-before-corner-drag
window_geometry "$DIGITS"
DIGITS_W=$WW
DIGITS_H=$WH
# Held by the pointer, the window keeps the pointer where it was grabbed, also beyond the screen.
GRAB_X=$((DX - WX))
GRAB_Y=$((DY - WY))
CORNER_X=$((SCREEN_W - 1))
CORNER_Y=$((SCREEN_H - 1))
xdotool mousemove "$DX" "$DY" mousedown 1
for i in 1 2 3 4 5; do
  xdotool mousemove $((DX + (CORNER_X - DX) * i / 5)) $((DY + (CORNER_Y - DY) * i / 5))
  wait_ms 1000 moved_to $((WX + (CORNER_X - DX) * i / 5)) $((WY + (CORNER_Y - DY) * i / 5))
done
# The pointer stops on the screen's last pixel, however far past the corner it is sent.
xdotool mousemove $((SCREEN_W + 200)) $((SCREEN_H + 200))
check "held past the corner, the digits hang off the screen" \
  wait_for 3 moved_to $((CORNER_X - GRAB_X)) $((CORNER_Y - GRAB_Y))
xdotool mouseup 1
check "let go, the whole digits window comes back into the corner" \
  wait_for 3 moved_to $((SCREEN_W - DIGITS_W)) $((SCREEN_H - DIGITS_H))
check "the digits show whole in the corner" screen_shows 06-after-corner-drag 5 digits_clean \
  "$DIGIT_BLUE" "${DIGITS_W}x${DIGITS_H}+$((SCREEN_W - DIGITS_W))+$((SCREEN_H - DIGITS_H))"

wait_for 5 find_stroke "$DIGITS" "$DIGIT_BLUE" 07-before-stop
check "right press asks the stop question again" ask_stop
check "Yes closes the question" answer_box "$BOX" Return
check "setup window is back after Yes" wait_for 5 has_window "$SETUP_TITLE"
check "digits window is gone after Yes" wait_for 5 no_window "$DIGITS_TITLE"
SETUP=$(setup_window)
window_geometry "$SETUP"
check "setup window is back where it was" equals "$WX,$WY" "$SETUP_X,$SETUP_Y"
shot 08-setup-back >/dev/null

# ---------------------------------------------------------------------------------------------
# Count-up

echo "-- count-up"
cp "$APPDIR/SysSet.ini" "$WORK/settings-before-countup"
MARK=$(trace_mark)
activate "$SETUP"
press_setup "${COUNTUP_AT[@]}"
require "count-up digits window appears" wait_for 10 has_window "$COUNTUP_TITLE"
COUNTUP=$(visible_window "$COUNTUP_TITLE")
check "setup window is hidden while counting up" wait_for 5 no_window "$SETUP_TITLE"
check "count-up window is at the top right" at_top_right "$COUNTUP"
check "count-up reaches its second second" wait_for 6 trace_has_lines "$MARK" Form1 digits 2
check "count-up shows 00:00 then 00:01" texts_are "$MARK" Form1 2 "00:00 00:01 "
window_geometry "$COUNTUP"
check "count-up digits show only the digit colour over the desktop" \
  screen_shows 09-countup 5 digits_clean "$DIGIT_BLUE" "${WW}x${WH}+${WX}+${WY}"
check "count-up leaves SysSet.ini as it was" cmp -s "$WORK/settings-before-countup" "$APPDIR/SysSet.ini"
require "count-up digits have a stroke to press on" \
  wait_for 5 find_stroke "$COUNTUP" "$DIGIT_BLUE" 10-countup-stroke
check "right press on the count-up asks the stop question" ask_stop
check "Yes closes the question" answer_box "$BOX" Return
check "setup window is back after stopping the count-up" wait_for 5 has_window "$SETUP_TITLE"
check "count-up window is gone" wait_for 5 no_window "$COUNTUP_TITLE"

# ---------------------------------------------------------------------------------------------
# An entry that is not a number of minutes

echo "-- bad entry"
SETUP=$(setup_window)
MARK=$(trace_mark)
activate "$SETUP"
enter_length abc
press_setup "${COUNTDOWN_AT[@]}"
check "bad entry shows a warning box" wait_for 10 has_window "$QUESTION_TITLE"
BOX=$(visible_window "$QUESTION_TITLE")
shot 11-bad-entry >/dev/null
check "setup window stays with the warning" has_window "$SETUP_TITLE"
check "warning box closes" answer_box "$BOX" Return
check "setup window stays after the warning" has_window "$SETUP_TITLE"
check "no digits window for a bad entry" no_window "$DIGITS_TITLE"
check "nothing counts for a bad entry" equals "$(trace_of "$MARK" 提示窗体 digits | wc -l)" 0

# ---------------------------------------------------------------------------------------------
# The keyboard: Enter in the entry starts the countdown; Tab shows which button has the focus, and
# Space presses it

echo "-- keyboard"
SETUP=$(setup_window)
MARK=$(trace_mark)
activate "$SETUP"
enter_length 3
xdotool key Return
require "Enter in the entry starts the countdown" wait_for 10 has_window "$DIGITS_TITLE"
DIGITS=$(visible_window "$DIGITS_TITLE")
check "setup window is hidden after Enter" wait_for 5 no_window "$SETUP_TITLE"
check "the countdown started with Enter shows 03:00" wait_for 5 texts_are "$MARK" 提示窗体 1 "03:00 "
check "SysSet.ini holds the length typed before Enter" settings_have "默认时间=3"
require "digits started with Enter have a stroke to press on" \
  wait_for 5 find_stroke "$DIGITS" "$DIGIT_BLUE" 18-keys-stroke
ask_stop && answer_box "$BOX" Return
check "setup window is back after stopping that countdown" wait_for 5 has_window "$SETUP_TITLE"

# The focus mark's dots down the left side of a button: 9 while it has the focus, else none.
mark_dots() {
  convert "$1" -crop "1x17+$((SETUP_X + $2 + 9))+$((SETUP_Y + $3 + 6))" +repage -alpha off \
    -colorspace gray -threshold 25% -negate -format '%[fx:round(mean*w*h)]' info:
}
marks_are() {
  local down up
  down=$(mark_dots "$1" "${BUTTON_COUNTDOWN[@]}")
  up=$(mark_dots "$1" "${BUTTON_COUNTUP[@]}")
  DETAIL="focus-mark dots: countdown $down, count-up $up"
  [ "$down,$up" = "$2,$3" ]
}
SETUP=$(setup_window)
activate "$SETUP"
# The pointer rests on the window body: over a button, the hover look would hide the mark.
xdotool mousemove $((SETUP_X + 200)) $((SETUP_Y + 60))
check "no button shows a focus mark while the entry has the focus" \
  screen_shows 18-keys-entry 5 marks_are 0 0
xdotool key Tab
check "Tab gives the countdown button its focus mark" screen_shows 18-keys-tab 5 marks_are 9 0
xdotool key Tab
check "a second Tab moves the mark to the count-up button" \
  screen_shows 18-keys-tab-tab 5 marks_are 0 9
MARK=$(trace_mark)
xdotool key space
require "Space on the count-up button starts the count-up" wait_for 10 has_window "$COUNTUP_TITLE"
COUNTUP=$(visible_window "$COUNTUP_TITLE")
check "the count-up started with Space counts" wait_for 6 trace_has_lines "$MARK" Form1 digits 2
require "count-up started with Space has a stroke to press on" \
  wait_for 5 find_stroke "$COUNTUP" "$DIGIT_BLUE" 18-keys-countup-stroke
ask_stop && answer_box "$BOX" Return
check "setup window is back after stopping that count-up" wait_for 5 has_window "$SETUP_TITLE"
SETUP=$(setup_window)
activate "$SETUP"
xdotool mousemove $((SETUP_X + 200)) $((SETUP_Y + 60))
check "the count-up button has its mark again when the window is back" \
  screen_shows 18-keys-back 5 marks_are 0 9
xdotool key shift+Tab shift+Tab
check "Shift+Tab twice goes back to the entry" screen_shows 18-keys-shift-tab 5 marks_are 0 0

# ---------------------------------------------------------------------------------------------
# One copy at a time; a killed copy does not block the next start

echo "-- second start"
start_app
SECOND=$APP
check "second start shows the 错误提示 box" wait_for 15 has_window "$REFUSAL_TITLE"
BOX=$(visible_window "$REFUSAL_TITLE")
shot 12-second-start >/dev/null
window_pid() { xprop -id "$1" _NET_WM_PID 2>/dev/null | awk '{print $NF}'; }
check "the 错误提示 box belongs to the second copy" equals "$(window_pid "$BOX")" "$SECOND"
check "second start shows no setup window of its own" equals "$(windows_counted "$SETUP_TITLE")" 1
[ -n "$BOX" ] && answer_box "$BOX" Return
check "second copy ends once the box is closed" wait_for 10 ended "$SECOND"
first_copy_runs() { ! ended "$FIRST" && has_window "$SETUP_TITLE"; }
check "first copy goes on running" first_copy_runs
kill -KILL "$FIRST"
check "first copy ends on kill -9" wait_for 10 ended "$FIRST"
check "its windows are gone" wait_for 10 no_window "$SETUP_TITLE"

# The next copy finds a stored length and a stored colour of 255 (red).
write_settings "[配置]" "默认时间=2" "颜色=255"
MARK=$(trace_mark)
start_app
THIRD=$APP
check "start after kill -9 shows the setup window" wait_for 20 has_window "$SETUP_TITLE"
check "start after kill -9 shows no 错误提示 box" no_window "$REFUSAL_TITLE"
check "start after kill -9 leaves the new copy running" running "$THIRD"

# ---------------------------------------------------------------------------------------------
# A stored colour of 255 gives red digits; the stored length is the entry's start value

echo "-- stored colour and length"
SETUP=$(setup_window)
activate "$SETUP"
press_setup "${COUNTDOWN_AT[@]}"
require "countdown with the stored length starts" wait_for 10 has_window "$DIGITS_TITLE"
DIGITS=$(visible_window "$DIGITS_TITLE")
check "countdown starts at the stored 2 minutes" wait_for 5 texts_are "$MARK" 提示窗体 1 "02:00 "
colour_is() { equals "$(trace_of "$MARK" 提示窗体 digits | tail -n 1 | cut -f4)" "$1"; }
check "digits take the stored colour 255" colour_is 255
window_geometry "$DIGITS"
check "red digits show only red over the desktop" \
  screen_shows 13-red-digits 5 digits_clean "$DIGIT_RED" "${WW}x${WH}+${WX}+${WY}"
no_colour() {
  local n
  n=$(count_colour "$1" "$3" "$2")
  DETAIL="$n pixels of $2"
  [ "$n" = 0 ]
}
check "red digits show none of the design blue" \
  screen_shows 13-red-digits-no-blue 5 no_colour "$DIGIT_BLUE" "${WW}x${WH}+${WX}+${WY}"
require "red digits have a stroke to press on" \
  wait_for 5 find_stroke "$DIGITS" "$DIGIT_RED" 14-red-stroke
ask_stop && answer_box "$BOX" Return
check "setup window is back after stopping the red countdown" wait_for 5 has_window "$SETUP_TITLE"

# A stored colour equal to the see-through key would make the digits vanish: they take the nearest
# other colour, RGB(0, 0, 254), and can still be pressed.
echo "-- stored key colour"
write_settings "[配置]" "默认时间=2" "颜色=16711680"
MARK=$(trace_mark)
SETUP=$(setup_window)
activate "$SETUP"
press_setup "${COUNTDOWN_AT[@]}"
require "countdown with the key colour starts" wait_for 10 has_window "$DIGITS_TITLE"
DIGITS=$(visible_window "$DIGITS_TITLE")
check "digits asked for the key colour take RGB(0,0,254)" wait_for 5 colour_is 16646144
window_geometry "$DIGITS"
check "digits in the nearest colour show over the desktop" \
  screen_shows 13-key-digits 5 digits_clean '#0000FE' "${WW}x${WH}+${WX}+${WY}"
require "digits in the nearest colour have a stroke to press on" \
  wait_for 5 find_stroke "$DIGITS" '#0000FE' 14-key-stroke
ask_stop && answer_box "$BOX" Return
check "setup window is back after stopping that countdown" wait_for 5 has_window "$SETUP_TITLE"
check "SysSet.ini keeps the colour as stored" settings_have "颜色=16711680"
write_settings "[配置]" "默认时间=2" "颜色=255"

# ---------------------------------------------------------------------------------------------
# Time-up: a countdown of 0 minutes raises the reminder at the bottom right

echo "-- time-up"
SETUP=$(setup_window)
MARK=$(trace_mark)
activate "$SETUP"
enter_length 0
press_setup "${COUNTDOWN_AT[@]}"
check "0-minute countdown opens the digits window" wait_for 10 has_window "$DIGITS_TITLE"
require "reminder appears" wait_for 10 has_window "$POPUP_TITLE"
POPUP=$(visible_window "$POPUP_TITLE")
message_set() { trace_of "$MARK" Form2 message | cut -f2 | grep . >/dev/null; }
check "reminder shows its message" wait_for 10 message_set
ARRIVED=$(now_ms)
message_after_rise() {
  equals "$(trace_of "$MARK" Form2 message | head -n 2 | cut -f2 | tr '\n' '|')" \
    "|您的演讲时间已到,请注意控制演讲时间!|"
}
check "message is empty while the reminder rises, then set" message_after_rise
digits_hidden_at_zero() {
  local seq
  seq=$(trace_of "$MARK" 提示窗体 digits | cut -f2,3 | tr '\t\n' '/ ')
  equals "$seq" "00:00/1 00:00/0 "
}
check "0-minute countdown shows 00:00 and then hides its digits" digits_hidden_at_zero
window_geometry "$POPUP"
check "reminder's right edge is on the screen's right edge" equals $((WX + WW)) "$SCREEN_W"
check "reminder has risen 122 px above the bottom edge" equals "$WY" $((SCREEN_H - 122))
POPUP_X=$WX
POPUP_Y=$WY
cream_at_bottom_right() {
  local n
  n=$(count_colour "$1" "219x122+$((SCREEN_W - 219))+$((SCREEN_H - 122))" "$CREAM")
  DETAIL="$n cream pixels at the bottom right"
  [ "$n" -gt 5000 ]
}
check "signboard shows at the bottom right" screen_shows 15-reminder 5 cream_at_bottom_right
no_popup_key() {
  local n
  n=$(count_colour "$1" "${SCREEN_W}x${SCREEN_H}+0+0" "$POPUP_KEY")
  DETAIL="$n pixels of the reminder's key colour"
  [ "$n" = 0 ]
}
check "none of the reminder's key colour on screen" screen_shows 15-reminder-no-key 5 no_popup_key
check "no pure-blue pixel on screen at time-up" screen_shows 15-reminder-no-blue 5 no_key_blue
check "reminder's key-coloured parts show the desktop" \
  screen_shows 15-reminder-cut-away 5 popup_cut_away
check "digits stay hidden after time-up" \
  screen_shows 15-reminder-no-digits 5 shows_desktop "300x120+$((SCREEN_W - 300))+0"
# The message's colour changes, straight from the trace: black (0) for the first second after the
# message appears, then red (255) and black in turn, one change every half second.
blinks() {
  local changes
  changes=$(tail -n +"$((MARK + 1))" "$TRACE" |
    awk -F'\t' '$2 == "Form2" && $3 == "message" && $4 != "" {print $1, $6}' |
    awk 'NR == 1 || $2 != last {print; last = $2}')
  DETAIL="message colour changes (ms colour): $(tr '\n' ' ' <<<"$changes")"
  [ "$(wc -l <<<"$changes")" -ge 5 ] || return 1
  awk 'NR > 1 {
         if (!(($2 == 0 && c == 255) || ($2 == 255 && c == 0))) bad = 1
         if (NR == 2 && ($1 - t < 750 || $1 - t > 1250)) bad = 1
         if (NR > 2 && ($1 - t < 250 || $1 - t > 750)) bad = 1
       }
       {t = $1; c = $2}
       END {exit bad}' <<<"$changes"
}
check "message blinks black and red" wait_for 5 blinks
# The program's own record, not a screenshot: on a loaded machine this script's steps since the
# message may already have taken most of the reminder's eight seconds.
shown_for_five_seconds() {
  local span
  span=$(tail -n +"$((MARK + 1))" "$TRACE" |
    awk -F'\t' '$2 == "Form2" && $3 == "message" && $4 != "" && $5 == 1 {
                   if (first == "") first = $1; last = $1 }
                 END {printf "%d", last - first}')
  DETAIL="the message was drawn over ${span} ms"
  [ "${span:-0}" -ge 5000 ]
}
check "reminder still shows 5 s after its message" wait_for 10 shown_for_five_seconds
if [ $(($(now_ms) - ARRIVED)) -lt 7000 ]; then
  check "the reminder is on screen after 5 s" screen_shows 16-reminder-5s 3 cream_at_bottom_right
fi
check "reminder is gone within 15 s of its message" \
  wait_ms $((15000 - ($(now_ms) - ARRIVED))) no_window "$POPUP_TITLE"
echo "reminder gone $(($(now_ms) - ARRIVED)) ms after its message"
check "bottom right shows the desktop again" \
  screen_shows 17-reminder-gone 5 shows_desktop "219x122+$((SCREEN_W - 219))+$((SCREEN_H - 122))"
check "SysSet.ini holds 默认时间=0" settings_have "默认时间=0"
check "SysSet.ini keeps 颜色=255" settings_have "颜色=255"

stop_pid "$THIRD"
check "program ends when asked to" ended "$THIRD"

# ---------------------------------------------------------------------------------------------
# The command line and the speaker's options

echo "-- command line"
bad_argument_refused() {
  local said status
  said=$("$APPDIR/speaker-timer" abc 2>&1 >/dev/null)
  status=$?
  DETAIL="status $status, said: $said"
  [ "$status" = 2 ] && [ "$(wc -l <<<"$said")" = 1 ] && grep -F '"abc"' <<<"$said" >/dev/null
}
check "a bad argument exits 2 with one line naming it" bad_argument_refused
help_printed() { "$APPDIR/speaker-timer" --help | grep -F -- '--count-up' >/dev/null; }
check "--help prints the usage and exits 0" help_printed

# A fresh copy with the given settings and arguments; waits for the digits. Sets DIGITS.
start_with() {
  local settings=$1
  shift
  # shellcheck disable=SC2086
  write_settings "[配置]" $settings
  MARK=$(trace_mark)
  start_app "$@"
  require "speaker-timer $* shows the digits at once" wait_for 15 has_window "$DIGITS_TITLE"
  DIGITS=$(visible_window "$DIGITS_TITLE")
}
# Ends the copy started last and waits until its windows are gone.
end_copy() {
  stop_pid "$APP"
  wait_for 10 no_window "$DIGITS_TITLE"
}
last_colour_is() { equals "$(trace_of "$MARK" 提示窗体 digits | tail -n 1 | cut -f4)" "$1"; }

start_with "" 1
check "speaker-timer 1 counts down from 01:00 with the setup window hidden" \
  wait_for 5 texts_are "$MARK" 提示窗体 2 "01:00 00:59 "
check "no setup window after speaker-timer 1" no_window "$SETUP_TITLE"
check "speaker-timer 1 stores the length as typed" settings_have "默认时间=1"
window_geometry "$DIGITS"
PLAIN_HEIGHT=$WH
end_copy

echo "-- options"
start_with "字号=84" 1
window_geometry "$DIGITS"
about_twice() {
  DETAIL="digits window $WH px tall, $PLAIN_HEIGHT px at the usual size"
  [ $((WH * 10)) -ge $((PLAIN_HEIGHT * 18)) ] && [ $((WH * 10)) -le $((PLAIN_HEIGHT * 22)) ]
}
check "字号=84 gives digits about twice as tall" about_twice
check "bigger digits keep the top right place" at_top_right "$DIGITS"
end_copy

start_with "预警分钟=1" 1
check "预警分钟=1 with a 1-minute countdown shows orange digits at once" \
  wait_for 5 last_colour_is 42495
window_geometry "$DIGITS"
check "orange digits show over the desktop" \
  screen_shows 20-orange-digits 5 digits_clean '#FFA500' "${WW}x${WH}+${WX}+${WY}"
end_copy

start_with "超时计时=1" 0
check "超时计时=1: the reminder rises at 00:00" wait_for 10 has_window "$POPUP_TITLE"
counts_overtime() {
  local seq
  seq=$(trace_of "$MARK" 提示窗体 digits | cut -f2,3,4 | head -n 3 | tr '\t\n' '/ ')
  DETAIL="digits: $seq"
  [ "$seq" = "00:00/1/12582912 -00:01/1/255 -00:02/1/255 " ]
}
check "the digits stay and count -00:01, -00:02 in red" wait_for 6 counts_overtime
window_geometry "$DIGITS"
check "overtime digits show red over the desktop" \
  screen_shows 21-overtime 5 digits_clean "$DIGIT_RED" "${WW}x${WH}+${WX}+${WY}"
check "overtime digits keep their right edge at the top right" at_top_right "$DIGITS"
end_copy

start_with "描边=1" 1
window_geometry "$DIGITS"
outlined() {
  local ring
  ring=$(count_colour "$1" "$2" '#FFFFFF')
  DETAIL="$ring white pixels around the digits"
  [ "$ring" -gt 300 ] && digits_drawn "$1" "$2"
}
digits_drawn() {
  local drawn
  drawn=$(count_colour "$1" "$2" "$DIGIT_BLUE")
  DETAIL="$DETAIL, $drawn pixels of the digits' blue"
  [ "$drawn" -gt 300 ]
}
check "描边=1 draws a white ring around the dark digits" \
  screen_shows 22-outline 5 outlined "${WW}x${WH}+${WX}+${WY}"

end_copy

echo "-- big digits"
read_work_area
in_work_area() {
  window_geometry "$1" || { DETAIL="window $1 has gone"; return 1; }
  fits_work_area
}
# The marks a text makes: a digit or a minus sign one, a colon two.
marks_of() {
  local digits colons minus
  digits=$(tr -cd '0-9' <<<"$1")
  colons=$(tr -cd ':' <<<"$1")
  minus=$(tr -cd '-' <<<"$1")
  echo $((${#digits} + 2 * ${#colons} + ${#minus}))
}
# The digits on screen are whole: as many marks as the text shown makes, in the digits' colour
# only, over the desktop.
digits_whole() {
  local file=$1 colour=$2 geometry=$3 text marks
  text=$(trace_of "$MARK" "$4" digits | tail -n 1 | cut -f2)
  marks=$(count_marks "$file" "$geometry" "$colour")
  digits_clean "$file" "$colour" "$geometry" || return 1
  DETAIL="$DETAIL; $marks marks for the text '$text'"
  [ -n "$text" ] && [ "$marks" = "$(marks_of "$text")" ]
}
# The share of a window's pixels the digits cover, in thousandths: bold digits cover about half
# again as much as regular ones, at every size.
ink_of() { echo $(($(count_colour "$1" "$2" "$3") * 1000 / ($4 * $5))); }

start_with "" 90
check "speaker-timer 90 counts down from 01:30:00" \
  wait_for 5 texts_are "$MARK" 提示窗体 1 "01:30:00 "
window_geometry "$DIGITS"
SHOT=$(shot 22a-digits-90)
INK_42=$(ink_of "$SHOT" "${WW}x${WH}+${WX}+${WY}" "$DIGIT_BLUE" "$WW" "$WH")
end_copy

start_with "字号=400" 90
check "字号=400 with speaker-timer 90: the digits window lies wholly in the work area" \
  in_work_area "$DIGITS"
check "the 01:30:00 too wide for the screen takes the largest size that fits" nearly_work_area_wide
check "字号=400: the digits are whole on the screen (01:29:5x, not :29:57)" \
  screen_shows 22b-big-digits 5 digits_whole "$DIGIT_BLUE" "${WW}x${WH}+${WX}+${WY}" 提示窗体
bold_as_at_42() {
  local ink
  ink=$(ink_of "$SHOT" "${WW}x${WH}+${WX}+${WY}" "$DIGIT_BLUE" "$WW" "$WH")
  DETAIL="the digits cover $ink‰ of their window, $INK_42‰ at 42 pt"
  [ $((ink * 100)) -ge $((INK_42 * 85)) ]
}
check "the big digits are as bold as at 42 pt" bold_as_at_42
check "the stored 字号 stays 400" settings_have "字号=400"
end_copy

start_with "字号=300" 61
check "字号=300 with speaker-timer 61: the digits window lies wholly in the work area" \
  in_work_area "$DIGITS"
check "字号=300: the digits 01:00:5x are whole on the screen" \
  screen_shows 22c-digits-61 5 digits_whole "$DIGIT_BLUE" "${WW}x${WH}+${WX}+${WY}" 提示窗体
end_copy

start_with "字号=400 超时计时=1" 0
overtime_shown() { trace_texts "$MARK" 提示窗体 digits | grep -q '^-00:0'; }
check "字号=400 with overtime counts -00:0x" wait_for 6 overtime_shown
check "the overtime digits window lies wholly in the work area" in_work_area "$DIGITS"
check "the overtime digits keep their minus sign on the screen" \
  screen_shows 22d-big-overtime 5 digits_whole "$DIGIT_RED" "${WW}x${WH}+${WX}+${WY}" 提示窗体
end_copy

write_settings "[配置]" "字号=400"
MARK=$(trace_mark)
start_app --count-up
require "字号=400 with --count-up shows the digits" wait_for 15 has_window "$COUNTUP_TITLE"
BIG_COUNTUP=$(visible_window "$COUNTUP_TITLE")
check "the big count-up window lies wholly in the work area" in_work_area "$BIG_COUNTUP"
check "the big count-up digits are whole on the screen" \
  screen_shows 22e-big-countup 5 digits_whole "$DIGIT_BLUE" "${WW}x${WH}+${WX}+${WY}" Form1
stop_pid "$APP"
wait_for 10 no_window "$COUNTUP_TITLE"

# ---------------------------------------------------------------------------------------------
# The tray menu, chosen with the pointer and the keyboard as a person does

echo "-- the tray menu"
# "mm:ss" as seconds.
seconds_of() { echo $((10#${1%%:*} * 60 + 10#${1##*:})); }
last_digits() { trace_texts "$MARK" 提示窗体 digits | tail -n 1; }
# No digits changed after MARK for the given seconds.
digits_still() {
  local mark
  mark=$(trace_mark)
  sleep "$1"
  DETAIL="digits went on: $(trace_texts "$mark" 提示窗体 digits | tr '\n' ' ')"
  [ "$(trace_of "$mark" 提示窗体 digits | wc -l)" = 0 ]
}
# The digits' last visibility in the trace after MARK.
digits_visible_is() {
  equals "$(trace_of "$MARK" 提示窗体 digits | tail -n 1 | cut -f3)" "$1"
}

start_with "" 2
require "this copy's tray icon is in the tray" find_tray_icon
require "a right-click on the tray icon opens its menu" open_tray_menu
window_geometry "$MENU"
menu_drawn() { [ "$(count_changed "$1" "${WW}x${WH}+${WX}+${WY}")" -gt 2000 ]; }
check "the tray menu is drawn" screen_shows 23-tray-menu 5 menu_drawn
xdotool key Escape
check "Escape closes the tray menu" wait_for 5 menu_closed

# The items, top down: 计时停止, 计时暂停, 隐藏, -, 设置计时数字颜色(&S), 选项(&O)..., 退出(&X).
check "计时暂停 chosen from the tray menu" choose_in_tray_menu Down Down Return
sleep 1.2
check "计时暂停 from the tray menu stops the digits" digits_still 2.5
MARK=$(trace_mark)
check "继续计时 chosen from the tray menu" choose_in_tray_menu Down Down Return
check "继续计时 from the tray menu goes on counting" \
  wait_for 3 trace_has_lines "$MARK" 提示窗体 digits 1

MARK=$(trace_mark)
check "隐藏 chosen from the tray menu" choose_in_tray_menu Down Down Down Return
check "隐藏 from the tray menu hides the digits" wait_for 3 digits_visible_is 0
check "显示 chosen from the tray menu" choose_in_tray_menu Down Down Down Return
check "显示 from the tray menu shows them again" wait_for 3 digits_visible_is 1

OPTIONS_TITLE='^选项$'
check "选项(&O)... chosen from the tray menu with its key" choose_in_tray_menu o
check "选项... opens the options dialog" wait_for 10 has_window "$OPTIONS_TITLE"
DIALOG=$(visible_window "$OPTIONS_TITLE")
window_geometry "$DIALOG"
shot 24-options >/dev/null
# The overtime check box, at its place in the dialog, and the 确定 button, at its place above the
# dialog's bottom edge (where it stays whatever rows the dialog gains).
xdotool mousemove $((WX + 24)) $((WY + 27)) click 1
sleep 0.5
xdotool mousemove $((WX + 212)) $((WY + WH - 29)) click 1
check "确定 closes the options dialog" wait_for 10 no_window "$OPTIONS_TITLE"
check "the dialog stores the change (超时计时=1)" settings_have "超时计时=1"

check "退出(&X) chosen from the tray menu" choose_in_tray_menu x
check "退出 ends the program" wait_for 10 ended "$APP"

# ---------------------------------------------------------------------------------------------
# The speaker's options: global shortcuts while a timer runs, a chime at time-up

echo "-- global shortcuts"
write_settings "[配置]" "默认时间=2" "颜色=255" "快捷键=1" "提示音=1"
MARK=$(trace_mark)
start_app
FOURTH=$APP
require "start with the shortcuts and the chime shows the setup window" \
  wait_for 20 has_window "$SETUP_TITLE"
SETUP=$(setup_window)
activate "$SETUP"
press_setup "${COUNTDOWN_AT[@]}"
require "countdown with the shortcuts starts" wait_for 10 has_window "$DIGITS_TITLE"
check "countdown reaches its second second" wait_for 6 trace_has_lines "$MARK" 提示窗体 digits 2
check "no shortcut is reported taken" no_window "$QUESTION_TITLE"

xdotool key ctrl+alt+p
# A tick that crossed the press has arrived by now; after it, nothing may change.
sleep 1.2
FROZEN=$(last_digits)
check "Ctrl+Alt+P pauses: the digits stop changing" digits_still 2.5
shot 18-paused-by-keys >/dev/null
MARK=$(trace_mark)
xdotool key ctrl+alt+p
check "Ctrl+Alt+P again: the count goes on" wait_for 3 trace_has_lines "$MARK" 提示窗体 digits 1
goes_on_from_frozen() {
  equals "$(seconds_of "$(trace_texts "$MARK" 提示窗体 digits | head -n 1)")" \
    $(($(seconds_of "$FROZEN") - 1))
}
check "it goes on from the second it stopped at ($FROZEN)" goes_on_from_frozen

MARK=$(trace_mark)
xdotool key ctrl+alt+h
check "Ctrl+Alt+H hides the digits" wait_for 3 digits_visible_is 0
xdotool key ctrl+alt+h
check "Ctrl+Alt+H again shows them" wait_for 3 digits_visible_is 1

# A minute more and a minute less: the next digits are a minute away from the last ones before
# the press, less the second or two that went by.
minute_moved() {
  local off
  off=$(($(seconds_of "$(last_digits)") - $(seconds_of "$BEFORE") - $1))
  DETAIL="$(last_digits) after $BEFORE"
  [ "$off" -ge -3 ] && [ "$off" -le 0 ]
}
sleep 1.1
BEFORE=$(last_digits)
xdotool key ctrl+alt+Up
check "Ctrl+Alt+Up adds a minute" wait_for 3 minute_moved 60
sleep 1.1
BEFORE=$(last_digits)
xdotool key ctrl+alt+Down
check "Ctrl+Alt+Down takes a minute away" wait_for 3 minute_moved -60

xdotool key ctrl+alt+s
check "Ctrl+Alt+S asks the stop question" wait_for 10 has_window "$QUESTION_TITLE"
BOX=$(visible_window "$QUESTION_TITLE")
check "Yes closes the question" answer_box "$BOX" Return
check "setup window is back after stopping with the keys" wait_for 5 has_window "$SETUP_TITLE"
check "digits window is gone after stopping with the keys" wait_for 5 no_window "$DIGITS_TITLE"

echo "-- time-up with the chime on"
# No sound device here: the chime stays silent, and the reminder rises as it always does.
SETUP=$(setup_window)
MARK=$(trace_mark)
activate "$SETUP"
enter_length 0
press_setup "${COUNTDOWN_AT[@]}"
check "reminder appears with the chime on" wait_for 10 has_window "$POPUP_TITLE"
check "reminder shows its message" wait_for 10 message_set
# From 00:00 to the message on the risen reminder: the slide-in (about a second), no more.
message_on_time() {
  local zero shown
  zero=$(trace_of "$MARK" 提示窗体 digits | awk -F'\t' '$2 == "00:00" {printf "%d", $1; exit}')
  shown=$(trace_of "$MARK" Form2 message | awk -F'\t' '$2 != "" {printf "%d", $1; exit}')
  DETAIL="00:00 at $zero ms, message at $shown ms"
  [ -n "$zero" ] && [ -n "$shown" ] && [ $((shown - zero)) -le 2000 ]
}
check "the message is up within 2 s of 00:00" message_on_time
check "the program runs on after the chime" running "$FOURTH"
# The sound library loads at the chime: silence here comes for want of an output, not of it.
sound_library_loaded() {
  ! grep -F "No sound: the sound library" "$APPDIR/program.log" >/dev/null &&
    ! grep -F "is not the program's sound library" "$APPDIR/program.log" >/dev/null
}
check "the chime finds its sound library" sound_library_loaded
stop_pid "$FOURTH"


# The same windows at a desktop scale of 2.
# shellcheck source=tests/e2e/scale2.sh
source "$ROOT/tests/e2e/scale2.sh"
echo "total $(($(now_ms) - RUN_START)) ms"
finish
