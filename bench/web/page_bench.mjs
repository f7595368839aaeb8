// The web page in the system's Chromium (headless, WebGL 2 on the software rasteriser): start-up to
// the first frame drawn (the page's "ardeno-first-frame" mark, from the start of navigation) with a
// cold cache (a fresh browser context each run) and a warm one (a reload once the service worker
// holds the site); the site's transfer size compressed as a static host sends it (gzip, level 6),
// for the first screen and in all; and the frame time of the main menu and of the showroom with
// one car at 1280x720 (pixel ratio 1), from the frames drawn in 3 s with the frame rate unlimited.
// Writes the figures as JSON to standard output.
// Usage: node page_bench.mjs SITE_DIR BENCH_WEB_DIR DRIVER_DIR [RUNS], DRIVER_DIR holding the
// browser test's package.json with puppeteer-core installed (tests/web).
import { readdirSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join, relative, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";
import { launchChromium, serveFolders } from "../../tests/web/static_site.mjs";

const [siteDir, benchDir, driverDir, runsText] = process.argv.slice(2);
const driver = createRequire(resolve(driverDir, "package.json")).resolve("puppeteer-core");
const loaded = await import(pathToFileURL(driver).href);
const puppeteer = loaded.default?.launch ? loaded.default : loaded;
const runs = Number(runsText ?? 5);
const kFirstScreen = ["index.html", "ardeno-catalogue.js", "ardeno-catalogue.wasm", "ardeno-catalogue.data"];

function filesUnder(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    return entry.isDirectory() ? filesUnder(path) : [path];
  });
}

function transfer() {
  const sizes = filesUnder(siteDir).map((file) => {
    const bytes = readFileSync(file);
    return { name: relative(siteDir, file), raw: bytes.length, gzip: gzipSync(bytes, { level: 6 }).length };
  });
  const sum = (list, key) => list.reduce((total, s) => total + s[key], 0);
  const first = sizes.filter((s) => kFirstScreen.includes(s.name));
  return { first_screen_gzip_bytes: sum(first, "gzip"), first_screen_bytes: sum(first, "raw"),
           total_gzip_bytes: sum(sizes, "gzip"), total_bytes: sum(sizes, "raw") };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function firstFrameMark(page) {
  await page.waitForFunction(() => performance.getEntriesByName("ardeno-first-frame").length > 0, { timeout: 120000 });
  return page.evaluate(() => performance.getEntriesByName("ardeno-first-frame")[0].startTime);
}

async function startup(browser, origin) {
  const cold = [];
  const warm = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
    await page.goto(`${origin}/index.html?prefs=memory`);
    cold.push(await firstFrameMark(page));
    // The second visit once the first has settled: its late content in, the site stored.
    await page.evaluate(() => Module.ardenoLateContent());
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 120000 });
    await new Promise((wake) => setTimeout(wake, 1000));
    await page.reload();
    warm.push(await firstFrameMark(page));
    await context.close();
  }
  return { startup_cold_ms: median(cold), startup_cold_runs_ms: cold, startup_warm_ms: median(warm),
           startup_warm_runs_ms: warm };
}

// Frames drawn in `seconds` once the script has reached its screen ("screenshot: ..." line).
async function frameTime(browser, origin, script, query) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  let reached;
  const there = new Promise((resolveThere) => { reached = resolveThere; });
  page.on("console", (message) => { if (message.text().startsWith("screenshot: ")) reached(); });
  await page.goto(`${origin}/index.html?script=bench/${script}&prefs=memory${query}`);
  await there;
  await page.evaluate(() => Module.ardenoLateContent());  // no fetching while frames are counted
  const ms = await page.evaluate(() => new Promise((done) => {
    let frames = 0;
    let start = 0;
    const count = (now) => {
      if (!start) start = now;
      else frames++;
      if (now - start < 3000) requestAnimationFrame(count);
      else done((now - start) / frames);
    };
    requestAnimationFrame(count);
  }));
  await context.close();
  return ms;
}

// The site at the top, the bench scripts under /bench/.
const site = await serveFolders([["/", siteDir], ["/bench/", benchDir]]);
const origin = site.origin;
// The start-up runs at the display's pace; the frame counts with the frame rate unlimited (in a
// browser of their own: a page drawing unlimited frames delays the next navigation).
function launch(unlimited) {
  const args = unlimited ? ["--disable-gpu-vsync", "--disable-frame-rate-limit"] : [];
  return launchChromium(puppeteer, { args, protocolTimeout: 180000 });
}

try {
  const figures = transfer();
  const paced = await launch(false);
  try {
    Object.assign(figures, await startup(paced.browser, origin));
  } finally {
    await paced.close();
  }
  const unlimited = await launch(true);
  try {
    figures.menu_frame_ms = await frameTime(unlimited.browser, origin, "menu.ardeno", "");
    figures.showroom_frame_ms = await frameTime(unlimited.browser, origin, "showroom.ardeno", "&full-unlock");
  } finally {
    await unlimited.close();
  }
  console.log(JSON.stringify(figures, null, 2));
} finally {
  site.close();
}
