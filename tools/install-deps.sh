#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Ardeno Catalogue need, when
# they are missing (apt-get; through sudo when not root). Safe to run again: it installs nothing
# that is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libstb-dev libdeflate-dev libsdl2-dev libopencv-dev libtinygltf-dev libcairo2-dev
  libgl-dev libopengl-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  xvfb xauth sqlite3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
