#!/usr/bin/env bash
# The engine's cost while it waits for a click: starts the demo game (Qt on
# the offscreen platform, SDL on its dummy audio driver), lets it reach its
# first page wait, then reads the process's CPU time and wake-ups (context
# switches of every thread, and of the main thread alone) over a quiet span.
#   bench/idle.sh [game folder with velamor] [seconds]
set -euo pipefail
game=${1:-build/demo/game}
span=${2:-10}
settle=${SETTLE:-3}
home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
cp "$game"/*.dat "$game"/velamor "$home"/
rm -f "$home"/gsave00.dat
(cd "$home" && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$home/data" exec ./velamor) \
  >/dev/null 2>&1 &
pid=$!
sleep "$settle"
hz=$(getconf CLK_TCK)
sample() {
  local cpu switches=0 main
  cpu=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  for t in /proc/"$pid"/task/*; do
    switches=$((switches + $(awk '/ctxt_switches/ {s += $2} END {print s}' "$t/status")))
  done
  main=$(awk '/ctxt_switches/ {s += $2} END {print s}' "/proc/$pid/task/$pid/status")
  echo "$cpu $switches $main"
}
read -r c0 s0 m0 < <(sample)
sleep "$span"
read -r c1 s1 m1 < <(sample)
awk -v c="$((c1 - c0))" -v s="$((s1 - s0))" -v m="$((m1 - m0))" -v hz="$hz" -v t="$span" 'BEGIN {
  printf "idle: %.2f %% of a core, %.0f wake-ups/s (main thread %.0f/s) over %d s\n", 100 * c / hz / t, s / t, m / t, t }'
