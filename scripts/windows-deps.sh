#!/usr/bin/env bash
# Builds the static Windows x86-64 libraries the Windows build links (SDL2, freetype, SDL2_ttf,
# SDL2_image, libcsv, GoogleTest) from Debian's own source packages with Debian's mingw-w64, once
# per set of versions, into a cache folder outside the clone. Prints the folder (the prefix to
# give CMake) on its last line.
#
# usage: scripts/windows-deps.sh        (KARUBIN_WINDOWS_CACHE overrides the cache root)
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
JOBS=${JOBS:-$(nproc)}
TOOLCHAIN="$here/../cmake/mingw-w64-x86_64.cmake"
export DEBIAN_FRONTEND=noninteractive

. "$here/debian-sources.sh"

"$here/install-deps.sh" windows
gccver=$(dpkg-query -W -f '${Version}' g++-mingw-w64-x86-64-posix)
# The key names every input that changes the libraries: the compiler, the sources, and this
# script with its shared part and the toolchain file (any change to the recipe builds afresh).
recipe=$(cat "$0" "$here/debian-sources.sh" "$TOOLCHAIN" | sha256sum | cut -c1-8)
key="gcc${gccver}_sdl2-$(version_of libsdl2-dev)_ft-$(version_of libfreetype-dev)_ttf-$(version_of libsdl2-ttf-dev)_img-$(version_of libsdl2-image-dev)_csv-$(version_of libcsv-dev)_gt-$(version_of googletest)_r${recipe}"
key=${key//[^A-Za-z0-9._+-]/_}
root=${KARUBIN_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/karubin-windows}
PREFIX="$root/$key"
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/karubin-windows.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
rm -rf "$PREFIX"


mkdir -p "$WORK/src" "$WORK/build"
cd "$WORK/src"
fetch_sources "$WORK/source.log" libsdl2/bookworm freetype/bookworm libsdl2-ttf/bookworm \
  libsdl2-image/bookworm libcsv/bookworm googletest/bookworm

cm() { # configure, build and install one library into PREFIX; its log is shown when it fails
  local name=$1 src=$2; shift 2
  local build="$WORK/build/$name"
  echo "windows-deps: building $name" >&2
  if ! { cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
           -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
           -DCMAKE_FIND_ROOT_PATH="$PREFIX" "$@" &&
         nice cmake --build "$build" -j"$JOBS" && cmake --install "$build"; } >"$build.log" 2>&1; then
    tail -n 40 "$build.log" >&2
    exit 1
  fi
}
SDL=$(ls -d "$WORK"/src/libsdl2-2.*/) FT=$(ls -d "$WORK"/src/freetype-2.*/) TTF=$(ls -d "$WORK"/src/libsdl2-ttf-2.*/)
IMG=$(ls -d "$WORK"/src/libsdl2-image-2.*/) CSV=$(ls -d "$WORK"/src/libcsv-3.*/) GT=$(ls -d "$WORK"/src/googletest-1.*/)
# TrueType outlines need none of zlib, png, bzip2, brotli or harfbuzz.
cm freetype "$FT" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE \
   -DFT_DISABLE_PNG=TRUE -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
cm sdl2 "$SDL" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cm sdl2_ttf "$TTF" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
# Pictures decode with the bundled stb_image (PNG and JPEG); no codec library is needed.
cm sdl2_image "$IMG" -DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
   -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
   -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
cm googletest "$GT" -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON
# libcsv is one C file: compiled directly rather than through its autotools build.
echo "windows-deps: building libcsv" >&2
mkdir -p "$PREFIX/include" "$PREFIX/lib"
x86_64-w64-mingw32-gcc-posix -O2 -c "$CSV/libcsv.c" -I"$CSV" -o "$WORK/build/libcsv.o"
x86_64-w64-mingw32-ar rcs "$PREFIX/lib/libcsv.a" "$WORK/build/libcsv.o"
cp "$CSV/csv.h" "$PREFIX/include/"
touch "$PREFIX/.complete"
echo "$PREFIX"
