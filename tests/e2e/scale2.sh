# shellcheck shell=bash
# Sourced by run_e2e.sh at its end, on its desktop, with its checks and helpers, after the copies
# it ran have ended: the program at a desktop scale of 2 (QT_SCALE_FACTOR=2). The program then
# sees a screen of half the size in pixels; each of its pixels is 2 x 2 screen pixels. Its windows
# must be twice the size, land where scale 1 puts them on that screen, show see-through exactly
# what scale 1 shows see-through (twice the size), and show none of their key colours.

# Most functions here are called through check and wait_for, which shellcheck does not follow;
# the variables set here are read by run_e2e.sh's helpers.
# shellcheck disable=SC2317,SC2034

echo "-- desktop scale 2"
S=2
# The screen in the program's pixels.
SCALED_W=$((SCREEN_W / S))
SCALED_H=$((SCREEN_H / S))
# The setup window's place at scale 1, where 01-setup.png shows it.
ONE_X=$SETUP_X
ONE_Y=$SETUP_Y

write_settings "[配置]" "默认时间=2"
APP_ENV=("QT_SCALE_FACTOR=$S")
start_app
SCALED=$APP
require "setup window appears at scale 2" wait_for 20 has_window "$SETUP_TITLE"
SETUP=$(setup_window)
window_geometry "$SETUP"
SETUP_X=$WX
SETUP_Y=$WY
check "setup window at scale 2 is 806x504" equals "${WW}x${WH}" "$((S * 403))x$((S * 252))"
check "setup window at scale 2 is centred on the screen" equals "$WX,$WY" \
  "$((S * ((SCALED_W - 403) / 2))),$((S * ((SCALED_H - 252) / 2)))"

# The balloon reaches into the setup window's lower left corner at this scale; it goes by itself.
# (Left of the window and above the tray's panel at the bottom.)
# It comes a moment after the window: first wait for it, then for its end.
balloon_gone() { shows_desktop "$1" "${SETUP_X}x$((S * 160 - 40))+0+$((SCREEN_H - S * 160))"; }
balloon_up() { ! balloon_gone "$1"; }
check "the greeting balloon shows" screen_shows 23-scale2-balloon 10 balloon_up
check "the greeting balloon has gone" screen_shows 23-scale2-balloon-gone 15 balloon_gone

setup_drawn_twice() {
  [ "$(count_changed "$1" "$((S * 400))x$((S * 250))+$SETUP_X+$SETUP_Y")" -gt $((S * S * 80000)) ]
}
check "setup window at scale 2 is drawn" screen_shows 23-scale2-setup 10 setup_drawn_twice

# White where a screenshot differs from the desktop inside WxH+X+Y: the window's visible pixels.
visible_pixels() {
  convert "$1" "$DESK" -crop "$2" +repage -alpha off -compose difference -composite \
    -fill white +opaque black "$3"
}
# The visible pixels at scale 2 are those at scale 1, each as a 2 x 2 block: the rounded corners,
# the strips at the right and bottom edges, and nothing else, are see-through.
sees_through_as_at_scale_1() {
  local n
  visible_pixels "$ART/01-setup.png" "403x252+$ONE_X+$ONE_Y" "$ART/23-scale1-visible.png"
  convert "$ART/23-scale1-visible.png" -sample "$((S * 100))%" "$ART/23-scale1-visible-x2.png"
  visible_pixels "$1" "$((S * 403))x$((S * 252))+$SETUP_X+$SETUP_Y" "$ART/23-scale2-visible.png"
  n=$(compare -metric AE "$ART/23-scale1-visible-x2.png" "$ART/23-scale2-visible.png" null: 2>&1)
  DETAIL="$n pixels differ (see 23-scale*-visible*.png)"
  [ "$n" = 0 ]
}
check "setup window at scale 2 is see-through where scale 1 is, twice the size" \
  screen_shows 23-scale2-see-through 5 sees_through_as_at_scale_1
check "strip at the right edge at scale 2 shows the desktop" screen_shows 23-scale2-right-strip 5 \
  shows_desktop "$((S * 2))x$((S * 252))+$((SETUP_X + S * 401))+$SETUP_Y"
check "strip along the bottom edge at scale 2 shows the desktop" \
  screen_shows 23-scale2-bottom-strip 5 \
  shows_desktop "$((S * 403))x$((S * 2))+$SETUP_X+$((SETUP_Y + S * 250))"
corners_show_desktop_twice() {
  local dx dy
  for dx in 0 397; do
    for dy in 0 247; do
      shows_desktop "$1" "$((S * 3))x$((S * 3))+$((SETUP_X + S * dx))+$((SETUP_Y + S * dy))" ||
        return 1
    done
  done
}
check "rounded corners at scale 2 show the desktop" \
  screen_shows 23-scale2-corners 5 corners_show_desktop_twice
check "no pure-blue pixel on screen at scale 2" screen_shows 23-scale2-no-blue 5 no_key_blue
check "mouse over the right strip at scale 2 is on the desktop below" \
  equals "$(window_at $((SETUP_X + S * 401 + 1)) $((SETUP_Y + S * 120)))" "$DESK_TOP"
check "mouse over the window body at scale 2 is on the setup window" \
  equals "$(window_at $((SETUP_X + S * 200)) $((SETUP_Y + S * 60)))" "$(top_level_of "$SETUP")"
