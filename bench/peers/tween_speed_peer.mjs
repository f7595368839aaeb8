// Speed peers of the tween engine's benchmark: two widely used JavaScript tween engines under Node,
// driven by a manual clock of 1/60 s frames, doing the work that bench/tween_bench.cpp gives the
// engine and its hand-written loop (see Workload there):
//   float     N tweens of one number each, out-quad, endless back and forth, lengths 1, 2, 3 s;
//   position  N tweens of three numbers (a position), eight eases in turn, endless back and forth,
//             lengths 1, 2, 3 s, a callback at every turn that counts the turns.
// Usage: node tween_speed_peer.mjs tweenjs|gsap float|position N [--values FRAMES]
// Prints {"tweens": N, "ns_per_tween": x}; with --values, runs FRAMES frames instead and prints
// one line per tween: its values and its turns so far (for the benchmark's equality check).
import { Easing, Group, Tween } from '@tweenjs/tween.js';
import gsap from 'gsap';

const [engine, workload, countText, flag, framesText] = process.argv.slice(2);
const count = Number(countText);
if (!['tweenjs', 'gsap'].includes(engine) || !['float', 'position'].includes(workload) || !(count > 0)) {
  console.error('usage: node tween_speed_peer.mjs tweenjs|gsap float|position N [--values FRAMES]');
  process.exit(2);
}

// The same starts, ends and lengths as the C++ workloads.
const length = i => 1 + (i % 3);
const alphaFrom = i => (i % 7) / 10;
const positionFrom = i => ({ x: 0, y: i % 7, z: 0 });
const positionTo = i => ({ x: 1 + (i % 5), y: 2, z: 3 });

// The engine's out-elastic (period 0.3, shift 0.075): GSAP's default; tween.js gets it as a function.
const elasticOut = k => (k === 0 ? 0 : k === 1 ? 1 : 2 ** (-10 * k) * Math.sin(((k - 0.075) * 2 * Math.PI) / 0.3) + 1);
const tweenjsEases = [Easing.Linear.None, Easing.Quadratic.Out, Easing.Cubic.InOut, Easing.Sinusoidal.In,
                      Easing.Exponential.Out, Easing.Back.In, Easing.Bounce.Out, elasticOut];
// GSAP's own expo curve is blended to reach 0 and 1 exactly; it gets the standard one as a function.
const expoOut = k => 1 - 2 ** (-10 * k);
const gsapEases = ['none', 'quad.out', 'cubic.inOut', 'sine.in', expoOut, 'back.in', 'bounce.out', 'elastic.out'];

const targets = [];
const turns = new Array(count).fill(0);
let frame;  // advances the clock by one frame and updates every tween

if (engine === 'tweenjs') {
  const group = new Group();
  for (let i = 0; i < count; i++) {
    const target = workload === 'float' ? { a: alphaFrom(i) } : positionFrom(i);
    const tween = new Tween(target, group)
      .to(workload === 'float' ? { a: 1 } : positionTo(i), 1000 * length(i))
      .easing(workload === 'float' ? Easing.Quadratic.Out : tweenjsEases[i % 8])
      .repeat(Infinity)
      .yoyo(true);
    if (workload === 'position') tween.onRepeat(() => { turns[i]++; });
    tween.start(0);
    targets.push(target);
  }
  let now = 0;
  frame = () => { now += 1000 / 60; group.update(now); };
} else {
  // The global timeline is stepped by hand instead of by the ticker's timer.
  gsap.ticker.remove(gsap.updateRoot);
  for (let i = 0; i < count; i++) {
    const target = workload === 'float' ? { a: alphaFrom(i) } : positionFrom(i);
    const vars = { ...(workload === 'float' ? { a: 1 } : positionTo(i)), duration: length(i), repeat: -1, yoyo: true,
                   ease: workload === 'float' ? 'quad.out' : gsapEases[i % 8] };
    if (workload === 'position') vars.onRepeat = () => { turns[i]++; };
    gsap.fromTo(target, workload === 'float' ? { a: alphaFrom(i) } : positionFrom(i), vars);
    targets.push(target);
  }
  let frames = 0;
  frame = () => { frames++; gsap.updateRoot(frames / 60); };
}

if (flag === '--values') {
  for (let i = Number(framesText); i > 0; i--) frame();
  const lines = targets.map((t, i) => (workload === 'float' ? `${t.a}` : `${t.x} ${t.y} ${t.z}`) + ` ${turns[i]}`);
  console.log(lines.join('\n'));
} else {
  // Frames for about a second of warm-up (for the JIT), then about two seconds measured.
  const runFor = (ns, least) => {
    const start = process.hrtime.bigint();
    let frames = 0, elapsed = 0;
    while (frames < least || elapsed < ns) { frame(); frames++; elapsed = Number(process.hrtime.bigint() - start); }
    return { frames, elapsed };
  };
  runFor(1e9, 20);
  const { frames, elapsed } = runFor(2e9, 20);
  console.log(JSON.stringify({ tweens: count, ns_per_tween: elapsed / (frames * count) }));
}
process.exit(0);
