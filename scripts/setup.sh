#!/usr/bin/env bash
# Installs the Debian packages Velamor needs to build, test and run.
# As root it installs what is missing; otherwise it prints the one command to
# run and stops.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libsndfile1-dev
          qt6-base-dev qt6-multimedia-dev libsdl2-dev libasound2-dev libogg-dev libvorbis-dev libpng-dev
          zlib1g-dev libfreetype-dev libfontconfig-dev libdeflate-dev clang libclang-rt-14-dev
          fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n locales
          libtheora-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -ne 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
  else
    echo "Velamor needs these packages. Run:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

# A locale with a decimal comma, for the test that the script's numbers are
# read whatever the process locale is.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [ "$(id -u)" -eq 0 ]; then
    sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen > /dev/null
  else
    echo "The locale test needs de_DE.UTF-8. Run:"
    echo "  sudo sh -c \"echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen && locale-gen\""
  fi
fi
