#!/usr/bin/env bash
# Builds the third-party libraries of the web build with Emscripten, from Debian's source packages
# (libdeflate; SQLite, whose single-file source the package's own build makes with the host's
# compiler and Tcl), and stages the header-only ones of Debian's -dev packages (stb, tinygltf and its
# JSON reader) beside them. Each library is cached in build/web-deps/NAME-VERSION, keyed by the
# source package's version, so a second run does nothing. Prints the prefix the web preset uses.
# Usage: tools/web/build-deps.sh [PREFIX] (default build/web-deps/prefix)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
deps=$root/build/web-deps
prefix=${1:-$deps/prefix}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$deps" "$prefix/include" "$prefix/lib"

source tools/web/debian_sources.sh

build_libdeflate() {
  local version stamp
  version=$(source_version libdeflate)
  stamp=$prefix/lib/.libdeflate-$version
  [ -n "$version" ] && [ -f "$stamp" ] && return 0
  local src
  src=$(fetch_source libdeflate)
  version=$(basename "$src" | sed 's/^libdeflate-//')
  stamp=$prefix/lib/.libdeflate-$version
  [ -f "$stamp" ] && return 0
  local obj=$deps/obj/libdeflate-$version
  rm -rf "$obj" && mkdir -p "$obj"
  for c in "$src"/lib/*.c "$src"/lib/*/*.c; do
    emcc -O2 -I"$src" -c "$c" -o "$obj/$(basename "$(dirname "$c")")_$(basename "$c" .c).o"
  done
  rm -f "$prefix/lib/libdeflate.a"
  emar rcs "$prefix/lib/libdeflate.a" "$obj"/*.o
  cp -p "$src/libdeflate.h" "$prefix/include/"
  rm -f "$prefix"/lib/.libdeflate-*
  touch "$stamp"
}

build_sqlite() {
  local version
  version=$(source_version sqlite3)
  [ -n "$version" ] && [ -f "$prefix/lib/.sqlite3-$version" ] && return 0
  local src
  src=$(fetch_source sqlite3)
  version=$(basename "$src" | sed 's/^sqlite3-//')
  [ -f "$prefix/lib/.sqlite3-$version" ] && return 0
  local obj=$deps/obj/sqlite3-$version
  rm -rf "$obj" && mkdir -p "$obj"
  (cd "$obj" && "$src/configure" --quiet >/dev/null && make -s sqlite3.c >/dev/null)
  # One thread, no extensions to load: the browser build has neither.
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c "$obj/sqlite3.c" -o "$obj/sqlite3.o"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$obj/sqlite3.o"
  cp -p "$obj/sqlite3.h" "$prefix/include/"
  rm -f "$prefix"/lib/.sqlite3-*
  touch "$prefix/lib/.sqlite3-$version"
}

# Header-only libraries, copied from the installed -dev packages so that the web build's include
# path holds them alone (not the host's C library headers).
stage_headers() {
  mkdir -p "$prefix/include/stb" "$prefix/include/nlohmann"
  cp -p /usr/include/stb/*.h "$prefix/include/stb/"
  cp -p /usr/include/tiny_gltf.h "$prefix/include/"
  cp -rp /usr/include/nlohmann/. "$prefix/include/nlohmann/"
}

tools/install-deps.sh web
build_libdeflate
build_sqlite
stage_headers
echo "$prefix"
