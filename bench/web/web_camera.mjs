// The browser's camera scan measured in headless Chromium emulating a phone (390x844, pixel ratio
// 3): the page runs bench/web/scan.ardeno with a fake camera playing Y4M, then scan_idle.ardeno
// with the recogniser idle (the worker answers every picture without reading it, so the camera's
// picture is still sent, shown and drawn, with the car shown by the script), then shown.ardeno
// with the camera refused and the car shown by the script (no picture drawn). Between the
// scripts' two marks it reads the page's main-thread task time (the DevTools metrics) and the
// frames drawn; from the recogniser's worker it keeps the times it reports per picture and
// whether the page was held. Prints one line of figures per measure.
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
const scanning = await measure(site.origin, y4m, "scan.ardeno");
const idle = await measure(site.origin, y4m, "scan_idle.ardeno", true);
const shown = await measure(site.origin, null, "shown.ardeno");
site.close();
const { read, track, texts } = scanning.worker;
const held = texts.map((text) => text.includes(`page ${pageName} `));
const first = held.indexOf(true);
const after = first < 0 ? [] : held.slice(first + 1);
const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const both = read.map((r, i) => r + track[i]);
console.log(`scripts: ${scanning.exit}, ${idle.exit}, ${shown.exit}`);
console.log(`main thread per frame: scanning ${scanning.mainMsPerFrame.toFixed(2)} ms, camera shown with the recogniser idle ${idle.mainMsPerFrame.toFixed(2)} ms (${(scanning.mainMsPerFrame / idle.mainMsPerFrame).toFixed(2)}x), no camera ${shown.mainMsPerFrame.toFixed(2)} ms (${(scanning.mainMsPerFrame / shown.mainMsPerFrame).toFixed(2)}x)`);
console.log(`drawing rate: scanning ${scanning.framesPerSecond.toFixed(1)} fps, recogniser idle ${idle.framesPerSecond.toFixed(1)} fps, no camera ${shown.framesPerSecond.toFixed(1)} fps`);
console.log(`pictures answered: scanning ${scanning.picturesPerSecond.toFixed(1)} per second, recogniser idle ${idle.picturesPerSecond.toFixed(1)} per second`);
console.log(`worker per picture over ${track.length} pictures: tracking mean ${mean(track).toFixed(2)} ms, median ${median(track).toFixed(2)} ms; copying the frame mean ${mean(read).toFixed(2)} ms; both mean ${mean(both).toFixed(2)} ms, median ${median(both).toFixed(2)} ms`);
console.log(`first detection: picture ${first + 1}; held after it: ${after.filter(Boolean).length} of ${after.length} (${((100 * after.filter(Boolean).length) / Math.max(1, after.length)).toFixed(1)} %)`);
