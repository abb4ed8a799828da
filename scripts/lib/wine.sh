# shellcheck shell=bash
# Shell functions for running the Windows build under 64-bit Wine: a private prefix per run, set
# up so that Chinese text renders. Source it; it only defines functions.

WINE64=/usr/lib/wine/wine64

# start_wine_prefix FOLDER: makes a fresh 64-bit prefix in FOLDER and exports what Wine needs to
# use it quietly (no Mono or Gecko prompts). Chinese text is drawn with the CJK font installed for
# Linux (WenQuanYi Zen Hei): the dialog fonts link to it, and SimSun and its kin stand for it.
start_wine_prefix() {
  # Wine names Linux files in the character set of the locale: in the C locale, where a fresh
  # machine or a bare environment leaves it, a Chinese file name cannot be made at all. Its file
  # names are UTF-8 whatever the caller's locale; the language (LC_MESSAGES, LANG) stays the
  # caller's.
  unset LC_ALL
  export LC_CTYPE=C.UTF-8
  export WINEPREFIX="$1" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export WINELOADER=$WINE64 WINESERVER=/usr/lib/wine/wineserver64
  mkdir -p "$WINEPREFIX"
  "$WINE64" wineboot -i >"$WINEPREFIX/wineboot.log" 2>&1 || return 1
  "$WINESERVER" -w
  local link='wqy-zenhei.ttc,WenQuanYi Zen Hei'
  local reg="$WINEPREFIX/fonts.reg"
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\r\n'
    local face
    for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" Arial SimSun; do
      printf '"%s"=hex(7):%s\r\n' "$face" "$(multi_sz_hex "$link")"
    done
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for face in SimSun NSimSun 宋体 新宋体 SimHei "Microsoft YaHei" "Microsoft YaHei UI"; do
      printf '"%s"="WenQuanYi Zen Hei"\r\n' "$face"
    done
  } | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
  "$WINE64" regedit /S "$(winepath_of "$reg")" >>"$WINEPREFIX/wineboot.log" 2>&1
  "$WINESERVER" -w
}

# The hex(7) (REG_MULTI_SZ) form of one string: UTF-16LE, then two NULs.
multi_sz_hex() {
  printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -s ' \n' ',' |
    sed 's/^,//; s/,$//; s/$/,00,00,00,00/'
}

# The Windows path of a Linux path (Wine maps / to drive Z:).
winepath_of() { printf 'Z:%s' "$(realpath "$1" | tr '/' '\\')"; }

# stop_wine_prefix: ends every process of this prefix's Wine server, and only those.
stop_wine_prefix() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  /usr/lib/wine/wineserver64 -w 2>/dev/null || true
}
