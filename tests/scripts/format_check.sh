#!/usr/bin/env bash
# The code base keeps the repository's clang-format style: every C++ file under src/, tests/,
# bench/, fuzz/ and tools/ is unchanged by clang-format.
set -u
source_dir=$(cd "$(dirname "$2")" && pwd)
cd "$source_dir" || exit 1
command -v clang-format >/dev/null || { echo "clang-format is not installed"; exit 1; }
bad=()
while IFS= read -r file; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || bad+=("$file")
done < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' \
           'tools/*.cpp' 'tools/*.h' 2>/dev/null || find src tests bench fuzz tools -name '*.cpp' -o -name '*.h')
if [ ${#bad[@]} -gt 0 ]; then
  echo "not in the clang-format style (run clang-format -i on them):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "every file keeps the style"
