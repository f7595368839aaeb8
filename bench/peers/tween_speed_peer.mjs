// Speed peer of the tween engine's benchmark: a widely used JavaScript tween engine updating N
// three-component tweens (endless, back and forth, mixed easings) once per frame under Node.
// Prints one JSON line {"tweens": N, "ns_per_tween": x}. Run by tween_bench; needs `npm install`.
import { Easing, Group, Tween } from '@tweenjs/tween.js';

const count = Number(process.argv[2] ?? 100);
const easings = [Easing.Linear.None, Easing.Quadratic.Out, Easing.Cubic.InOut, Easing.Sinusoidal.In,
                 Easing.Exponential.Out, Easing.Back.In, Easing.Bounce.Out, Easing.Elastic.Out];
const group = new Group();
for (let i = 0; i < count; i++) {
  const target = { x: 0, y: 0, z: 0 };
  const tween = new Tween(target, group)
    .to({ x: 1 + i, y: 2, z: 3 }, 1000)
    .easing(easings[i % easings.length])
    .repeat(Infinity)
    .yoyo(true);
  tween.start(0);
}

let now = 0;
const frame = () => { now += 1000 / 60; group.update(now); };
for (let i = 0; i < 2000; i++) frame();  // warm-up for the JIT
const frames = Math.max(200, Math.floor(2e7 / count));
const start = process.hrtime.bigint();
for (let i = 0; i < frames; i++) frame();
const elapsed = Number(process.hrtime.bigint() - start);
console.log(JSON.stringify({ tweens: count, ns_per_tween: elapsed / (frames * count) }));
