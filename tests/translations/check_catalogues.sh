#!/usr/bin/env bash
# Checks the translations against the code:
# - po/speaker-timer.pot holds exactly the texts the code shows (scripts/update-translations.sh
#   makes it), so translators work from the current texts;
# - each po/<language>.po passes msgfmt --check;
# - for each language, the texts it lacks are listed (they show in Chinese): English must lack
#   none; another language's gaps are listed and allowed.
# Prints one line per check and ends with "N passed, N failed".
set -u -o pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
cd "$ROOT" || exit 1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PASSED=0
FAILED=0
pass() { echo "PASS  $1"; PASSED=$((PASSED + 1)); }
fail() { echo "FAIL  $1"; FAILED=$((FAILED + 1)); }
msgids() { msgattrib --no-obsolete --no-wrap "$1" | grep -E '^msgid ' | sort; }

bash scripts/update-translations.sh --pot "$WORK/fresh.pot"
if diff <(msgids "$WORK/fresh.pot") <(msgids po/speaker-timer.pot) >"$WORK/pot.diff"; then
  pass "po/speaker-timer.pot holds the texts of the code"
else
  fail "po/speaker-timer.pot is out of date (bash scripts/update-translations.sh):"
  sed 's/^/      /' "$WORK/pot.diff"
fi

for po in po/*.po; do
  language=$(basename "$po" .po)
  if msgfmt --check -o /dev/null "$po" 2>"$WORK/msgfmt.log"; then
    pass "$language: msgfmt --check"
  else
    fail "$language: msgfmt --check"
    sed 's/^/      /' "$WORK/msgfmt.log"
  fi
  msgmerge --quiet --no-fuzzy-matching --no-wrap "$po" "$WORK/fresh.pot" -o "$WORK/merged.po"
  msgattrib --untranslated --no-obsolete --no-wrap "$WORK/merged.po" | grep -E '^msgid ' |
    grep -vx 'msgid ""' >"$WORK/missing" || true
  missing=$(wc -l <"$WORK/missing")
  if [ "$missing" = 0 ]; then
    pass "$language: every text is translated"
  else
    echo "      $language lacks $missing texts (shown in Chinese):"
    sed 's/^/        /' "$WORK/missing"
    if [ "$language" = en ]; then
      fail "$language: every text is translated"
    else
      pass "$language: its gaps are listed above and fall back to Chinese"
    fi
  fi
done
echo "$PASSED passed, $FAILED failed"
[ "$FAILED" = 0 ]
