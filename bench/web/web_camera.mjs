// The browser's camera scan measured in headless Chromium emulating a phone (390x844, pixel ratio
// 3): the page runs bench/web/scan.ardeno with a fake camera playing Y4M, then scan_idle.ardeno
// with the recogniser idle (the worker answers every picture without reading it, so the camera's
// picture is still sent, shown and drawn, with the car shown by the script), then shown.ardeno
// with the camera refused and the car shown by the script (no picture drawn). Between the
// scripts' two marks it reads the page's main-thread task time (the DevTools metrics) and the
// frames drawn; from the recogniser's worker it keeps the times it reports per picture and
// whether the page was held. The scan and its idle side run ARDENO_BENCH_PAIRS times (3)
// alternately. Prints one line of figures per measure.
// Usage: node web_camera.mjs SITE_DIR BENCH_DIR Y4M PAGE (PAGE: the page the video shows, Kesta)
import { resolve } from "node:path";
import { createRequire } from "node:module";
import { launchChromium, serveFolders } from "../../tests/web/static_site.mjs";

const [siteDir, benchDir, y4m, pageName] = process.argv.slice(2);
const require = createRequire(resolve(benchDir, "../../tests/web/package.json"));
const puppeteer = require("puppeteer-core");
const kFrames = 240;  // four seconds of the scripts' fixed 1/60 s step

// Keeps the worker's answers: their texts and its own times per picture (the copy of the frame's
// planes, and the tracking: the grey and the recogniser's Track, what the native replay times).
// With idle the worker's handler is bypassed for pictures: each frame is closed and answered with
// no pages, never read nor tracked, so the page still shows every picture it sends.
async function instrument(worker, idle) {
  while (await worker.evaluate(() => typeof self.onmessage !== "function"))
    await new Promise((wake) => setTimeout(wake, 5));
  await worker.evaluate((idle) => {
    self.ardenoBench = { read: [], track: [], texts: [] };
    const post = self.postMessage.bind(self);
    self.postMessage = (message, transfer) => {
      if (message && message.text !== undefined && message.trackMs > 0) {
        self.ardenoBench.texts.push(message.text);
        self.ardenoBench.read.push(message.readMs);
        self.ardenoBench.track.push(message.trackMs);
      }
      post(message, transfer);
    };
    const handler = self.onmessage;
    self.onmessage = (event) => {
      if (!idle || !event.data.picture) return handler(event);
      event.data.picture.close();
      post({ text: "", generation: event.data.generation, readMs: 0, trackMs: 0 });
    };
  }, idle);
}

async function measure(origin, camera, script, idle = false) {
  const args = ["--use-fake-device-for-media-stream"];
  if (camera) args.push("--use-fake-ui-for-media-stream", `--use-file-for-fake-video-capture=${camera}`);
  else args.push("--deny-permission-prompts");
  const chromium = await launchChromium(puppeteer, { args, protocolTimeout: 180000 });
  const browser = chromium.browser;
  const page = await browser.newPage();
  await page.emulate({
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile",
  });
  let worker = null;
  page.on("workercreated", (created) => { worker = instrument(created, idle).then(() => created); });
  const marks = {};
  let finish;
  const finished = new Promise((done) => { finish = done; });
  let queue = Promise.resolve();
  page.on("console", (message) => {
    const text = message.text();
    if (process.env.ARDENO_WEB_CONSOLE) console.log(`  [${message.type()}] ${text}`);
    queue = queue.then(async () => {
      const mark = /^screenshot: mark-(start|end)$/.exec(text);
      if (mark) {
        const metrics = await page.metrics();
        const answers = await page.evaluate(() => Module.ardenoCamera.answers);
        marks[mark[1]] = { task: metrics.TaskDuration, wall: performance.now(), answers };
      }
      if (/^script: exit/.test(text)) finish(text);
    });
  });
  await page.goto(`${origin}/index.html?script=bench/${script}&prefs=memory`);
  const exit = await finished;
  await queue;
  const result = {
    exit,
    mainMsPerFrame: ((marks.end.task - marks.start.task) * 1000) / kFrames,
    framesPerSecond: kFrames / ((marks.end.wall - marks.start.wall) / 1000),
    picturesPerSecond: (marks.end.answers - marks.start.answers) / ((marks.end.wall - marks.start.wall) / 1000),
  };
  if (worker) result.worker = await (await worker).evaluate(() => self.ardenoBench);
  await chromium.close();
  return result;
}

