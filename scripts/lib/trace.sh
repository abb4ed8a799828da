# shellcheck shell=bash
# Reading the program's trace (the file SPEAKER_TIMER_TRACE names; src/forms/Trace.h gives its
# lines) in the end-to-end scripts, for both builds: what the countdown's digits showed and what
# the tray icon's tooltip said. TRACE names the file. A MARK is a line count from trace_mark: only
# the lines after it are read. Source it; it only defines functions.

TRACE_COUNTDOWN='提示窗体'

trace_mark() { if [ -f "$TRACE" ]; then wc -l <"$TRACE"; else echo 0; fi; }
# window_digits_after CAPTION MARK: the texts the digits of the window CAPTION showed after line
# MARK, in order; digits_after MARK: the countdown's.
window_digits_after() {
  tail -n +"$(($2 + 1))" "$TRACE" 2>/dev/null |
    awk -F'\t' -v c="$1" '$2 == c && $3 == "digits" {print $4}'
}
digits_after() { window_digits_after "$TRACE_COUNTDOWN" "$1"; }
# window_shows_text CAPTION MARK REGEX: the window's digits showed a text that REGEX (extended)
# matches whole; shows_text MARK REGEX: the countdown's did.
window_shows_text() { window_digits_after "$1" "$2" | grep -x -E -- "$3" >/dev/null; }
shows_text() { window_shows_text "$TRACE_COUNTDOWN" "$1" "$2"; }
# shows_then MARK FIRST NEXT: the digits showed FIRST, and NEXT right after it.
shows_then() {
  DETAIL="shown: $(digits_after "$1" | head -n 6 | tr '\n' ' ')"
  [ "$(digits_after "$1" | grep -x -A1 -- "$2" | sed -n 2p)" = "$3" ]
}
# The tooltips set after line MARK.
tips_after() {
  tail -n +"$(($1 + 1))" "$TRACE" 2>/dev/null | awk -F'\t' '$2 == "tray" && $3 == "tooltip" {print $4}'
}
# tip_starts MARK TEXT: a tooltip after line MARK starts with (or holds) TEXT.
tip_starts() {
  DETAIL="tooltips: $(tips_after "$1" | sort -u | tr '\n' ' ')"
  tips_after "$1" | grep -F -- "$2" >/dev/null
}
# last_tip_starts TEXT: the tooltip set last, which the icon says now, starts with TEXT.
last_tip_starts() {
  local tip
  tip=$(tips_after 0 | tail -n 1)
  DETAIL="the last tooltip: $tip"
  [[ $tip == "$1"* ]]
}
# jumped MARK DELTA: from one second shown to the next, after line MARK, the digits changed by
# DELTA seconds or more (a negative DELTA: by that much or more downwards), not by a tick.
jumped() {
  DETAIL="shown: $(digits_after "$1" | tail -n 6 | tr '\n' ' ')"
  awk -F'\t' -v c="$TRACE_COUNTDOWN" -v mark="$1" -v d="$2" '
    $2 == c && $3 == "digits" && $4 ~ /^[0-9]+:[0-9]+$/ {
      split($4, t, ":"); s = t[1] * 60 + t[2]
      if (NR > mark && seen && ((d > 0 && s - last >= d) || (d < 0 && s - last <= d))) hit = 1
      last = s; seen = 1
    }
    END { exit !hit }' "$TRACE" 2>/dev/null
}
# The seconds (mm:ss) the digits showed last after line MARK, or nothing.
seconds_shown() {
  digits_after "$1" | awk -F: '/^[0-9]+:[0-9]+$/ {s = $1 * 60 + $2} END {if (s != "") print s}'
}
# "结束于 HH:MM" for the local time SECONDS after the epoch.
ends_at() { echo "结束于 $(date -d "@$1" +%H:%M)"; }
# ends_near EPOCH MARK: a tooltip after line MARK says an end within 2 s of EPOCH.
ends_near() { tip_starts "$2" "$(ends_at $(($1 - 2)))" || tip_starts "$2" "$(ends_at $(($1 + 2)))"; }
