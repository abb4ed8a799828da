# shellcheck shell=bash
# Reading SysSet.ini in the test scripts of installed copies (the Debian package's, the Windows
# installer's). Source it; it only defines functions.

# The text of a settings file in code page 936, as UTF-8 without the CRs.
settings_text() { iconv -f GBK -t UTF-8 "$1" 2>/dev/null | tr -d '\r'; }

# has_line FILE LINE: the settings file holds LINE as a whole line; else DETAIL says what it holds.
has_line() {
  settings_text "$1" | grep -xF "$2" >/dev/null && return 0
  DETAIL="$1: $(settings_text "$1" | tr '\n' ' ')"
  return 1
}
