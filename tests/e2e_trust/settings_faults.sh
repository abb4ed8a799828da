#!/usr/bin/env bash
# Settings faults the speaker must not meet in silence, with the real program on a private virtual
# desktop (Xvfb, openbox and a tray):
#   - a SysSet.ini saved as UTF-8 (as Notepad saves it), without and with the byte-order mark: the
#     length and colour in it are used, and the length is written back in UTF-8 (the mark kept),
#     into its one [配置] section;
#   - a read-only SysSet.ini: the first change that cannot be stored shows one box 错误提示
#     naming the file and the reason, the timer goes on, the file stays as it was, and standard
#     error has the line once;
#   - a single-dash option (-h, -v, a Qt option) is a bad argument: status 2, one line on
#     standard error, no window.
# What the program shows is read from its trace (SPEAKER_TIMER_TRACE). As root the program runs
# as nobody, whom file permissions stop.
#
# Usage: settings_faults.sh <path-to-speaker-timer>
# Prints one line per check and ends with "N passed, N failed"; exits non-zero on any failure.
set -u -o pipefail

# shellcheck source=scripts/lib/desktop.sh
source "$(dirname "$0")/../../scripts/lib/desktop.sh"
# shellcheck source=scripts/lib/checks.sh
source "$(dirname "$0")/../../scripts/lib/checks.sh"
# shellcheck source=scripts/lib/private_copy.sh
source "$(dirname "$0")/../../scripts/lib/private_copy.sh"
program_given "<path-to-speaker-timer>" "${1:-}"
SETUP_TITLE='^MaredoCorvaskBY:Lindqvar$'
DIGITS_TITLE='^提示窗体$'
ERROR_TITLE='^错误提示$'

start_private_copy settings "$1" gently
TRACE="$WORK/program/trace.tsv"
RUN_AS=()
if [ "$(id -u)" = 0 ]; then
  RUN_AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  chown nobody:nogroup "$WORK/program" "$WORK/runtime"
fi

# start_program [ARGUMENTS...]: a fresh run with an empty trace; sets APP. Standard error goes to
# $WORK/stderr.
start_program() {
  rm -f "$TRACE"
  "${RUN_AS[@]}" env SPEAKER_TIMER_TRACE="$TRACE" "$BINARY" "$@" \
    >"$WORK/stdout" 2>"$WORK/stderr" &
  APP=$!
  PIDS+=("$APP")
}
end_program() {
  stop_pid "$APP"
}
# The lines the trace has for a window's label (or a box's "text"): "text<TAB>colour", in order.
traced() { [ -f "$TRACE" ] && awk -F'\t' -v c="$1" -v l="$2" '$2 == c && $3 == l {print $4 "\t" $6}' "$TRACE"; }
# The digits have shown TEXT in COLOUR (a decimal 0x00BBGGRR value).
digits_shown_in() {
  traced 提示窗体 digits | grep -Fx "$1"$'\t'"$2" >/dev/null && return 0
  DETAIL="digits traced: $(traced 提示窗体 digits | head -n 3 | tr '\t\n' '/ ')"
  return 1
}
bytes_are() {
  cmp -s <(printf '%s' "$1") "$SETTINGS" && return 0
  DETAIL="SysSet.ini holds $(od -An -c "$SETTINGS" | tr -s ' \n' ' ')"
  return 1
}
write_settings() {
  printf '%s' "$1" >"$SETTINGS"
  [ "${#RUN_AS[@]}" -eq 0 ] || chown nobody:nogroup "$SETTINGS"
}

start_virtual_desktop "$WORK" tray || finish

# --- A UTF-8 settings file ------------------------------------------------------------------------
GREEN=65280
echo "-- SysSet.ini in UTF-8 without the byte-order mark"
UTF8=$'; 用记事本保存\r\n[配置]\r\n默认时间=7\r\n颜色=65280\r\n'
write_settings "$UTF8"
start_program
require "the setup window appears" wait_for 30 window_shown "$SETUP_TITLE"
activate "$(windows_titled "$SETUP_TITLE" | head -n 1)"
# Enter in the entry starts the countdown of the length the entry was given from the file.
xdotool key Return
check "the digits appear" wait_for 10 window_shown "$DIGITS_TITLE"
check "the countdown has the stored length and colour" wait_for 5 digits_shown_in 07:00 "$GREEN"
check "the file keeps its UTF-8 bytes and its one section" bytes_are "$UTF8"
end_program

