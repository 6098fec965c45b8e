#!/usr/bin/env bash
# Measures the running game's CPU use, from outside the process, while it waits on the menu
# and on an unanswered question in a real X window (Xvfb), and its peak memory.
# usage: scripts/measure-idle-cpu.sh [build folder] [seconds]
set -euo pipefail
build=${1:-build}
seconds=${2:-10}
data=$(mktemp -d)
# An installed copy keeps its session log in the per-user data folder, here a temporary one,
# so this run stays out of the checkout's own log.
cmake --install "$build" --component game --prefix "$data/prefix" >/dev/null
program=$data/prefix/games/karubin
trap 'kill $game 2>/dev/null; wait $game 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$data"' EXIT

Xvfb -displayfd 9 -screen 0 1920x1080x24 -nolisten tcp 9>"$data/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$data/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$data/display")
XDG_DATA_HOME=$data SDL_AUDIODRIVER=dummy "$program" >/dev/null &
game=$!
sleep 3
window=$(timeout 20 xdotool search --sync --class karubin | head -n 1)

ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
measure() {
  local before after hz
  hz=$(getconf CLK_TCK)
  before=$(ticks); sleep "$seconds"; after=$(ticks)
  awk -v b="$before" -v a="$after" -v s="$seconds" -v hz="$hz" -v what="$1" \
    'BEGIN { printf "%-28s %5.1f %% of one core\n", what, 100 * (a - b) / hz / s }'
}
measure "waiting on the menu"
xdotool windowfocus --sync "$window" key space
sleep 1
measure "waiting on a question"
printf '%-28s %5d MiB\n' "peak memory (VmHWM)" "$(awk '/VmHWM/ {print int($2 / 1024)}' /proc/$game/status)"
