#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need (skips what is there).
set -euo pipefail
PKGS=(cmake g++ make pkg-config
      freeglut3-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
      libstb-dev zlib1g-dev libvorbis-dev libogg-dev libasound2-dev
      libgtest-dev googletest libbenchmark-dev
      fonts-dejavu-core xvfb xauth xdotool x11-utils
      clang libclang-rt-14-dev)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
