#!/usr/bin/env bash
# Builds the static wasm libraries the browser build links (SDL2, freetype, SDL2_ttf, SDL2_image,
# libcsv for the page's progress report) from Debian's
# own source packages with Debian's emscripten, once per set of versions, into a cache folder
# outside the clone. Prints the folder (the prefix to give CMake) on its last line.
#
# usage: scripts/wasm-deps.sh            (KARUBIN_WASM_CACHE overrides the cache root)
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
JOBS=${JOBS:-$(nproc)}
SEED="$here/sdl2-emscripten-initcache.cmake"

# Debian's emscripten runs its JS tools with node; a node from elsewhere does not look in
# /usr/share/nodejs, where node-acorn lives. emcc also wants Debian's python, not a pyenv shim.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EMSDK_PYTHON=/usr/bin/python3
export DEBIAN_FRONTEND=noninteractive

. "$here/debian-sources.sh"

emver=$(dpkg-query -W -f '${Version}' emscripten 2>/dev/null || true)
if [ -z "$emver" ]; then
  "$here/install-deps.sh" web
  emver=$(dpkg-query -W -f '${Version}' emscripten)
fi
# The key names every input that changes the libraries: the compiler, the sources, the
# seed file and RECIPE, which is raised whenever the build flags below change.
RECIPE=2
recipe="r${RECIPE}-$(sha256sum "$SEED" | cut -c1-8)"
key="em${emver}_sdl2-$(version_of libsdl2-dev)_ft-$(version_of libfreetype-dev)_ttf-$(version_of libsdl2-ttf-dev)_img-$(version_of libsdl2-image-dev)_csv-$(version_of libcsv-dev)_${recipe}"
key=${key//[^A-Za-z0-9._+-]/_}
root=${KARUBIN_WASM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/karubin-wasm}
PREFIX="$root/$key"
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/karubin-wasm.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
rm -rf "$PREFIX"

command -v ninja >/dev/null && command -v dpkg-source >/dev/null || "$here/install-deps.sh" web

mkdir -p "$WORK/src" "$WORK/build"
cd "$WORK/src"
fetch_sources "$WORK/source.log" libsdl2/bookworm libsdl2-ttf/bookworm libsdl2-image/bookworm \
  freetype/bookworm libcsv/bookworm

cm() { # configure, build and install one library into PREFIX; its log is shown when it fails
  local name=$1 src=$2; shift 2
  local build="$WORK/build/$name"
  echo "wasm-deps: building $name" >&2
  if ! { emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
           -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" "$@" &&
         cmake --build "$build" -j"$JOBS" && cmake --install "$build"; } >"$build.log" 2>&1; then
    tail -n 40 "$build.log" >&2
    exit 1
  fi
}
SDL=$(ls -d "$WORK"/src/libsdl2-2.*/) FT=$(ls -d "$WORK"/src/freetype-2.*/) TTF=$(ls -d "$WORK"/src/libsdl2-ttf-2.*/)
IMG=$(ls -d "$WORK"/src/libsdl2-image-2.*/)
# TrueType outlines need none of zlib, png, bzip2, brotli or harfbuzz.
cm freetype "$FT" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE \
   -DFT_DISABLE_PNG=TRUE -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
# No threads: they would need a cross-origin isolated page. The seed holds SDL2's configure-check
# results for this emscripten and SDL2 and only saves time; the result is the same without it.
cm sdl2 "$SDL" -C "$SEED" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
cm sdl2_ttf "$TTF" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
# Pictures decode with the bundled stb_image (PNG and JPEG); no codec library is needed.
cm sdl2_image "$IMG" -DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
   -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
   -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
# libcsv is one C file; its autotools build would only add a configure run.
CSV=$(ls -d "$WORK"/src/libcsv-3.*/)
echo "wasm-deps: building libcsv" >&2
mkdir -p "$PREFIX/lib" "$PREFIX/include"
emcc -O2 -c "$CSV/libcsv.c" -I"$CSV" -o "$WORK/build/libcsv.o"
emar rcs "$PREFIX/lib/libcsv.a" "$WORK/build/libcsv.o"
cp "$CSV/csv.h" "$PREFIX/include/"
touch "$PREFIX/.complete"
echo "$PREFIX"
