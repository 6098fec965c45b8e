#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need.
# Idempotent: asks apt-get only for packages that dpkg does not report as installed.
# usage: scripts/install-deps.sh [desktop|test|web|package|windows|all]...   (default: desktop)
#   all: every group, as `make test` installs them before its first stage
set -euo pipefail

# Reading aloud on Linux: speech-dispatcher's client library to build with, and the service with
# espeak-ng (which has a Korean voice) to hear it. utf8proc: Unicode for players' names.
desktop=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
         libfontconfig-dev libcsv-dev fonts-noto-cjk libspeechd-dev speech-dispatcher
         speech-dispatcher-espeak-ng libutf8proc-dev)
# The black-box window tests run the game under Xvfb, one of them inside openbox (a window manager
# that frames the window), found with wmctrl. The format check runs Prettier and ESLint on node.
test=(libgtest-dev libgmock-dev libbenchmark-dev clang-format xvfb xauth xdotool wmctrl openbox valgrind
      clang libclang-rt-14-dev python3 python3-xlib chromium
      nlohmann-json3-dev python3-fonttools python3-brotli nodejs)
# The browser build: the toolchain, the font cut down to the game's texts (fontTools, with brotli
# for WOFF2), the app icons rendered from the game's SVG icon, and Chromium with node for its tests.
web=(emscripten ninja-build dpkg-dev python3-fonttools python3-brotli librsvg2-bin chromium nodejs)
# Building the .deb and checking it: the build folder also compiles the unit tests (GoogleTest);
# policy (lintian), the menu entry, the AppStream file, the icon's PNG sizes, and the unpacked
# copy's run under Xvfb.
package=(libgtest-dev libgmock-dev dpkg-dev file lintian desktop-file-utils appstream
         librsvg2-bin xvfb python3-xlib)
# The Windows cross build, its tests under Wine on Xvfb, and its installer. Wine comes without its
# recommends, which would pull in dozens of media packages the tests never use.
windows=(g++-mingw-w64-x86-64-posix mingw-w64-tools cmake ninja-build dpkg-dev wine64 wine
         xvfb xauth xdotool wmctrl openbox nsis zip fonts-noto-cjk python3 python3-xlib)

wanted=()
for group in "${@:-desktop}"; do
  case "$group" in
    desktop) wanted+=("${desktop[@]}") ;;
    test) wanted+=("${desktop[@]}" "${test[@]}") ;;
    web) wanted+=("${web[@]}") ;;
    package) wanted+=("${desktop[@]}" "${package[@]}") ;;
    windows) wanted+=("${windows[@]}") ;;
    all) wanted+=("${desktop[@]}" "${test[@]}" "${web[@]}" "${package[@]}" "${windows[@]}") ;;
    *) echo "unknown package group: $group" >&2; exit 2 ;;
  esac
done

missing=()
declare -A seen=()
for pkg in "${wanted[@]}"; do
  [ -n "${seen[$pkg]:-}" ] && continue
  seen[$pkg]=1
  # nodejs may come from outside Debian's archive; a working node and npm are enough.
  if [ "$pkg" = nodejs ] && command -v node >/dev/null && command -v npm >/dev/null; then continue; fi
  # Installed means unpacked and configured: a package removed with its configuration files
  # left behind is still known to dpkg (status "config-files") but has no programs.
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null)" = installed ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