# Dark caption pixels on the button at X Y (scale-1 pixels of the window), as caption_shown.
caption_shown_twice() {
  local n area
  area="$((S * 61))x$((S * 17))+$((SETUP_X + S * ($2 + 16)))+$((SETUP_Y + S * ($3 + 6)))"
  n=$(convert "$1" -crop "$area" +repage -alpha off -colorspace gray -threshold 25% -negate \
    -format '%[fx:round(mean*w*h)]' info:)
  DETAIL="$n caption pixels"
  [ "$n" -gt $((S * S * 40)) ]
}
check "count-up button at scale 2 shows its caption" \
  screen_shows 23-scale2-captions 5 caption_shown_twice "${BUTTON_COUNTUP[@]}"
check "countdown button at scale 2 shows its caption" \
  screen_shows 23-scale2-captions 5 caption_shown_twice "${BUTTON_COUNTDOWN[@]}"

echo "-- countdown at scale 2"
MARK=$(trace_mark)
activate "$SETUP"
press_setup $((S * COUNTDOWN_AT[0])) $((S * COUNTDOWN_AT[1]))
require "countdown digits window appears at scale 2" wait_for 10 has_window "$DIGITS_TITLE"
DIGITS=$(visible_window "$DIGITS_TITLE")
check "countdown at scale 2 starts at the stored 2 minutes" \
  wait_for 5 texts_are "$MARK" 提示窗体 1 "02:00 "
# The digits window's size at scale 1 (the same 02:00).
IFS='x+' read -r ONE_DIGITS_W ONE_DIGITS_H _ <<<"$DIGITS_GEOM"
digits_placed_twice() {
  window_geometry "$DIGITS" || { DETAIL="window $DIGITS has gone"; return 1; }
  [ "$WY" = $((S * 20)) ] && [ $((SCREEN_W - WX - WW)) = $((S * 33)) ] &&
    [ "${WW}x${WH}" = "$((S * ONE_DIGITS_W))x$((S * ONE_DIGITS_H))" ] && return 0
  DETAIL="at ${WW}x${WH}+${WX}+${WY}; at scale 1 $DIGITS_GEOM"
  return 1
}
check "digits window at scale 2 is twice its size, 40 px from the top, 66 px from the right edge" \
  digits_placed_twice
window_geometry "$DIGITS"
check "digits at scale 2 show only the digit colour over the desktop" \
  screen_shows 24-scale2-countdown 5 digits_clean "$DIGIT_BLUE" "${WW}x${WH}+${WX}+${WY}"
check "no pure-blue pixel on screen while counting at scale 2" \
  screen_shows 24-scale2-countdown-no-blue 5 no_key_blue
require "digits at scale 2 have a stroke to press on" \
  wait_for 5 find_stroke "$DIGITS" "$DIGIT_BLUE" 24-scale2-stroke
check "right press on the digits at scale 2 asks the stop question" ask_stop
check "Yes closes the question" answer_box "$BOX" Return
check "setup window is back at scale 2" wait_for 5 has_window "$SETUP_TITLE"

echo "-- time-up at scale 2"
SETUP=$(setup_window)
ENTRY_AT=($((S * ENTRY_AT[0])) $((S * ENTRY_AT[1])))
ENTRY_BOX=($((S * ENTRY_BOX[0])) $((S * ENTRY_BOX[1])) $((S * ENTRY_BOX[2])) $((S * ENTRY_BOX[3])))
activate "$SETUP"
enter_length 0
press_setup $((S * COUNTDOWN_AT[0])) $((S * COUNTDOWN_AT[1]))
require "reminder appears at scale 2" wait_for 10 has_window "$POPUP_TITLE"
POPUP=$(visible_window "$POPUP_TITLE")
popup_risen() {
  window_geometry "$POPUP" && [ "$WY" = $((SCREEN_H - S * 122)) ] && return 0
  DETAIL="at ${WW}x${WH}+${WX}+${WY}"
  return 1
}
check "reminder at scale 2 has risen 244 px above the bottom edge" wait_for 10 popup_risen
window_geometry "$POPUP"
check "reminder at scale 2 is twice 219x101, its right edge on the screen's right edge" \
  equals "${WW}x${WH}+$((WX + WW))" "$((S * 219))x$((S * 101))+$SCREEN_W"
POPUP_X=$WX
POPUP_Y=$WY
cream_shown_twice() {
  local n
  n=$(count_colour "$1" \
    "$((S * 219))x$((S * 122))+$((SCREEN_W - S * 219))+$((SCREEN_H - S * 122))" "$CREAM")
  DETAIL="$n cream pixels at the bottom right"
  [ "$n" -gt $((S * S * 5000)) ]
}
check "signboard at scale 2 shows at the bottom right" \
  screen_shows 25-scale2-reminder 5 cream_shown_twice
check "none of the reminder's key colour on screen at scale 2" \
  screen_shows 25-scale2-reminder-no-key 5 no_popup_key
popup_cut_away_twice() {
  # Top row, left column, the strip right of the picture and the rows below it, twice the size.
  shows_desktop "$1" "$((S * 219))x$S+$POPUP_X+$POPUP_Y" &&
    shows_desktop "$1" "${S}x$((S * 101))+$POPUP_X+$POPUP_Y" &&
    shows_desktop "$1" "$((S * 12))x$((S * 101))+$((POPUP_X + S * 207))+$POPUP_Y" &&
    shows_desktop "$1" "$((S * 219))x$((S * 16))+$POPUP_X+$((POPUP_Y + S * 85))"
}
check "reminder's key-coloured parts at scale 2 show the desktop" \
  screen_shows 25-scale2-reminder-cut-away 5 popup_cut_away_twice

stop_pid "$SCALED"
check "program at scale 2 ends when asked to" ended "$SCALED"
APP_ENV=()
