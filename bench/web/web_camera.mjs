// The browser's camera scan measured in headless Chromium emulating a phone (390x844, pixel ratio
// 3): the page runs bench/web/scan.ardeno with a fake camera playing Y4M, then shown.ardeno with
// the camera refused and the car shown by the script. Between the scripts' two marks it reads the
// page's main-thread task time (the DevTools metrics) and the frames drawn; in the recogniser's
// worker it times every tracked picture and notes whether the page was held. Prints one line of
// figures per measure.
// Usage: node web_camera.mjs SITE_DIR BENCH_DIR Y4M PAGE (PAGE: the page the video shows, Kesta)
import { resolve } from "node:path";
import { createRequire } from "node:module";
import { launchChromium, serveFolders } from "../../tests/web/static_site.mjs";

const [siteDir, benchDir, y4m, pageName] = process.argv.slice(2);
const require = createRequire(resolve(benchDir, "../../tests/web/package.json"));
const puppeteer = require("puppeteer-core");
const kFrames = 240;  // four seconds of the scripts' fixed 1/60 s step

// Times the worker's tracking calls. The program's stub puts its export in its own place on every
// call, so the wrapper puts itself back after each.
async function instrument(worker) {
  while ((await worker.evaluate(() => typeof _ardeno_recogniser_track)) !== "function")
    await new Promise((wake) => setTimeout(wake, 5));
  await worker.evaluate(() => {
    const stub = _ardeno_recogniser_track;
    self.ardenoBench = { ms: [], texts: [] };
    const wrapper = function (...args) {
      const start = performance.now();
      const text = stub(...args);
      self.ardenoBench.ms.push(performance.now() - start);
      self.ardenoBench.texts.push(UTF8ToString(text));
      _ardeno_recogniser_track = wrapper;
      return text;
    };
    _ardeno_recogniser_track = wrapper;
  });
}

async function measure(origin, camera, script) {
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
  page.on("workercreated", (created) => { worker = instrument(created).then(() => created); });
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
const shown = await measure(site.origin, null, "shown.ardeno");
site.close();
const ms = scanning.worker.ms;
const held = scanning.worker.texts.map((text) => text.includes(`page ${pageName} `));
const first = held.indexOf(true);
const after = first < 0 ? [] : held.slice(first + 1);
const sorted = [...ms].sort((a, b) => a - b);
console.log(`scripts: ${scanning.exit}, ${shown.exit}`);
console.log(`main thread per frame: scanning ${scanning.mainMsPerFrame.toFixed(2)} ms, without ${shown.mainMsPerFrame.toFixed(2)} ms (${(scanning.mainMsPerFrame / shown.mainMsPerFrame).toFixed(2)}x)`);
console.log(`drawing rate: scanning ${scanning.framesPerSecond.toFixed(1)} fps, without ${shown.framesPerSecond.toFixed(1)} fps`);
console.log(`pictures answered while scanning: ${scanning.picturesPerSecond.toFixed(1)} per second`);
console.log(`worker per picture: mean ${(ms.reduce((a, b) => a + b, 0) / ms.length).toFixed(2)} ms, median ${sorted[sorted.length >> 1].toFixed(2)} ms over ${ms.length} pictures`);
console.log(`first detection: picture ${first + 1}; held after it: ${after.filter(Boolean).length} of ${after.length} (${((100 * after.filter(Boolean).length) / Math.max(1, after.length)).toFixed(1)} %)`);
