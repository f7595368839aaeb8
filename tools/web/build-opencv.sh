#!/usr/bin/env bash
# Builds OpenCV for the web build's page recogniser with Emscripten, from Debian's source packages
# of OpenCV and zlib: static, only the modules the recogniser uses (core, imgproc, features2d,
# calib3d, video, flann), WebAssembly SIMD, no threads, no image codecs. Installs into the web
# build's third-party prefix beside the other libraries; each library is cached by its source
# package's version (a stamp in PREFIX/lib), so a second run does nothing. Prints the prefix.
# Usage: tools/web/build-opencv.sh [PREFIX] (default build/web-deps/prefix); JOBS=N sets the jobs.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
deps=$root/build/web-deps
prefix=${1:-$deps/prefix}
jobs=${JOBS:-4}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$deps" "$prefix/include" "$prefix/lib"

source tools/web/debian_sources.sh

# zlib, which OpenCV's core links; compiled file by file (no configure step to run).
build_zlib() {
  local version
  version=$(source_version zlib)
  [ -n "$version" ] && [ -f "$prefix/lib/.zlib-$version" ] && return 0
  local src
  src=$(fetch_source zlib)
  version=$(basename "$src" | sed 's/^zlib-//')
  local obj=$deps/obj/zlib-$version
  rm -rf "$obj" && mkdir -p "$obj"
  cp "$src/zconf.h.in" "$obj/zconf.h"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    emcc -O2 -DZ_HAVE_UNISTD_H -I"$obj" -I"$src" -c "$src/$c.c" -o "$obj/$c.o"
  done
  rm -f "$prefix/lib/libz.a"
  emar rcs "$prefix/lib/libz.a" "$obj"/*.o
  cp -p "$obj/zconf.h" "$src/zlib.h" "$prefix/include/"
  rm -f "$prefix"/lib/.zlib-*
  touch "$prefix/lib/.zlib-$version"
}

build_opencv() {
  local version
  version=$(source_version opencv)
  [ -n "$version" ] && [ -f "$prefix/lib/.opencv-$version" ] && return 0
  local src
  src=$(fetch_source opencv)
  version=$(basename "$src" | sed 's/^opencv-//')
  local obj=$deps/obj/opencv-$version
  rm -rf "$obj"
  local off=()
  for w in JPEG PNG TIFF WEBP OPENJPEG JASPER OPENEXR PROTOBUF ADE QUIRC LAPACK EIGEN IPP ITT \
    OPENCL OPENCL_SVM OPENCLAMDFFT OPENCLAMDBLAS VA VA_INTEL TBB OPENMP PTHREADS_PF FFMPEG \
    GSTREAMER GTK QT VTK V4L 1394 OPENVX CAROTENE FLATBUFFERS IMGCODEC_HDR IMGCODEC_SUNRASTER \
    IMGCODEC_PXM IMGCODEC_PFM GDAL GDCM OPENNI OPENNI2 CUDA VULKAN HALIDE OBSENSOR; do
    off+=("-DWITH_$w=OFF")
  done
  # -msimd128 lets OpenCV's WebAssembly intrinsics compile; CPU_BASELINE/DISPATCH empty because
  # the x86 and ARM instruction sets have no meaning here.
  emcmake cmake -S "$src" -B "$obj" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_C_FLAGS=-msimd128 -DCMAKE_CXX_FLAGS=-msimd128 \
    -DBUILD_LIST=core,imgproc,features2d,calib3d,video,flann \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTS=OFF -DBUILD_PERF_TESTS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_opencv_apps=OFF -DBUILD_DOCS=OFF -DBUILD_JAVA=OFF -DBUILD_opencv_python3=OFF \
    -DBUILD_ZLIB=OFF -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DCPU_BASELINE= -DCPU_DISPATCH= -DCV_ENABLE_INTRINSICS=ON -DCV_TRACE=OFF \
    -DOPENCV_GENERATE_PKGCONFIG=OFF -DINSTALL_CREATE_DISTRIB=OFF "${off[@]}" >"$deps/opencv-configure.log" 2>&1 ||
    { tail -n 30 "$deps/opencv-configure.log" >&2; exit 1; }
  cmake --build "$obj" -j"$jobs" >"$deps/opencv-build.log" 2>&1 ||
    { grep -m5 -A5 'error' "$deps/opencv-build.log" >&2; exit 1; }
  rm -rf "$prefix/include/opencv4" "$prefix"/lib/libopencv_* "$prefix/lib/cmake/opencv4"
  cmake --install "$obj" >/dev/null
  rm -f "$prefix"/lib/.opencv-*
  touch "$prefix/lib/.opencv-$version"
}

build_zlib
build_opencv
echo "$prefix"
