// The tween benchmark's value dumps, for comparisons outside the benchmark: `--dump-values` prints
// the engine's easing, spline and Euler values as JSON (bench/peers/compare_tween_oracles.mjs reads
// them); `--dump-frames` prints what the manager's pass writes over many frames, so that two builds
// of the engine can be compared byte for byte.
#pragma once

namespace ardeno::tween_dumps {

void DumpValues();
void DumpFrames();

}  // namespace ardeno::tween_dumps