echo "-- SysSet.ini in UTF-8 with the byte-order mark"
write_settings $'\xEF\xBB\xBF[配置]\r\n颜色=65280\r\n'
start_program 3
check "the countdown of 3 minutes appears" wait_for 30 window_shown "$DIGITS_TITLE"
check "the countdown has the stored colour" wait_for 5 digits_shown_in 03:00 "$GREEN"
check "the length is added in UTF-8 after the mark, in the same section" \
  bytes_are $'\xEF\xBB\xBF[配置]\r\n颜色=65280\r\n默认时间=3\r\n'
no_settings_line() {
  DETAIL="standard error: $(cat "$WORK/stderr")"
  ! grep -i 'settings' "$WORK/stderr" >/dev/null
}
check "nothing is said of the settings on standard error" no_settings_line
end_program

# --- A settings file that cannot be written -------------------------------------------------------
echo "-- a read-only SysSet.ini"
READ_ONLY=$(printf '[配置]\r\n默认时间=5\r\n' | iconv -f UTF-8 -t GBK)
write_settings "$READ_ONLY"
chmod 444 "$SETTINGS"
start_program 2
check "a box 错误提示 appears" wait_for 30 window_shown "$ERROR_TITLE"
box_names_file_and_reason() {
  local text
  text=$(traced 错误提示 text | cut -f1)
  DETAIL="box text: '$text'"
  [[ $text == *"$SETTINGS"* ]] && [[ $text == *"原因:没有写入权限"* ]]
}
check "the box names the file and the reason" box_names_file_and_reason
check "the digits run behind the box" window_shown "$DIGITS_TITLE"
activate "$(windows_titled "$ERROR_TITLE" | head -n 1)"
xdotool key Return
check "the box closes" wait_for 10 window_absent "$ERROR_TITLE"
last_digits() { traced 提示窗体 digits | tail -n 1 | cut -f1; }
counting_on() {
  local before
  before=$(last_digits)
  sleep 2.5
  DETAIL="digits stayed at '$before'"
  [ "$(last_digits)" != "$before" ]
}
check "the countdown goes on" counting_on
check "the box came once" equals "$(traced 错误提示 text | wc -l)" 1
check "the file stays as it was" bytes_are "$READ_ONLY"
stderr_once() {
  DETAIL="standard error: $(cat "$WORK/stderr")"
  [ "$(grep -c "Cannot write the settings file $SETTINGS" "$WORK/stderr")" = 1 ]
}
check "standard error names the file once" stderr_once
check "the program still runs" running "$APP"
end_program
rm -f "$SETTINGS"

# --- Single-dash options ----------------------------------------------------------------------------
echo "-- single-dash options"
bad_argument() {
  local status lines
  rm -f "$TRACE"
  timeout 20 "${RUN_AS[@]}" env SPEAKER_TIMER_TRACE="$TRACE" "$BINARY" "$@" \
    >"$WORK/stdout" 2>"$WORK/stderr"
  status=$?
  lines=$(wc -l <"$WORK/stderr")
  DETAIL="status $status, $lines lines on standard error: $(head -c 300 "$WORK/stderr")"
  [ "$status" = 2 ] && [ "$lines" = 1 ] && [ ! -s "$WORK/stdout" ] && [ ! -e "$TRACE" ] &&
    grep '^speaker-timer: ' "$WORK/stderr" >/dev/null
}
for option in -h -v -x -reverse "-platform xcb"; do
  # shellcheck disable=SC2086
  check "speaker-timer $option is a bad argument" bad_argument $option
done
# (A signed number is not an option: "-5" takes five minutes from the running timer.)
refusal_kept() {
  bad_argument --bogus || return 1
  equals "$(cat "$WORK/stderr")" 'speaker-timer: 未知的选项 "--bogus",请用 --help 查看用法'
}
check "an unknown long option keeps its message" refusal_kept
check "no window was left behind" window_absent "$SETUP_TITLE"

finish
