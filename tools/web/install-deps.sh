#!/usr/bin/env bash
# Installs the Debian packages that building, serving and testing the web build need, when they
# are missing: Emscripten, dpkg-dev (to unpack source packages), Tcl (SQLite's source build), the
# JSON reader's headers, Python (the static server) and Chromium (the browser tests). Safe to run
# again.
set -euo pipefail

packages=(emscripten dpkg-dev tcl make gcc nlohmann-json3-dev libstb-dev libtinygltf-dev python3 chromium)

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
