#!/usr/bin/env bash
# Makes the icon theme's PNG sizes from the scalable icon (needs rsvg-convert, Debian's
# librsvg2-bin). The 16-pixel icon is the hand-set one of draw_pictures.py: at that size clean
# whole pixels read better than a scaled drawing. The results are committed; the build only
# installs them.
set -euo pipefail
cd "$(dirname "$0")"
svg=hicolor/scalable/apps/speaker-timer.svg
for size in 22 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" "$svg" -o "hicolor/${size}x${size}/apps/speaker-timer.png"
done
mkdir -p hicolor/16x16/apps
cp ../app_icon_16.png hicolor/16x16/apps/speaker-timer.png
