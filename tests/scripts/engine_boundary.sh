#!/usr/bin/env bash
# The engine boundary: only src/platform/backends/ and src/main/ include the third-party libraries
# (SDL, OpenGL, EGL, OpenCV, SQLite, stb, tinygltf, Emscripten's browser interfaces); every other source file under src/ reaches
# them through the platform's own interfaces.
set -u
source_dir=$(cd "$(dirname "$2")" && pwd)
cd "$source_dir" || exit 1
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2?/|SDL[_.]|GL/|GLES[0-9]*/|EGL/|KHR/|opencv2?/|sqlite3|stb_|stb/|tiny_gltf|tinygltf|emscripten)'
crossing=$(grep -rnE --include='*.cpp' --include='*.h' --include='*.hpp' --include='*.inl' "$pattern" src |
  grep -vE '^src/(platform/backends|main)/')
if [ -n "$crossing" ]; then
  echo "third-party includes outside src/platform/backends/ and src/main/:"
  echo "$crossing"
  exit 1
fi
grep -rqE --include='*.cpp' "$pattern" src/platform/backends || { echo "the check matches no include at all"; exit 1; }
echo "only the backends and the executable include the third-party libraries"
