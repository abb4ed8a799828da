# Looking at screenshots, for the end-to-end tests (sourced). A test sets ART (where screenshots
# go) and DESK, a screenshot of what lies behind the program's windows (the desktop, or a
# full-screen slide). Geometry arguments are WxH+X+Y.
# shellcheck shell=bash

# shot NAME: the whole screen as $ART/NAME.png; prints the path. On X it is ImageMagick's picture
# of the root window; where X cannot see the screen (a Wayland compositor), the test sets
# SCREENSHOT to a command that saves it to the file named after it, into $WORK/shots.
SCREENSHOT=()
shot() {
  local file="$ART/$1.png"
  if [ "${#SCREENSHOT[@]}" -eq 0 ]; then
    import -window root "$file" 2>/dev/null
    echo "$file"
  else
    "${SCREENSHOT[@]}" "$WORK/shots/$1.png" && cp "$WORK/shots/$1.png" "$file" && echo "$file"
  fi
}

# screen_shows NAME SECONDS predicate args...: takes a screenshot as NAME (its path in SHOT) and
# runs "predicate SHOT args...", again and again until it holds or time runs out. One screenshot
# can catch the screen in the middle of a change: a window still being drawn, moved, or taken
# away a moment after a search no longer saw it. Every look at the screen therefore waits for
# what it expects; the last screenshot and DETAIL stay for the report.
screen_shows() {
  local name=$1 seconds=$2
  shift 2
  wait_for "$seconds" screenshot_shows "$name" "$@"
}
screenshot_shows() {
  local name=$1 predicate=$2
  shift 2
  SHOT=$(shot "$name") || return 1
  "$predicate" "$SHOT" "$@"
}

# checkerboard COLOUR COLOUR SQUARE FILE: a screen-sized (SCREEN_W x SCREEN_H) checkerboard of the
# two colours in squares of SQUARE pixels: a picture for the desktop, so that every see-through
# pixel has a known colour.
checkerboard() {
  convert -size 2x2 "xc:$1" -fill "$2" -draw 'point 1,0 point 0,1' -scale "$(($3 * 100))%" \
    -write mpr:tile +delete -size "${SCREEN_W}x${SCREEN_H}" tile:mpr:tile "$4"
}

# desk_shows NAME PICTURE GEOMETRY: a screenshot taken as NAME shows the picture unchanged inside
# the geometry; it becomes DESK.
desk_shows() {
  DESK=$(shot "$1") &&
    [ "$(convert "$DESK" "$2" -crop "$3" +repage -alpha off -compose difference -composite \
      -fill white +opaque black -colorspace gray -format '%[fx:round(mean*w*h)]' info:)" = 0 ]
}

# Number of pixels of a colour inside the geometry.
count_colour() {
  convert "$1" -crop "$2" +repage -alpha off -fill black +opaque "$3" -fill white -opaque "$3" \
    -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}

# Number of pixels inside the geometry that differ from DESK.
count_changed() {
  convert "$1" "$DESK" -crop "$2" +repage -alpha off -compose difference -composite \
    -fill white +opaque black -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}

# Number of pixels inside the geometry that are neither DESK's own pixel nor the given colour.
count_foreign() {
  convert "$1" "$DESK" -crop "$2" +repage -alpha off \
    \( -clone 0 -clone 1 -compose difference -composite -fill white +opaque black \) \
    \( -clone 0 -fill black +opaque "$3" -fill white -opaque "$3" -negate \) \
    -delete 0,1 -compose darken -composite -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}

shows_desktop() {
  local n
  n=$(count_changed "$1" "$2")
  [ "$n" = 0 ] && return 0
  DETAIL="$n pixels of $2 differ from the desktop"
  return 1
}

# Pixels inside the geometry that are no blend of DESK's pixel and the colour R G B (0-255): some
# channel lies outside the two (with 3 levels to spare for rounding). A black box, or any other
# colour, counts; the digits' smoothed edges do not.
count_unblended() {
  convert "$1" "$DESK" -crop "$2" +repage -alpha off -fx "
      cr = $3 / 255; cg = $4 / 255; cb = $5 / 255; t = 3 / 255;
      (u.r < min(v.r, cr) - t || u.r > max(v.r, cr) + t ||
       u.g < min(v.g, cg) - t || u.g > max(v.g, cg) + t ||
       u.b < min(v.b, cb) - t || u.b > max(v.b, cb) + t) ? 1 : 0" \
    -format '%[fx:round(mean*w*h)]' info:
}

# The separate marks of a colour inside the geometry: each digit, each dot of a colon, a minus sign.
# Text cut off at the screen's edge has fewer.
count_marks() {
  convert "$1" -crop "$2" +repage -alpha off -fill black +opaque "$3" -fill white -opaque "$3" \
    -colorspace gray -define connected-components:verbose=true \
    -define connected-components:area-threshold=30 -connected-components 8 null: 2>/dev/null |
    awk 'NR > 1 && $NF ~ /255/ {n++} END {print n + 0}'
}

# ink_mask SHOT GEOMETRY OUT: white where the screenshot differs from DESK.
ink_mask() {
  convert "$1" "$DESK" -crop "$2" +repage -alpha off -compose difference -composite \
    -fill white +opaque black "$3"
}

# Pixels white in the first mask and black in the second.
count_gone() {
  convert "$1" \( "$2" -negate \) -compose multiply -composite -colorspace gray \
    -format '%[fx:round(mean*w*h)]' info:
}

# stroke_pixel SHOT COLOUR X Y W H [XMAX]: a pixel of the colour inside WxH+X+Y (and left of XMAX
# within it, when given) whose eight neighbours have that colour too; prints "x y" in screen
# coordinates.
stroke_pixel() {
  local shot=$1 colour=$2 x=$3 y=$4 w=$5 h=$6 xmax=${7:-$5}
  convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -alpha off txt:- |
    awk -F'[,: ]+' -v c="$colour" -v ox="$x" -v oy="$y" -v xmax="$xmax" '
      toupper($0) ~ c {hit[$1 "," $2] = 1; if ($1 < xmax) order[++n] = $1 "," $2}
      END {
        for (i = 1; i <= n; i++) {
          split(order[i], p, ",")
          ok = 1
          for (dx = -1; dx <= 1; dx++) for (dy = -1; dy <= 1; dy++)
            if (!(((p[1] + dx) "," (p[2] + dy)) in hit)) ok = 0
          if (ok) {print p[1] + ox, p[2] + oy; exit}
        }
      }'
}
