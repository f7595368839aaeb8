#!/usr/bin/env bash
# Installs the Debian packages that building, running, testing and fuzzing Ardeno Catalogue need,
# when they are missing (apt-get; through sudo when not root). Safe to run again: it installs
# nothing that is already there and prints nothing then. `tools/install-deps.sh bench` adds what
# the benchmarks need: Python for their table, and Node.js with npm for their JavaScript peers
# unless a `node` is already on PATH from elsewhere (Debian's npm would conflict with it).
# `tools/install-deps.sh web` adds what building, serving and testing the web build need:
# Emscripten, dpkg-dev (to unpack source packages), Tcl (SQLite's source build), the JSON reader's
# headers, Python (the static server), openssl (the certificate of the HTTPS server for phones),
# Chromium with its sandbox and Node.js (the browser tests), the same way. It prints one line per
# stage; apt's and dpkg's own output goes to a log file (ARDENO_INSTALL_LOG, default
# ~/.cache/ardeno-catalogue/install.log), whose end is shown when a stage fails.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format pkg-config
  # clang's sanitizer and libFuzzer runtimes (only recommended by clang, so named here)
  libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libstb-dev libdeflate-dev libsdl2-dev libopencv-dev libtinygltf-dev libcairo2-dev
  libgl-dev libopengl-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  xvfb xauth sqlite3
)

for group in "$@"; do
  case $group in
    bench)
      packages+=(python3)
      command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
      ;;
    web)
      # chromium-sandbox: the browser's own sandbox where user namespaces are not to be had
      packages+=(emscripten dpkg-dev tcl make gcc nlohmann-json3-dev python3 openssl chromium chromium-sandbox)
      command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
      ;;
    *) echo "usage: tools/install-deps.sh [bench] [web]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

log=${ARDENO_INSTALL_LOG:-${XDG_CACHE_HOME:-$HOME/.cache}/ardeno-catalogue/install.log}
mkdir -p "$(dirname "$log")"
: >"$log"

as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: ${#missing[@]} Debian packages are missing and installing them needs root;" \
      "as root, run: apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "install-deps: installing ${#missing[@]} Debian packages needs root: sudo runs apt-get" \
    "(it may ask for your password)"
  # sudo resets the environment; env passes the non-interactive front-end through to apt and dpkg.
  as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
fi

stage() {  # stage DESCRIPTION COMMAND...: runs COMMAND into the log, one line of ours about it
  local what=$1
  shift
  local started=$SECONDS
  echo "== $*" >>"$log"
  if ! "$@" >>"$log" 2>&1; then
    echo "install-deps: $what failed; the end of $log:" >&2
    tail -n 15 "$log" >&2
    exit 1
  fi
  echo "install-deps: $what: done in $((SECONDS - started)) s"
}

stage "updating the package lists (log: $log)" "${as_root[@]}" apt-get update -q
# apt's own summary (how many packages with their dependencies, the download and disk sizes),
# read from a dry run before the real one.
summary=$("${as_root[@]}" apt-get install --no-install-recommends --assume-no "${missing[@]}" 2>&1 || true)
count=$(sed -n 's/.* \([0-9][0-9]*\) newly installed.*/\1/p' <<<"$summary" | head -1)
download=$(sed -n 's/^Need to get \([^ ]* [^ ]*\).*/\1/p' <<<"$summary" | head -1)
disk=$(sed -n 's/^After this operation, \([^ ]* [^ ]*\) of additional disk space.*/\1/p' <<<"$summary" | head -1)
echo "install-deps: ${missing[*]}"
what="installing ${count:-the} packages with their dependencies (${download:-?} to download, ${disk:-?} on disk)"
stage "$what" "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
