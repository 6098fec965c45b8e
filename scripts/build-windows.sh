#!/usr/bin/env bash
# Builds the Windows version into build-windows/: karubin.exe and karubin-report.exe (64-bit,
# statically linked: only Windows' own DLLs), the test programs, the installer
# karubin-setup.exe and the portable karubin-windows.zip. The libraries come from
# scripts/windows-deps.sh's cache outside the clone, and utf8proc from scripts/utf8proc-deps.sh's
# folder beside it: windows-deps.sh's cache is keyed on its own text, so utf8proc is built apart
# and adding it built nothing of the others again.
#
# usage: scripts/build-windows.sh   (OUT overrides the output folder, JOBS the parallel jobs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
OUT=${OUT:-$root/build-windows}
JOBS=${JOBS:-$(nproc)}
triple=x86_64-w64-mingw32

"$root/scripts/install-deps.sh" windows
libraries=$("$root/scripts/windows-deps.sh" | tail -n 1)
utf8proc=$("$root/scripts/utf8proc-deps.sh" windows | tail -n 1)
prefix="$libraries;$utf8proc"

configure=(-S "$root" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine-run.sh")
# A fresh configure whenever these settings (or the library cache) change.
if [ ! -f "$OUT/build.ninja" ] || [ "$(cat "$OUT/configured-with" 2>/dev/null)" != "${configure[*]}" ]; then
  rm -rf "$OUT"
  mkdir -p "$OUT"
  cmake "${configure[@]}" >/dev/null
  echo "${configure[*]}" >"$OUT/configured-with"
fi
nice cmake --build "$OUT" -j"$JOBS"

# Nothing but Windows' own DLLs may be imported: anything else would be missing on a player's PC.
allowed='^(KERNEL32|USER32|GDI32|WINMM|IMM32|OLE32|OLEAUT32|VERSION|SETUPAPI|SHELL32|ADVAPI32|msvcrt|CFGMGR32|HID|WS2_32)\.dll$'
for exe in karubin.exe karubin-report.exe; do
  bad=$($triple-objdump -p "$OUT/$exe" | awk '/DLL Name:/ {print $3}' | grep -viE "$allowed" || true)
  if [ -n "$bad" ]; then
    echo "$exe imports DLLs that Windows does not have: $bad" >&2
    exit 1
  fi
done

# The files a player gets, the same in the installer and the zip.
stage="$OUT/package/Karubin"
rm -rf "$OUT/package" && mkdir -p "$stage"
$triple-strip -o "$stage/karubin.exe" "$OUT/karubin.exe"
$triple-strip -o "$stage/karubin-report.exe" "$OUT/karubin-report.exe"
cp -r "$root/karubin/assets" "$stage/assets"
cp "$root/platform/default_font/OFL.txt" "$stage/OFL-NanumSquare.txt"
cp "$root/packaging/windows/karubin-report.cmd" "$stage/"

# The uninstaller removes exactly the staged files, and folders only once they are empty.
( cd "$stage" &&
  find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|' &&
  find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
) >"$OUT/package/uninstall-files.nsh"
makensis -V2 -INPUTCHARSET UTF8 -DSTAGE="$stage" -DOUTFILE="$OUT/karubin-setup.exe" \
  "$root/packaging/windows/karubin.nsi"
rm -f "$OUT/karubin-windows.zip"
(cd "$OUT/package" && zip -9 -r -q "$OUT/karubin-windows.zip" Karubin)
ls -l "$OUT/karubin.exe" "$OUT/karubin-report.exe" "$stage/karubin.exe" "$OUT/karubin-setup.exe" \
  "$OUT/karubin-windows.zip" | awk '{print $5, $9}'
