#!/usr/bin/env bash
# Installs the Debian packages Velamor needs to build, test and run.
# As root it installs what is missing; otherwise it prints the one command to
# run and stops.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libsndfile1-dev
          qt6-base-dev qt6-multimedia-dev libsdl2-dev libogg-dev libvorbis-dev libpng-dev
          zlib1g-dev libfreetype-dev libfontconfig-dev libdeflate-dev clang libclang-rt-14-dev
          fonts-ipafont-gothic fonts-ipafont-mincho
          libtheora-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "Velamor needs these packages. Run:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
