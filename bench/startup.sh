#!/usr/bin/env bash
# Start-up time of the demo game: from starting the program to its first
# frame handed to the window (Qt on the offscreen platform, SDL on its dummy
# driver, a fresh save folder), as the median of several runs.
#   bench/startup.sh [game folder with velamor] [runs]
set -euo pipefail
game=${1:-build/demo/game}
runs=${2:-15}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cp "$game"/*.dat "$game"/velamor "$home"/
rm -f "$home"/gsave00.dat
times=()
for ((i = 0; i < runs; ++i)); do
  rm -rf "$home/data"
  t0=$(date +%s%N)
  (cd "$home" && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$home/data" \
    VELAMOR_QUIT_AT_FIRST_FRAME=1 ./velamor >/dev/null 2>&1) || true
  t1=$(date +%s%N)
  times+=($(((t1 - t0) / 1000)))
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR] = $1} END {
  printf "start-up to the first frame: median %.1f ms (min %.1f, max %.1f, %d runs)\n", a[int((NR + 1) / 2)] / 1000, a[1] / 1000, a[NR] / 1000, NR }'
