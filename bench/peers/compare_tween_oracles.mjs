// Oracle comparison of the tween engine: reads the engine's values (JSON from `tween_bench
// --dump-values`) and compares them with independent implementations: Penner easing equations,
// a 3D library's uniform Catmull-Rom curve and its YXZ Euler-from-quaternion conversion. Prints the
// largest difference per function; fails (exit 1) when a function that should agree does not.
// Functions whose formula knowingly differs from the standard one are listed, not failed.
import { readFileSync } from 'node:fs';
import Easing from 'easing-functions';
import * as THREE from 'three';

const ours = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const tolerance = 2e-5;  // 32-bit floats against 64-bit references
let failures = 0;

const standard = {
  EASE_OUT_QUAD: Easing.Quadratic.Out, EASE_IN_QUAD: Easing.Quadratic.In, EASE_IN_OUT_QUAD: Easing.Quadratic.InOut,
  EASE_IN_CUBIC: Easing.Cubic.In, EASE_OUT_CUBIC: Easing.Cubic.Out, EASE_IN_OUT_CUBIC: Easing.Cubic.InOut,
  EASE_IN_QUART: Easing.Quartic.In, EASE_OUT_QUART: Easing.Quartic.Out, EASE_IN_OUT_QUART: Easing.Quartic.InOut,
  EASE_IN_QUINT: Easing.Quintic.In, EASE_OUT_QUINT: Easing.Quintic.Out, EASE_IN_OUT_QUINT: Easing.Quintic.InOut,
  EASE_IN_SINE: Easing.Sinusoidal.In, EASE_OUT_SINE: Easing.Sinusoidal.Out, EASE_IN_OUT_SINE: Easing.Sinusoidal.InOut,
  EASE_IN_EXPO: Easing.Exponential.In, EASE_OUT_EXPO: Easing.Exponential.Out,
  EASE_IN_OUT_EXPO: Easing.Exponential.InOut,
  EASE_IN_CIRC: Easing.Circular.In, EASE_OUT_CIRC: Easing.Circular.Out, EASE_IN_OUT_CIRC: Easing.Circular.InOut,
  EASE_IN_BOUNCE: Easing.Bounce.In, EASE_OUT_BOUNCE: Easing.Bounce.Out, EASE_IN_OUT_BOUNCE: Easing.Bounce.InOut,
  EASE_IN_BACK: Easing.Back.In, EASE_OUT_BACK: Easing.Back.Out, EASE_IN_OUT_BACK: Easing.Back.InOut,
};
// Knowingly different from the peer: what the engine does instead.
const different = {
  EASE_IN_ELASTIC: 'period 0.3 and shift 0.075 (peer: period 0.4, shift 0.1)',
  EASE_OUT_ELASTIC: 'period 0.3 and shift 0.075 (peer: period 0.4, shift 0.1)',
  EASE_IN_OUT_ELASTIC: 'period 0.3 and shift 0.075, also in-out (peer: period 0.4, shift 0.1)',
  EASE_IN_EXPO: 'no special case at r = 0: gives 2^-10 there (peer: 0)',
  EASE_OUT_EXPO: 'no special case at r = 1: gives 1 - 2^-10 there (peer: 1)',
  EASE_SPRING: 'damped spring; no standard equation to compare with',
};
const elasticPeer = { EASE_IN_ELASTIC: Easing.Elastic.In, EASE_OUT_ELASTIC: Easing.Elastic.Out,
                      EASE_IN_OUT_ELASTIC: Easing.Elastic.InOut };

function report(name, largest, compared) {
  const ok = largest <= tolerance;
  if (!ok) failures++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name.padEnd(22)} largest difference ${largest.toExponential(2)} over ${compared} samples`);
}

console.log('Easing (s = 0, e = 1) at interior ratios, against easing-functions:');
for (const [name, values] of Object.entries(ours.eases)) {
  const peer = standard[name];
  if (!peer) continue;
  let largest = 0, compared = 0;
  for (const [r, v] of values) {
    if (r <= 0 || r >= 1) continue;  // the ends are where the engine's formulas knowingly differ
    largest = Math.max(largest, Math.abs(v - peer(r)));
    compared++;
  }
  report(name, largest, compared);
}
console.log('Known differences (listed, not failed):');
for (const [name, why] of Object.entries(different)) {
  const values = ours.eases[name] ?? [];
  const peer = elasticPeer[name] ?? standard[name];
  let largest = 0;
  if (peer) for (const [r, v] of values) largest = Math.max(largest, Math.abs(v - peer(r)));
  console.log(`note ${name.padEnd(22)} ${why}${peer ? `; largest difference ${largest.toExponential(2)}` : ''}`);
}

console.log('Uniform Catmull-Rom spline, against three.js CatmullRomCurve3 (catmullrom, tension 0.5):');
for (const path of ours.paths) {
  const points = path.values.map(([x, y, z]) => new THREE.Vector3(x, y, z));
  // The engine closes a list whose first and last values are equal; three.js closes a list
  // without the repeated end.
  const curve = path.closed ? new THREE.CatmullRomCurve3(points.slice(0, -1), true, 'catmullrom', 0.5)
                            : new THREE.CatmullRomCurve3(points, false, 'catmullrom', 0.5);
  let largest = 0;
  for (const [t, x, y, z] of path.samples) {
    const p = curve.getPoint(t);
    largest = Math.max(largest, Math.abs(p.x - x), Math.abs(p.y - y), Math.abs(p.z - z));
  }
  const scale = Math.max(1, ...path.values.flat().map(Math.abs));
  report(`${path.name} path`, largest / scale, path.samples.length);
}

console.log('Euler angles from quaternions (YXZ, degrees in [0, 360)), against three.js Euler:');
let largest = 0;
for (const [x, y, z, w, ex, ey, ez] of ours.eulers) {
  const e = new THREE.Euler().setFromQuaternion(new THREE.Quaternion(x, y, z, w), 'YXZ');
  const deg = [e.x, e.y, e.z].map(a => ((a * 180 / Math.PI) % 360 + 360) % 360);
  [ex, ey, ez].forEach((ours_, i) => {
    let d = Math.abs(ours_ - deg[i]);
    d = Math.min(d, 360 - d);  // 0 and 360 are the same angle
    largest = Math.max(largest, d);
  });
}
report('euler (degrees)', largest / 100, ours.eulers.length);  // tolerance scaled: 2e-3 degrees

process.exit(failures ? 1 : 0);
