#!/usr/bin/env bash
# Builds the release preset with the benchmarks, runs every benchmark under bench/ and prints one
# table (bench/bench_table.py): figure, value, goal, ratio to its baseline or peer, met or missed.
# Start-up runs on two cores, everything else on one (taskset), one benchmark at a time; the
# JavaScript tween peers (tween.js, GSAP) and the minimal SDL program of the start-up run in the
# same run (bench/peers/; compare_tween.sh needs node and npm); the web page in Chromium when it is
# built (bench/web/page_bench.mjs). Usage: bench/run_all.sh [--quick]  (--quick: shorter runs and fewer recogniser views, for
# a look in a few minutes; the figures are noisier). Results: build/release/bench-results/.
# The hand-held stills (recogniser_handheld.txt) keep their own per-condition table, with their
# naive peers. BENCH_CORES="A B" picks the two cores (default: the machine's last two).
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
case "${1:-}" in
  "") ;;
  --quick) quick=1 ;;
  *) echo "usage: bench/run_all.sh [--quick]" >&2; exit 2 ;;
esac
build=$PWD/build/release
out=$build/bench-results
cores=${BENCH_CORES:-"$(($(nproc) - 2)) $(($(nproc) - 1))"}
read -r core_a core_b <<<"$cores"

# Python for the table, Node.js and npm for the JavaScript peers (unless a node is on PATH).
tools/install-deps.sh bench
cmake --preset release -DARDENO_BUILD_BENCH=ON >/dev/null
cmake --build --preset release -j"${BUILD_JOBS:-6}"
rm -rf "$out"
mkdir -p "$out"

one_core() { taskset -c "$core_b" "$@"; }
# Google Benchmark programs: console output to NAME.txt, the figures to NAME.json.
google() {
  local name=$1
  shift
  echo "== $name"
  one_core "$build/bench/$name" --benchmark_out="$out/$name.json" --benchmark_out_format=json "$@" \
    >"$out/$name.txt" 2>"$out/$name.err" || { cat "$out/$name.err" >&2; echo "$name failed" >&2; exit 1; }
}
if [ $quick -eq 1 ]; then
  min_time=(--benchmark_min_time=0.05)
  still=(--views 100 --empty 500)
  video=(--pages 2)
  growth=(--views 100 --empty 100 --max 100)
  handheld=(--per 13 --empty 30 --starts 4)
else
  min_time=()
  still=()
  video=()
  growth=()
  handheld=()
fi

google engine_frame_bench "${min_time[@]}"
google menu_bench "${min_time[@]}"
google preferences_bench "${min_time[@]}"
google showroom_bench
google interior_bench "${min_time[@]}"
google render_frame_bench "${min_time[@]}"

echo "== startup_bench (two cores${DISPLAY:+, window on $DISPLAY})"
startup=(taskset -c "$core_a,$core_b" "$build/bench/startup_bench" --benchmark_out="$out/startup_bench.json"
  --benchmark_out_format=json)
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  startup=(xvfb-run -a -s "-screen 0 1280x720x24" "${startup[@]}")
fi
"${startup[@]}" >"$out/startup_bench.txt" 2>"$out/startup_bench.err" || { cat "$out/startup_bench.err" >&2; exit 1; }

# The recogniser benchmarks print their own tables and work in the build folder.
for run in "recogniser_still ${still[*]}" "recogniser_video ${video[*]}" "recogniser_growth ${growth[*]}" \
  "recogniser_handheld ${handheld[*]}"; do
  read -r -a command <<<"$run"
  echo "== ${command[*]}"
  (cd "$build" && one_core "./${command[0]}" "${command[@]:1}" >"$out/${command[0]}.txt" 2>"$out/${command[0]}.err") ||
    { cat "$out/${command[0]}.err" >&2; echo "${command[0]} failed" >&2; exit 1; }
done

echo "== tween_bench with the JavaScript peers (bench/peers/compare_tween.sh)"
taskset -c "$core_b" bench/peers/compare_tween.sh "$build" --benchmark_out="$out/tween_bench.json" \
  --benchmark_out_format=json --peer_runs=3 >"$out/tween_bench.txt" 2>"$out/tween_bench.err" ||
  { cat "$out/tween_bench.err" >&2; echo "tween_bench failed" >&2; exit 1; }

# The web page in Chromium, on the two start-up cores, when the site and the browser test's driver
# are built (tools/web/build-site.sh --test-driver).
if [ -f build/web/site/sw.js ] && [ -d tests/web/node_modules/puppeteer-core ] && [ -x /usr/bin/chromium ]; then
  echo "== web page (Chromium, two cores)"
  taskset -c "$core_a,$core_b" node bench/web/page_bench.mjs build/web/site bench/web tests/web \
    "$([ $quick -eq 1 ] && echo 3 || echo 9)" >"$out/web_page.json" 2>"$out/web_page.err" ||
    { cat "$out/web_page.err" >&2; echo "web page benchmark failed" >&2; exit 1; }
else
  echo "== web page: not run (no web build with its test driver: tools/web/build-site.sh --test-driver)"
fi

echo
python3 bench/bench_table.py "$out" | tee "$out/table.txt"
