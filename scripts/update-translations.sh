#!/usr/bin/env bash
# Brings the translations up to date with the code: extracts every text the program shows
# (the Chinese texts in forms::Tr and forms::TrNoop) into po/speaker-timer.pot, and merges that
# template into each po/<language>.po, where new texts arrive untranslated (they show in Chinese
# until translated) and texts no longer used are kept as obsolete entries at the end.
#
#   bash scripts/update-translations.sh           update po/
#   bash scripts/update-translations.sh --pot F   only write the template to F
set -euo pipefail
cd "$(dirname "$0")/.."

write_template() {
  find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort >"$1.files"
  xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=Tr:1 --keyword=TrNoop:1 \
    --no-wrap --sort-by-file --add-location=file --package-name=speaker-timer \
    -f "$1.files" -o "$1" 2>/dev/null
  # The template is UTF-8 (xgettext leaves the charset for the translator to fill in).
  sed -i "s/charset=CHARSET/charset=UTF-8/" "$1"
  rm -f "$1.files"
}

if [ "${1:-}" = "--pot" ]; then
  write_template "$2"
  exit 0
fi
write_template po/speaker-timer.pot
for po in po/*.po; do
  msgmerge --quiet --update --backup=none --no-fuzzy-matching --no-wrap --add-location=file \
    "$po" po/speaker-timer.pot
done
