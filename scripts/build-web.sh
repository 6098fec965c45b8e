#!/usr/bin/env bash
# Builds the browser version into build-web/: the host page, karubin.js and karubin.wasm, the
# font the page shares with the game, and the installable app's manifest, icons and service
# worker. Any static web server can serve the folder as it is. The wasm libraries come from
# scripts/wasm-deps.sh's cache and utf8proc from scripts/utf8proc-deps.sh's (a folder of its own,
# so that it never makes the others be built again); CMake's own files stay in build-web/.cmake.
#
# usage: scripts/build-web.sh   (OUT overrides the output folder, JOBS the parallel jobs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
OUT=${OUT:-$root/build-web}
JOBS=${JOBS:-$(nproc)}

"$root/scripts/install-deps.sh" web
libraries=$("$root/scripts/wasm-deps.sh" | tail -n 1)
utf8proc=$("$root/scripts/utf8proc-deps.sh" wasm | tail -n 1)
prefix="$libraries;$utf8proc"

export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EMSDK_PYTHON=/usr/bin/python3

mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
cmake_dir="$OUT/.cmake"
configure=(-S "$root" -B "$cmake_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DKARUBIN_WEB_OUTPUT_DIR="$OUT")
# A fresh configure whenever these settings (or the library cache) change.
if [ ! -f "$cmake_dir/build.ninja" ] || [ "$(cat "$cmake_dir/configured-with" 2>/dev/null)" != "${configure[*]}" ]; then
  rm -rf "$cmake_dir"
  emcmake cmake "${configure[@]}" >/dev/null
  echo "${configure[*]}" >"$cmake_dir/configured-with"
fi
cmake --build "$cmake_dir" --target karubin_web_app -j"$JOBS"
echo "browser build in $OUT"
