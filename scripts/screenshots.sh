#!/usr/bin/env bash
# Makes the pictures in docs/ that the README and the AppStream file show, from a real run of the
# program on a private virtual desktop (Xvfb, openbox, trayer) over a slide drawn here:
#   docs/setup-window.png          the setup window
#   docs/countdown-over-slide.png  a countdown's digits over the slide
#   docs/time-up-reminder.png      the reminder that rises when the time is up
#   docs/tray-menu.png             the tray menu
#   docs/options.png               the options dialog with the phone links and their QR codes,
#                                  beside outlined digits
#
#   bash scripts/screenshots.sh [path/to/speaker-timer]
# Without a path it builds build/speaker-timer first. Needs what scripts/install-deps.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
if [ $# -ge 1 ]; then
  binary=$(readlink -f "$1")
else
  BUILD_TARGET=speaker-timer bash scripts/build.sh desktop >/dev/null
  binary=$ROOT/build/speaker-timer
fi
# shellcheck source=scripts/lib/desktop.sh
source scripts/lib/desktop.sh

work=$(mktemp -d "${TMPDIR:-/tmp}/speaker-timer-shots.XXXXXX")
program=""
stop_program() {
  [ -n "$program" ] || return 0
  kill -TERM "$program" 2>/dev/null || true
  wait_for 5 ended "$program" || kill -KILL "$program" 2>/dev/null || true
  program=""
}
cleanup() {
  stop_program
  stop_virtual_desktop
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY LANGUAGE
start_virtual_desktop "$work" tray

# The slide: what a speaker's presentation program would show, painted on the root window.
font=$(fc-match -f '%{file}' 'WenQuanYi Zen Hei:lang=zh-cn')
convert -size 1280x800 gradient:'#fdfdfd-#e8eef6' \
  -font "$font" -fill '#1d4f91' -pointsize 52 -annotate +80+82 '季度工作汇报' \
  -draw 'rectangle 80,118 1200,122' \
  -fill '#223' -pointsize 36 \
  -annotate +110+250 '一、本季度完成的三个项目' \
  -annotate +110+330 '二、用户反馈与改进' \
  -annotate +110+410 '三、下季度计划' \
  -fill '#1d4f91' -draw 'rectangle 110,520 330,700' \
  -fill '#f78a2c' -draw 'rectangle 370,600 590,700' \
  -fill '#3a7ccc' -draw 'rectangle 630,470 850,700' \
  -fill '#667' -pointsize 22 -annotate +1040+775 '第 3 页' \
  "$work/slide.png"
# display sets the root window's background and then reports failure all the same.
display -window root "$work/slide.png" || true

# Each run starts from a folder of its own, so no setting of an earlier run shows; SETTINGS, when
# set, is its SysSet.ini.
SETTINGS=""
start_program() {
  local folder="$work/app-$RANDOM"
  mkdir -p "$folder"
  copy_program "$binary" "$folder/speaker-timer"
  [ -z "$SETTINGS" ] || printf '%s' "$SETTINGS" >"$folder/SysSet.ini"
  (cd / && exec env SPEAKER_TIMER_TRACE="$folder/trace.tsv" "$folder/speaker-timer" "$@") \
    >"$folder/program.log" 2>&1 &
  program=$!
  TRACE="$folder/trace.tsv"
}
traced() { grep -F "$(printf '%s\t%s\t%s' "$1" "$2" "$3")" "$TRACE" >/dev/null 2>&1; }
# shot NAME [GEOMETRY]: the screen, or the part WIDTHxHEIGHT+X+Y of it, as docs/NAME.png.
shot() {
  import -window root "$work/screen.png"
  if [ -n "${2:-}" ]; then
    convert "$work/screen.png" -crop "$2" +repage "$ROOT/docs/$1.png"
  else
    cp "$work/screen.png" "$ROOT/docs/$1.png"
  fi
  echo "docs/$1.png"
}
mkdir -p docs

# The setup window, in the middle of the screen with a margin of the slide around it.
start_program
wait_for 20 window_shown '^MaredoCorvaskBY:Lindqvar$'
sleep 1
shot setup-window 483x332+398+234
stop_program

# A countdown of 20 minutes, a few seconds in.
start_program 20
wait_for 20 traced 提示窗体 digits 19:57
shot countdown-over-slide

# The tray menu of the running countdown: trayer docks the icon at the left end of its panel.
xdotool mousemove 16 784 click 3
sleep 1
shot tray-menu 320x300+0+500
xdotool key Escape
stop_program

# A countdown of no minutes is up at its first tick; the shot waits for the message to show.
start_program 0
wait_for 20 traced Form2 message "$(printf '您的演讲时间已到,请注意控制演讲时间!\t1')"
shot time-up-reminder 480x300+800+500
stop_program

# The options dialog with the phone links on (example tokens), chosen from the tray menu over a
# countdown whose white digits have their outline (black around light digits, so they show on the
# light slide); the dialog in its frame beside the top right corner of the screen, where the
# digits are.
SETTINGS=$(printf '[配置]\r\n颜色=16777215\r\n描边=1\r\n远程=1\r\n远程端口=%s\r\n远程查看令牌=%s\r\n远程控制令牌=%s\r\n' \
  "$(free_port)" ExampleViewLinkToken00 ExampleControlLinkToken)
start_program 1
wait_for 20 traced 提示窗体 digits 00:59
xdotool mousemove 16 784 click 3
sleep 1
xdotool key o
wait_for 10 window_shown '^选项$'
sleep 1
dialog=$(windows_titled '^选项$' | head -n 1)
# The client area, as xwininfo gives it, and the frame openbox puts around it.
info=$(xwininfo -id "$dialog")
x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
width=$(awk '/Width:/ {print $2}' <<<"$info")
height=$(awk '/Height:/ {print $2}' <<<"$info")
read -r left right top bottom < <(xprop -id "$dialog" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
framed_height=$((height + top + bottom))
import -window root "$work/screen.png"
convert "$work/screen.png" \
  \( -clone 0 -crop "$((width + left + right))x$framed_height+$((x - left))+$((y - top))" \) \
  \( -clone 0 -crop "300x$framed_height+980+0" \) -delete 0 +repage +append "$ROOT/docs/options.png"
echo docs/options.png
stop_program
