#!/usr/bin/env bash
# Installs the Debian packages the editor needs to build, test and run.
# Quick when everything is already there: it only calls apt-get when a package is missing.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build ccache pkg-config git
  clang libclang-rt-dev lld
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6opengl6-dev
  qt6-tools-dev qt6-tools-dev-tools libgl1-mesa-dev
  portaudio19-dev zlib1g-dev libzip-dev
  libgstreamer1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-alsa lame
  gstreamer1.0-plugins-bad
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  rsync mediainfo udisks2 pulseaudio-utils
  xvfb xauth x11-utils imagemagick valgrind openbox
  libxcb1-dev
  fonts-dejavu-core fonts-liberation2
  pulseaudio
  fuse3 python3-fusepy
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
