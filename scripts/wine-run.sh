#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine, quietly and without Mono or Gecko prompts; ctest
# uses it as the emulator for the Windows build's test programs.
# The Wine prefix is KARUBIN_WINEPREFIX (default ~/.cache/karubin-windows/wineprefix), made on
# first use. DISPLAY is left as given.
set -euo pipefail
export WINEPREFIX=${KARUBIN_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/karubin-windows/wineprefix}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}                          # also quiets "wine32 is missing"
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}  # never offer Mono or Gecko
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  env -u DISPLAY /usr/lib/wine/wine64 wineboot --init </dev/null >/dev/null 2>&1
  /usr/lib/wine/wineserver -w
fi
exec /usr/lib/wine/wine64 "$@"
