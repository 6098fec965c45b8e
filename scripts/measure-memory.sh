#!/usr/bin/env bash
# Peak resident memory (VmHWM) of the running game against a bare SDL program that opens a
# 1440 x 900 window and presents a filled surface, both in a real X window (Xvfb). The bare
# program runs twice: with SDL's default window surface on X (an OpenGL texture), and with X's
# own image transfer, which the game asks for; the second is the like-for-like comparison.
# usage: scripts/measure-memory.sh [build folder]
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
cmake --install "$build" --component game --prefix "$work/prefix" >/dev/null

cat >"$work/bare.c" <<'C'
#include <SDL.h>
int main(void) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          1440, 900, SDL_WINDOW_RESIZABLE);
    for (int frame = 0; frame < 600; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {}
        SDL_Surface* screen = SDL_GetWindowSurface(window);
        SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, 252, 249, 244));
        SDL_UpdateWindowSurface(window);
        SDL_Delay(16);
    }
    SDL_Quit();
    return 0;
}
C
cc -O2 "$work/bare.c" -o "$work/bare" $(pkg-config --cflags --libs sdl2)

Xvfb -displayfd 9 -screen 0 1920x1080x24 -nolisten tcp 9>"$work/display" 2>/dev/null &
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display") SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$work

peak() { awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }

bare_peak() {
    "$work/bare" &
    local bare=$!
    sleep 4
    peak $bare
    kill $bare; wait $bare 2>/dev/null || true
}
bare_default=$(bare_peak)
bare_native=$(SDL_FRAMEBUFFER_ACCELERATION=0 bare_peak)

"$work/prefix/games/karubin" >/dev/null &
game=$!
window=$(timeout 20 xdotool search --sync --class karubin | head -n 1)
sleep 1
# The guide, then a game's first level played to its summary (the focus moved, five answers,
# each with its feedback).
xdotool windowfocus --sync "$window" key i; sleep 1
xdotool key Escape key space; sleep 0.5
for _ in 1 2 3 4 5; do xdotool key Down key Return; sleep 1.6; done
game_peak=$(peak $game)
kill $game; wait $game 2>/dev/null || true

printf '%-58s %7s MiB\n' \
  "bare SDL program, 1440 x 900 window, SDL's default surface" "$bare_default" \
  "bare SDL program, 1440 x 900 window, X's image transfer" "$bare_native" \
  "the game (guide, a level to its summary)" "$game_peak"
awk -v a="$game_peak" -v b="$bare_native" -v c="$bare_default" 'BEGIN {
    printf "%-58s %7.1f MiB\n", "the game over the bare program, like for like", a - b
    printf "%-58s %7.1f MiB\n", "the game over the bare program with SDL'"'"'s default", a - c }'
