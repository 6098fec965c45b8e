#!/usr/bin/env bash
# Builds the static utf8proc library (Unicode's normalisation, categories and grapheme breaks, for
# players' names) for the browser or the Windows build from Debian's own source package, once per
# compiler and version, into a cache folder of its own beside wasm-deps.sh's or windows-deps.sh's:
# the SDL libraries' folders are keyed on what they are built from, and utf8proc is not part of
# them, so adding or changing it never builds those again. Prints the folder (a prefix to give
# CMake) on its last line.
#
# usage: scripts/utf8proc-deps.sh wasm|windows
#        (KARUBIN_WASM_CACHE or KARUBIN_WINDOWS_CACHE override the cache root, as for the others)
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
target=${1:?usage: utf8proc-deps.sh wasm|windows}
export DEBIAN_FRONTEND=noninteractive

. "$here/debian-sources.sh"

case "$target" in
  wasm)
    # As wasm-deps.sh: Debian's emscripten with Debian's node modules and python.
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    export EMSDK_PYTHON=/usr/bin/python3
    command -v emcc >/dev/null && command -v dpkg-source >/dev/null || "$here/install-deps.sh" web
    compiler="em$(dpkg-query -W -f '${Version}' emscripten)"
    cc=(emcc -O2) ar=(emar rcs)
    root=${KARUBIN_WASM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/karubin-wasm}
    ;;
  windows)
    "$here/install-deps.sh" windows
    compiler="gcc$(dpkg-query -W -f '${Version}' g++-mingw-w64-x86-64-posix)"
    cc=(x86_64-w64-mingw32-gcc-posix -O2) ar=(x86_64-w64-mingw32-ar rcs)
    root=${KARUBIN_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/karubin-windows}
    ;;
  *)
    echo "unknown target: $target (wasm or windows)" >&2
    exit 2
    ;;
esac

# RECIPE is raised whenever the build below changes.
RECIPE=1
key="utf8proc-$(version_of libutf8proc-dev)_${compiler}_r${RECIPE}"
key=${key//[^A-Za-z0-9._+-]/_}
PREFIX="$root/$key"
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/karubin-utf8proc.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
rm -rf "$PREFIX"
mkdir -p "$WORK/src"
cd "$WORK/src"
fetch_sources "$WORK/source.log" utf8proc/bookworm
SRC=$(ls -d "$WORK"/src/utf8proc-*/)
# One C file (it includes its Unicode tables, utf8proc_data.c): compiled directly rather than
# through its own build. UTF8PROC_STATIC: no DLL export or import markings on Windows.
echo "utf8proc-deps: building utf8proc for $target" >&2
mkdir -p "$PREFIX/include" "$PREFIX/lib"
"${cc[@]}" -DUTF8PROC_STATIC -c "$SRC/utf8proc.c" -I"$SRC" -o "$WORK/utf8proc.o"
"${ar[@]}" "$PREFIX/lib/libutf8proc.a" "$WORK/utf8proc.o"
cp "$SRC/utf8proc.h" "$PREFIX/include/"
touch "$PREFIX/.complete"
echo "$PREFIX"
