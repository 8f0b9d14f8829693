#!/usr/bin/env bash
# Builds Velamor, its tools and the demo game (no tests), then starts the demo in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Only what the demo needs: the engine, the packing tools and the game.
cmake --build build --target velamor velamor-pack demo_game
if [ ! -f build/demo/game/dSy.dat ] || [ ! -x build/demo/game/velamor ]; then
  echo "No demo game is there yet: build/velamor is built, but it has no game to run."
  exit 0
fi
exec build/demo/game/velamor
