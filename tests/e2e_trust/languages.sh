#!/usr/bin/env bash
# The program in the speaker's language, end to end on a private virtual desktop without a tray
# (Xvfb, openbox): started under LANG=en_US.UTF-8 it speaks English, under LANG=zh_CN.UTF-8 and
# LANG=C exactly the Chinese of before. For each: the setup window's labels, the reminder that
# says there is no tray, the warning for a bad length with Qt's own button text, the digits
# window's title, and a bad argument on the command line. The texts are read from the program's
# trace (SPEAKER_TIMER_TRACE); screenshots of the setup window, the reminder, the menu and the
# options dialog go to $E2E_ARTIFACTS when it is set, to be looked at.
#
# Usage: languages.sh <path-to-speaker-timer>
# Prints one line per check and ends with "N passed, N failed"; exits non-zero on any failure.
# DETAIL is read by check (scripts/lib/checks.sh).
# shellcheck disable=SC2034
set -u -o pipefail

# shellcheck source=scripts/lib/desktop.sh
source "$(dirname "$0")/../../scripts/lib/desktop.sh"
# shellcheck source=scripts/lib/checks.sh
source "$(dirname "$0")/../../scripts/lib/checks.sh"
# shellcheck source=scripts/lib/private_copy.sh
source "$(dirname "$0")/../../scripts/lib/private_copy.sh"
# shot.
# shellcheck source=scripts/lib/pixels.sh
source "$(dirname "$0")/../../scripts/lib/pixels.sh"
program_given "<path-to-speaker-timer>" "${1:-}"
SETUP_TITLE='MaredoCorvaskBY:Lindqvar'

start_private_copy languages "$1"
# The language comes from LANG alone here.
unset LC_ALL LANGUAGE LC_MESSAGES
TRACE="$WORK/trace"

# traced FORM CONTROL TEXT: the trace has a line of FORM's CONTROL showing TEXT.
traced() {
  DETAIL="$2 of $1: $(awk -F'\t' -v f="$1" -v c="$2" '$2 == f && $3 == c {print $4}' "$TRACE" 2>/dev/null |
    sort -u | tr '\n' '|')"
  awk -F'\t' -v f="$1" -v c="$2" -v t="$3" '$2 == f && $3 == c && $4 == t {found = 1}
                                           END {exit !found}' "$TRACE" 2>/dev/null
}
# digits_titled TITLE: the trace has the digits of a window of that title.
digits_titled() {
  awk -F'\t' -v f="$1" '$2 == f && $3 == "digits" {found = 1} END {exit !found}' "$TRACE" 2>/dev/null
}

# speaks LANG NAME PROMPT NOTRAY TITLE OK DIGITS REFUSAL
speaks() {
  local lang=$1 name=$2 prompt=$3 no_tray=$4 note=$5 ok=$6 digits=$7 refusal=$8
  echo "-- LANG=$lang"
  rm -f "$TRACE" "$WORK/program/SysSet.ini"
  LANG=$lang SPEAKER_TIMER_TRACE="$TRACE" "$BINARY" >"$WORK/program.log" 2>&1 &
  local program=$!
  PIDS+=("$program")
  check "$name: the setup window asks for the length" wait_for 30 traced "$SETUP_TITLE" prompt "$prompt"
  check "$name: the reminder says there is no tray" wait_for 10 traced Form2 message "$no_tray"
  sleep 1
  shot "languages-$name-start" >/dev/null
  # A bad length: the warning, with Qt's own button in the same language.
  activate "$(windows_titled "^$SETUP_TITLE\$" | head -n 1)"
  xdotool key --clearmodifiers ctrl+a type abc
  xdotool key Return
  check "$name: a bad length is told, with Qt's button in the language" \
    wait_for 10 traced "$note" buttons "$ok"
  xdotool key Escape
  sleep 0.5
  # The menu a later start brings up where there is no tray.
  "$BINARY" >/dev/null 2>&1 &
  sleep 2
  shot "languages-$name-menu" >/dev/null
  # Its access key opens the options dialog, looked at in the language too.
  xdotool key o
  sleep 2
  shot "languages-$name-options" >/dev/null
  xdotool key Escape
  sleep 0.5
  # The digits. (A menu still closing can take the first keys: type again.)
  start_digits() {
    digits_titled "$digits" && return 0
    activate "$(windows_titled "^$SETUP_TITLE\$" | head -n 1)"
    xdotool key --clearmodifiers ctrl+a type 5
    xdotool key Return
    wait_for 3 digits_titled "$digits"
  }
  check "$name: the digits window's title" wait_for 20 start_digits
  said() {
    LANG=$lang "$BINARY" --bogus >/dev/null 2>"$WORK/refusal.log"
    DETAIL="said: $(cat "$WORK/refusal.log")"
    grep -qF -- "$refusal" "$WORK/refusal.log"
  }
  check "$name: a bad argument is told in the language" said
  kill "$program" 2>/dev/null
  wait_for 10 ended "$program"
  # The later start that brought the menu ends with it.
  wait_for 10 window_absent "^$SETUP_TITLE\$"
}

require "a virtual desktop without a tray starts" start_virtual_desktop "$WORK"

speaks en_US.UTF-8 English "Talk length:" "No system tray: middle-click the digits for the menu!" \
  Note "OK" Timer 'unknown option "--bogus"; see --help for the usage'
speaks zh_CN.UTF-8 Chinese "请输入演讲时间:" "未找到系统托盘:计时时在数字上按鼠标中键可显示菜单!" \
  提示 "确定" 提示窗体 '未知的选项 "--bogus",请用 --help 查看用法'
speaks C C "请输入演讲时间:" "未找到系统托盘:计时时在数字上按鼠标中键可显示菜单!" \
  提示 "确定" 提示窗体 '未知的选项 "--bogus",请用 --help 查看用法'
finish
