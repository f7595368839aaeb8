// The browser journey: the web build in the system's Chromium (headless, WebGL 2 on the software
// rasteriser) emulating a phone with touch at pixel ratio 3, in portrait (390x844) and landscape
// (844x390), on one browser profile so that the stored preferences carry over: the first start
// (tests/web/journey/1_first_start.ardeno), then after a reload the journey in portrait
// (2_journey.ardeno) and its touch steps in landscape (3_landscape.ardeno), one page load each.
// The script sets the scene and checks it; at each
// "screenshot: NAME" line this driver saves the page (downscaled to CSS pixels) as
// ORIENTATION-NAME in the output folder and then does what the step below names before the page
// resumes: real touches through the DevTools protocol (Input.dispatchTouchEvent, one event a
// frame through the page's ardenoBeforeFrame), the mouse wheel, the browser's back step, or a new
// device orientation. It also checks the pinch's and the wheel's zoom against the orbit camera's
// own rule, that a page which wants a permission for the orientation asks once, and that the
// console shows no error.
// Usage: node journey.mjs SITE_DIR TESTS_DIR OUT_DIR
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import puppeteer from "puppeteer-core";
import { launchChromium, serveFolders } from "./static_site.mjs";

const [siteDir, testsDir, outDir] = process.argv.slice(2);
const kPageTimeoutMs = 600000;
const kRatio = 3;
const kStep = 1 / 60;  // the scripted run's frame step

// The poses of the interior, as the browser's angles per screen orientation: held upright facing
// north, then turned left by 45 degrees (the script's "gyro" repeats that pose as a quaternion).
const kPoses = {
  portrait: { upright: [0, 90, 0], turned: [45, 90, 0] },
  landscape: { upright: [90, 0, -90], turned: [135, 0, -90] },
};

// A finger's drag from (x, y) by (dx, dy) CSS pixels over `frames` frames, then lifted.
function drag(x, y, dx, dy, frames) {
  const events = [{ type: "touchStart", touchPoints: [{ x, y, id: 0 }] }];
  for (let i = 1; i <= frames; i++)
    events.push({ type: "touchMove", touchPoints: [{ x: x + (dx * i) / frames, y: y + (dy * i) / frames, id: 0 }] });
  events.push({ type: "touchEnd", touchPoints: [] });
  return events;
}

// Two fingers either side of (x, y) that spread from `from` to `to` CSS pixels apart.
function pinch(x, y, from, to, frames) {
  const at = (spread) => [{ x: x - spread / 2, y, id: 0 }, { x: x + spread / 2, y, id: 1 }];
  const events = [{ type: "touchStart", touchPoints: at(from) }];
  for (let i = 1; i <= frames; i++) events.push({ type: "touchMove", touchPoints: at(from + ((to - from) * i) / frames) });
  events.push({ type: "touchEnd", touchPoints: [] });
  return events;
}

// What follows each screenshot, per orientation (CSS pixels from the top-left corner).
function steps(orientation) {
  const portrait = orientation === "portrait";
  return {
    "3-catalogue.png": { touches: portrait ? drag(330, 180, -240, 0, 12) : drag(640, 200, -400, 0, 12) },
    "4-turntable.png": { touches: portrait ? drag(120, 520, 30, 2, 12) : drag(200, 250, 30, 2, 12) },
    // The fingers close: the camera backs away (it stands nearest at the start).
    "4-orbit.png": { touches: portrait ? pinch(195, 450, 200, 160, 10) : pinch(420, 200, 200, 160, 10), pinch: -40 },
    "4-pinch.png": { wheel: portrait ? [195, 450, -200] : [420, 200, -200] },
    "5-colour.png": { back: true },
    "6-specification.png": { back: true },
    "7-comparison.png": { back: true },
    "8-interior.png": { orientation: kPoses[orientation].turned },
    "8-interior-gyro.png": { back: true },
    "1-interior.png": { touches: drag(120, 500, 60, 30, 10) },
    "9-showroom-again.png": { back: true },
    "9-catalogue-again.png": { back: true },
  };
}

