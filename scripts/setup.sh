#!/usr/bin/env bash
# Installs what the game needs to build, test and run on a Debian 12 machine,
# and fetches the game's font. Shared by ./run and ./test; does nothing that
# is already done.
#
# Usage: scripts/setup.sh [PACKAGE...]
#   PACKAGE  a Debian package a caller needs as well (the fuzz campaign asks
#            for its compiler)
set -euo pipefail

# Package names only: an argument starting with a dash would reach apt-get
# as an option.
for p in "$@"; do
  if ! [[ "$p" =~ ^[a-z0-9][a-z0-9+.-]+$ ]]; then
    echo "setup: takes the names of Debian packages, not ${p:-''}" >&2
    sed -n 's/^# \(Usage: \)/\1/p' "$0" >&2
    exit 2
  fi
done

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  build-essential cmake ninja-build pkg-config git ca-certificates
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgl-dev libopengl-dev libgl1-mesa-dri libglx-mesa0 libpng-dev zlib1g-dev libfreetype-dev
  libvorbis-dev libogg-dev libx11-dev
  xvfb xauth xfonts-base x11-utils xdotool
  nodejs npm
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# A machine may already carry node and npm from elsewhere.
if command -v npm >/dev/null 2>&1; then
  missing=("${missing[@]/nodejs}")
  missing=("${missing[@]/npm}")
fi
pending=()
for p in "${missing[@]}"; do [ -n "$p" ] && pending+=("$p"); done

if [ "${#pending[@]}" -gt 0 ]; then
  echo "setup: installing ${pending[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${pending[@]}"
fi

# The font: Titillium Web Bold from its npm package, at a pinned version,
# checked by its sha256.
font_package="@expo-google-fonts/titillium-web@0.4.1"
font_file="700Bold/TitilliumWeb_700Bold.ttf"
font_sha256="fe3d6895510631f14e0bff85e487b32be20972364a457e7df4047b58f41559c2"
font_dir="$root/build/deps/font"
font="$font_dir/Titillium-Bold.ttf"

if [ ! -f "$font" ] || ! echo "$font_sha256  $font" | sha256sum --check --status; then
  echo "setup: fetching the font $font_package"
  rm -rf "$font_dir"
  mkdir -p "$font_dir/pack"
  (cd "$font_dir/pack" && npm pack --silent "$font_package" >/dev/null)
  tar -xzf "$font_dir"/pack/*.tgz -C "$font_dir/pack"
  if ! echo "$font_sha256  $font_dir/pack/package/$font_file" | sha256sum --check --status; then
    echo "setup: the font file does not have the expected sha256; refusing it" >&2
    rm -rf "$font_dir"
    exit 1
  fi
  cp "$font_dir/pack/package/$font_file" "$font"
  cp "$font_dir/pack/package/LICENSE_FONT" "$font_dir/Titillium-Bold-OFL.txt"
  rm -rf "$font_dir/pack"
fi
