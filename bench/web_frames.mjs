// Frame time of the web build in headless Chromium (WebGL 2 on the software rasteriser), emulating
// a phone: 390x844 CSS pixels at pixel ratio 3, touch. Each scene's script (bench/web/) holds at a
// screenshot, then runs 180 frames to the next; the time between the two, per frame, is the frame
// time (the page waits for the browser's animation frame after each, so 16.7 ms is the floor at
// 60 Hz). Prints one line per scene: the median of RUNS runs (default 3), the canvas's drawing
// buffer and the frames per second.
// Usage: node bench/web_frames.mjs [SITE_DIR] (default build/web/site), with the browser test's npm
// packages installed (npm ci --prefix tests/web).
import { createReadStream, existsSync, mkdtempSync, rmSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, extname, join, normalize, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "../tests/web/package.json"));
const puppeteer = require("puppeteer-core");
const site = resolve(process.argv[2] ?? join(here, "../build/web/site"));
const runs = Number(process.env.RUNS ?? 3);
const kFrames = 180;
const kScenes = [["idle (menu)", "idle_frames.ardeno", ""], ["showroom", "showroom_frames.ardeno", "&full-unlock"]];
const kTypes = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };

// The site at the top, the bench scripts under /bench/.
function serve(request, response) {
  const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
  const [root, rest] = path.startsWith("/bench/") ? [join(here, "web"), path.slice(7)] : [site, path.slice(1) || "index.html"];
  const file = resolve(root, normalize(rest));
  if (!file.startsWith(resolve(root) + "/") || !existsSync(file) || !statSync(file).isFile()) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { "Content-Type": kTypes[extname(file)] ?? "application/octet-stream" });
  createReadStream(file).pipe(response);
}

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

const server = createServer(serve);
await new Promise((ready) => server.listen(0, "127.0.0.1", ready));
const origin = `http://127.0.0.1:${server.address().port}`;
const profile = mkdtempSync(join(tmpdir(), "ardeno-bench-"));
const args = ["--headless", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args, protocolTimeout: 300000 });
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
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