// One page load running one script; returns the problems found.
async function runPage(browser, origin, script, orientation, device) {
  const stepTable = steps(orientation);
  const landscape = orientation === "landscape";
  const page = await browser.newPage();
  const [width, height] = landscape ? [844, 390] : [390, 844];
  await page.emulate({
    viewport: { width, height, deviceScaleFactor: kRatio, isMobile: true, hasTouch: true, isLandscape: landscape },
    userAgent: "Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36",
  });
  const cdp = await page.createCDPSession();
  const setPose = ([alpha, beta, gamma]) => cdp.send("DeviceOrientation.setDeviceOrientationOverride", { alpha, beta, gamma });
  if (device.pose) await setPose(kPoses[orientation].upright);
  // A browser that wants a permission for the device orientation, answering as told.
  if (device.permission)
    await page.evaluateOnNewDocument((answer) => {
      window.ardenoPermissionAsked = 0;
      DeviceOrientationEvent.requestPermission = () => {
        window.ardenoPermissionAsked++;
        return Promise.resolve(answer);
      };
    }, device.permission);
  // The events of the gesture under way, one a frame.
  let pending = [];
  await page.exposeFunction("ardenoDriverStep", async () => {
    const next = pending.shift();
    if (next) await cdp.send("Input.dispatchTouchEvent", next);
    return pending.length > 0;
  });
  const problems = [];
  const errors = [];
  const failures = [];
  const lines = [];
  let finish;
  const finished = new Promise((resolveFinish) => { finish = resolveFinish; });
  let queue = Promise.resolve();
  page.on("console", (message) => {
    const text = message.text();
    if (process.env.ARDENO_WEB_CONSOLE) console.log(`  [${message.type()}] ${text}`);
    if (message.type() === "error") errors.push(text);
    if (/^(expect|command) failed at line /.test(text)) failures.push(text);
    lines.push(text);
    queue = queue.then(async () => {
      const shot = /^screenshot: (.+)$/.exec(text);
      if (shot) {
        const name = shot[1];
        if (process.env.ARDENO_WEB_CONSOLE) console.log(`  ${name} after ${((Date.now() - started) / 1000).toFixed(1)} s`);
        await page.screenshot({ path: join(outDir, `${orientation}-${name}`), clip: { x: 0, y: 0, width, height, scale: 1 / kRatio } });
        const step = stepTable[name] ?? {};
        if (step.touches) {
          pending = step.touches.slice();
          await page.evaluate(() => {
            window.ardenoBeforeFrame = async () => {
              if (!(await window.ardenoDriverStep())) window.ardenoBeforeFrame = null;
            };
          });
        }
        if (step.wheel) {
          // A laptop's wheel: the touch emulation, which would turn the mouse into a finger, is off
          // for it.
          // The protocol's wheel deltas reach an emulated page divided by its pixel ratio.
          const [x, y, deltaY] = step.wheel;
          await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: false });
          await cdp.send("Input.dispatchMouseEvent", { type: "mouseWheel", x, y, deltaX: 0, deltaY: deltaY * kRatio });
          await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
        }
        if (step.orientation) await setPose(step.orientation);
        if (step.back) await page.goBack();
        await page.evaluate(() => window.ardenoResume());
      }
      const exit = /^script: exit (\d+)$/.exec(text);
      if (exit) finish(Number(exit[1]));
    });
  });
  page.on("pageerror", (failure) => {
    errors.push(`page error: ${failure.message}`);
    finish("none (the page stopped)");
  });
  const timer = setTimeout(() => finish("timeout"), kPageTimeoutMs);
  const started = Date.now();
  const query = `script=${encodeURIComponent(script)}&hold-screenshots&full-unlock`;
  await page.goto(`${origin}/index.html?${query}`);
  const status = await finished;
  clearTimeout(timer);
  await queue;
  if (!page.url().startsWith(`${origin}/index.html`)) problems.push(`the back steps left the page for ${page.url()}`);
  if (device.permission) {
    const asked = await page.evaluate(() => window.ardenoPermissionAsked);
    if (asked !== 1) problems.push(`the device orientation was asked for ${asked} times, not once`);
  }
  // The drawing buffer's pixels per CSS pixel (capped below the emulated ratio): the pinch's spread
  // reaches the orbit camera in those pixels.
  const bufferRatio = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    return canvas.width / canvas.clientWidth;
  });
  await page.close();
  if (status !== 0) problems.push(`exit ${status}, expected 0`, ...failures);
  if (errors.length > 0) problems.push(`console errors:\n  ${errors.join("\n  ")}`);
  problems.push(...zoomProblems(lines, stepTable, bufferRatio));
  return problems;
}

// The orbit camera's zoom: a pinch whose fingers spread by S buffer pixels, and a wheel of N
// notches (a pinch of 40 N pixels, as on the desktop), each bring the camera nearer by
// S x ZoomSpeed x step, as the desktop's pinch does.
function zoomProblems(lines, stepTable, bufferRatio) {
  if (!lines.includes("screenshot: 4-orbit.png")) return [];
  const dumps = lines.filter((line) => / CameraFollow\.(DistanceToPlayer|ZoomSpeed) = /.test(line));
  const values = (field) => dumps.filter((l) => l.includes(`CameraFollow.${field} =`)).map((l) => Number(l.split(" = ")[1]));
  const distances = values("DistanceToPlayer");
  const zoomSpeed = values("ZoomSpeed")[0];
  if (distances.length !== 3) return [`expected three dumps of CameraFollow, found ${distances.length}`];
  const problems = [];
  const pinchPixels = stepTable["4-orbit.png"].pinch * bufferRatio;
  const notches = -stepTable["4-pinch.png"].wheel[2] / 100;
  const checks = [
    ["the pinch", distances[1] - distances[0], -pinchPixels * zoomSpeed * kStep],
    ["the wheel", distances[2] - distances[1], -notches * 40 * zoomSpeed * kStep],
  ];
  for (const [what, change, expected] of checks)
    if (Math.abs(change - expected) > 1e-3) problems.push(`${what} moved the camera by ${change.toFixed(4)}, expected ${expected.toFixed(4)}`);
  return problems;
}

mkdirSync(outDir, { recursive: true });
const site = await serveFolders([["/", siteDir], ["/tests/", testsDir]]);
const origin = site.origin;
const chromium = await launchChromium(puppeteer, { protocolTimeout: kPageTimeoutMs });
const browser = chromium.browser;
let failed = 0;
try {
  // The first start has no device orientation and refuses it when asked; the landscape page is
  // granted it when asked. Either is asked once, on the first real tap.
  const runs = [
    ["1_first_start.ardeno", "portrait", { permission: "denied" }],
    ["2_journey.ardeno", "portrait", { pose: true }],
    ["3_landscape.ardeno", "landscape", { pose: true, permission: "granted" }],
  ];
  for (const [name, orientation, device] of runs) {
    const script = `tests/web/journey/${name}`;
    const problems = await runPage(browser, origin, script, orientation, device);
    console.log(`${problems.length ? "FAIL" : "ok"}   ${script} in ${orientation}`);
    for (const problem of problems) console.log(`       ${problem}`);
    if (problems.length) failed++;
  }
} finally {
  await chromium.close();
  site.close();
}
process.exit(failed ? 1 : 0);
