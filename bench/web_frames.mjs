// Frame time of the web build in headless Chromium (WebGL 2 on the software rasteriser), emulating
// a phone: 390x844 CSS pixels at pixel ratio 3, touch. Each scene's script (bench/web/) holds at a
// screenshot, then runs 180 frames to the next; the time between the two, per frame, is the frame
// time (the page waits for the browser's animation frame after each, so 16.7 ms is the floor at
// 60 Hz). Prints one line per scene: the median of RUNS runs (default 3), the canvas's drawing
// buffer and the frames per second.
// Usage: node bench/web_frames.mjs [SITE_DIR] (default build/web/site), with the browser test's npm
// packages installed (npm ci --prefix tests/web).
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launchChromium, serveFolders } from "../tests/web/static_site.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "../tests/web/package.json"));
const puppeteer = require("puppeteer-core");
const site = resolve(process.argv[2] ?? join(here, "../build/web/site"));
const runs = Number(process.env.RUNS ?? 3);
const kFrames = 180;
const kScenes = [["idle (menu)", "idle_frames.ardeno", ""], ["showroom", "showroom_frames.ardeno", "&full-unlock"]];

// Milliseconds per frame of one run, and the drawing buffer's size.
async function timeScene(browser, origin, script, extra) {
  const page = await browser.newPage();
  await page.emulate({
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    userAgent: "Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36",
  });
  let started = 0;
  let done;
  let timer;
  const finished = new Promise((resolveDone, reject) => {
    done = resolveDone;
    timer = setTimeout(() => reject(new Error(`${script}: no end in 300 s`)), 300000);
  });
  let queue = Promise.resolve();
  page.on("console", (message) => {
    const text = message.text();
    if (process.env.ARDENO_WEB_CONSOLE) console.log(`  [${message.type()}] ${text}`);
    queue = queue.then(async () => {
      if (text === "screenshot: start.png") {
        started = performance.now();
        await page.evaluate(() => window.ardenoResume());
      } else if (text === "screenshot: end.png") {
        const ms = (performance.now() - started) / kFrames;
        const buffer = await page.evaluate(() => `${canvas.width}x${canvas.height}`);
        await page.evaluate(() => window.ardenoResume());
        done({ ms, buffer });
      } else if (/^script: exit [1-9]/.test(text) || /^expect failed/.test(text)) {
        done({ ms: NaN, buffer: text });
      }
    });
  });
  await page.goto(`${origin}/index.html?script=bench/${script}&prefs=memory&hold-screenshots${extra}`);
  const result = await finished;
  clearTimeout(timer);
  await page.close();
  return result;
}

// The site at the top, the bench scripts under /bench/.
const served = await serveFolders([["/", site], ["/bench/", join(here, "web")]]);
const origin = served.origin;
const chromium = await launchChromium(puppeteer, { protocolTimeout: 300000 });
const browser = chromium.browser;
try {
  for (const [name, script, extra] of kScenes) {
    const times = [];
    let buffer = "";
    for (let i = 0; i < runs; i++) {
      const result = await timeScene(browser, origin, script, extra);
      times.push(result.ms);
      buffer = result.buffer;
    }
    times.sort((a, b) => a - b);
    const median = times[Math.floor(times.length / 2)];
    console.log(`${name}: ${median.toFixed(1)} ms a frame (${(1000 / median).toFixed(1)} fps), drawing buffer ${buffer}`);
  }
} finally {
  await chromium.close();
  served.close();
}
