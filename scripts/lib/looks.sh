# shellcheck shell=bash
# Where the program's windows are and what they look like in a screenshot, checked alike on every
# desktop: the setup window centred and drawn with see-through edges, the reminder's signboard
# without a surround, the digits blended into what lies below. Sourced after pixels.sh and
# checks.sh; it defines functions and the program's titles and colours they look for. A predicate
# takes a screenshot (its path) first; the windows' places are found by the check_... and
# ..._place functions here: SETUP_X and SETUP_Y,
# POPUP_X and POPUP_Y, DIGITS_GEOM (and DIGITS_X, DIGITS_Y, DIGITS_W, DIGITS_H).
#
# What is set here is read by the scripts (check prints DETAIL).
# shellcheck disable=SC2034

# The program's windows as a search finds them (xdotool's patterns) and the colours it draws.
SETUP_TITLE='^MaredoCorvaskBY:Lindqvar$'
DIGITS_TITLE='^提示窗体$' # the countdown window
COUNTUP_TITLE='^Form1$'  # the count-up window
POPUP_TITLE='^Form2$'    # the reminder
QUESTION_TITLE='^提示$'
REFUSAL_TITLE='^错误提示$'
ENTRY_AT=(162 132) # the setup window's entry and countdown button, relative to the window
COUNTDOWN_AT=(286 186)
DIGIT_BLUE='#0000C0' # the digits' own colour
CREAM='#FFFFDD'      # the reminder's signboard

# check_setup_place: the setup window SETUP is 403x252 and centred on the screen (two checks);
# sets SETUP_X and SETUP_Y.
check_setup_place() {
  window_geometry "$SETUP"
  SETUP_X=$WX
  SETUP_Y=$WY
  check "setup window is 403x252" equals "${WW}x${WH}" 403x252
  check "setup window is centred on the screen" equals "$WX,$WY" \
    "$(((SCREEN_W - 403) / 2)),$(((SCREEN_H - 252) / 2))"
}

setup_drawn() { [ "$(count_changed "$1" "400x250+$SETUP_X+$SETUP_Y")" -gt 80000 ]; }

# The setup window's rounded corners show what lies below.
setup_corners_see_through() {
  local dx dy
  for dx in 0 397; do
    for dy in 0 247; do
      shows_desktop "$1" "3x3+$((SETUP_X + dx))+$((SETUP_Y + dy))" || return 1
    done
  done
}
# Its see-through strips (right and bottom) and corners show what lies below.
setup_edges_see_through() {
  shows_desktop "$1" "2x252+$((SETUP_X + 401))+$SETUP_Y" &&
    shows_desktop "$1" "403x2+$SETUP_X+$((SETUP_Y + 250))" || return 1
  setup_corners_see_through "$1"
}

# check_reminder_rises: the reminder (POPUP_TITLE) rises to 122 px above the bottom edge (one
# check); sets POPUP, POPUP_X and POPUP_Y.
popup_arrived() { window_geometry "$POPUP" && [ "$WY" = $((SCREEN_H - 122)) ]; }
check_reminder_rises() {
  POPUP=$(visible_window "$POPUP_TITLE")
  check "reminder rises to 122 px above the bottom edge" wait_for 10 popup_arrived
  POPUP_X=$WX
  POPUP_Y=$WY
}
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

# digits_place: DIGITS is the digits window (DIGITS_TITLE), DIGITS_GEOM its place, also as
# DIGITS_X, DIGITS_Y, DIGITS_W, DIGITS_H (and in WX, WY, WW, WH).
digits_place() {
  DIGITS=$(visible_window "$DIGITS_TITLE")
  window_geometry "$DIGITS"
  DIGITS_GEOM="${WW}x${WH}+${WX}+${WY}"
  DIGITS_X=$WX
  DIGITS_Y=$WY
  DIGITS_W=$WW
  DIGITS_H=$WH
}

# The digits (blue, 0 0 192) are drawn and nothing else: every pixel that differs from what lies
# below is a blend of the two (no black box).
digits_blended() {
  local drawn unblended
  drawn=$(count_changed "$1" "$DIGITS_GEOM")
  unblended=$(count_unblended "$1" "$DIGITS_GEOM" 0 0 192)
  DETAIL="$drawn pixels drawn, $unblended of them no blend of the digit colour and what lies below"
  [ "$drawn" -gt 300 ] && [ "$unblended" = 0 ]
}

# check_digits_looks LOOKS PAUSE NAME WHAT: LOOKS screenshots (NAME-1, NAME-2, ...) PAUSE seconds
# apart, each checked to show the digits blended into what lies below ("look N: WHAT") and, after
# the first, to have wiped what the one before showed and the digits no longer cover. The ink of
# look N stays in $WORK/ink-N.png.
check_digits_looks() {
  local looks=$1 pause=$2 name=$3 what=$4 i wiped
  for ((i = 1; i <= looks; i++)); do
    check "look $i: $what" screen_shows "$name-$i" 5 digits_blended
    ink_mask "$SHOT" "$DIGITS_GEOM" "$WORK/ink-$i.png"
    if [ "$i" -gt 1 ]; then
      wiped=$(count_gone "$WORK/ink-$((i - 1)).png" "$WORK/ink-$i.png")
      DETAIL="$wiped pixels of the last look show what lies below again"
      check "look $i: the old digits are wiped (no smear)" test "$wiped" -gt 20
    fi
    sleep "$pause"
  done
}

# find_digits_stroke: a pixel of the digits' strokes in the last screenshot (SHOT) to press on;
# sets DX and DY.
find_digits_stroke() {
  local p
  p=$(stroke_pixel "$SHOT" "$DIGIT_BLUE" "$DIGITS_X" "$DIGITS_Y" "$DIGITS_W" "$DIGITS_H")
  [ -n "$p" ] || { DETAIL="no stroke pixel of $DIGIT_BLUE"; return 1; }
  read -r DX DY <<<"$p"
}
