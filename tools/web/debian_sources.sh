# Shell functions for the web build's third-party libraries (build-deps.sh, build-opencv.sh):
# Debian's source packages, fetched with apt-get source and unpacked once per version under
# $deps/src. Sourced, not run; the caller sets deps (the cache folder).

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# Source packages come from the same archive as the binary ones: a deb-src entry mirroring each
# deb entry of the system's sources, added when no source entry exists yet.
enable_sources() {
  local list=/etc/apt/sources.list.d/ardeno-web-sources.sources
  [ -f "$list" ] && return 0
  local from=/etc/apt/sources.list.d/debian.sources
  if [ ! -f "$from" ]; then
    echo "web sources: no $from to take the archive's address from" >&2
    exit 1
  fi
  sed 's/^Types: deb$/Types: deb-src/' "$from" | "${sudo_cmd[@]}" tee "$list" >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq
}

# The version apt-get source would fetch (the candidate), read from its .dsc file's name.
source_version() {
  { apt-get source --print-uris -qq "$1" 2>/dev/null || true; } |
    sed -n "s/^'[^']*' $1_\(.*\)\.dsc .*/\1/p" | head -n1
}

# fetch_source NAME: unpacks Debian's source of NAME into $deps/src and prints its folder.
fetch_source() {
  local name=$1 version
  version=$(source_version "$name")
  if [ -z "$version" ]; then
    enable_sources
    version=$(source_version "$name")
  fi
  [ -n "$version" ] || { echo "web sources: no source package $name" >&2; exit 1; }
  local dir=$deps/src/$name-$version
  if [ ! -d "$dir" ]; then
    rm -rf "$deps/src/tmp-$name" && mkdir -p "$deps/src/tmp-$name"
    (cd "$deps/src/tmp-$name" && apt-get source -qq "$name" >/dev/null 2>&1)
    local unpacked
    unpacked=$(find "$deps/src/tmp-$name" -mindepth 1 -maxdepth 1 -type d | head -n1)
    mv "$unpacked" "$dir"
    rm -rf "$deps/src/tmp-$name"
  fi
  echo "$dir"
}