// The site at the top, the bench scripts under /bench/.
const site = await serveFolders([["/", siteDir], ["/bench/", benchDir]]);
// The scan and its idle side alternate, so that a change of the machine's load between runs
// weighs on both; the figures are the runs' medians.
const kPairs = Number(process.env.ARDENO_BENCH_PAIRS || 3);
const scans = [];
const idles = [];
for (let i = 0; i < kPairs; i++) {
  scans.push(await measure(site.origin, y4m, "scan.ardeno"));
  idles.push(await measure(site.origin, y4m, "scan_idle.ardeno", true));
}
const shown = await measure(site.origin, null, "shown.ardeno");
site.close();
const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const fixed = (values, digits) => values.map((v) => v.toFixed(digits)).join(", ");
const main = (runs) => runs.map((run) => run.mainMsPerFrame);
const ratios = scans.map((scan, i) => scan.mainMsPerFrame / idles[i].mainMsPerFrame);
const read = scans.flatMap((scan) => scan.worker.read);
const track = scans.flatMap((scan) => scan.worker.track);
const both = read.map((r, i) => r + track[i]);
const held = scans[0].worker.texts.map((text) => text.includes(`page ${pageName} `));
const first = held.indexOf(true);
const after = first < 0 ? [] : held.slice(first + 1);
const kept = scans.flatMap((scan) => {
  const found = scan.worker.texts.map((text) => text.includes(`page ${pageName} `));
  return found.slice(found.indexOf(true) + 1);
});
console.log(`scripts: ${[...scans, ...idles, shown].map((run) => run.exit.replace("script: ", "")).join(", ")}`);
console.log(`main thread per frame (ms; ${kPairs} runs each, alternating): scanning ${fixed(main(scans), 2)}, camera shown with the recogniser idle ${fixed(main(idles), 2)}; ratios ${fixed(ratios, 2)}`);
console.log(`main thread per frame, medians: scanning ${median(main(scans)).toFixed(2)} ms, recogniser idle ${median(main(idles)).toFixed(2)} ms (median ratio ${median(ratios).toFixed(2)}x); no camera ${shown.mainMsPerFrame.toFixed(2)} ms`);
console.log(`drawing rate, medians: scanning ${median(scans.map((run) => run.framesPerSecond)).toFixed(1)} fps, recogniser idle ${median(idles.map((run) => run.framesPerSecond)).toFixed(1)} fps, no camera ${shown.framesPerSecond.toFixed(1)} fps`);
console.log(`pictures answered, medians: scanning ${median(scans.map((run) => run.picturesPerSecond)).toFixed(1)} per second, recogniser idle ${median(idles.map((run) => run.picturesPerSecond)).toFixed(1)} per second`);
console.log(`worker per picture over ${track.length} pictures: tracking mean ${mean(track).toFixed(2)} ms, median ${median(track).toFixed(2)} ms (runs' means ${fixed(scans.map((run) => mean(run.worker.track)), 2)}); copying the frame mean ${mean(read).toFixed(2)} ms; both mean ${mean(both).toFixed(2)} ms, median ${median(both).toFixed(2)} ms`);
console.log(`first detection: picture ${first + 1}; held after it: ${after.filter(Boolean).length} of ${after.length} (${((100 * after.filter(Boolean).length) / Math.max(1, after.length)).toFixed(1)} %); over every run ${kept.filter(Boolean).length} of ${kept.length}`);
