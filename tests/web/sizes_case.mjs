// The browser test's case "sizes": the main screens (tests/web/scripts/sizes.ardeno, every control
// of the way tapped) at phone and tablet sizes, one page load a size: a small phone (360x800 CSS
// pixels, ratio 3), the test phone on its side (844x390, ratio 3; upright it is every other
// case's) and a tablet (820x1180, ratio 2). At each screen the canvas covers the whole viewport and its drawing
// buffer is the size the page gives it, and a screenshot named after the size and the screen lands
// in the output folder for a person to look at.
const kSizes = [
  { width: 360, height: 800, ratio: 3 },
  { width: 844, height: 390, ratio: 3 },
  { width: 820, height: 1180, ratio: 2 },
];
const kScript = "tests/web/scripts/sizes.ardeno";

// The page's drawing-buffer ratio: the device's, at most 2 and within two million pixels.
function bufferSize({ width, height, ratio }) {
  const scale = Math.max(1, Math.min(ratio, 2, Math.sqrt(2e6 / (width * height))));
  return `${Math.round(width * scale)}x${Math.round(height * scale)}`;
}

export async function sizesCase({ browser, origin, runCase }) {
  let held = true;
  for (const size of kSizes) {
    const label = `${size.width}x${size.height}`;
    const problems = [];
    const viewport = {
      width: size.width, height: size.height, deviceScaleFactor: size.ratio, isMobile: true, hasTouch: true,
      isLandscape: size.width > size.height,
    };
    const ran = await runCase(browser, origin, kScript, 0, false, false, false, {
      label,
      prepare: (page) => page.setViewport(viewport),
      atScreenshot: async (page, path) => {
        const seen = await page.evaluate(() => {
          const box = canvas.getBoundingClientRect();
          return {
            box: `${box.left},${box.top} ${box.width}x${box.height}`,
            view: `0,0 ${innerWidth}x${innerHeight}`,
            buffer: `${canvas.width}x${canvas.height}`,
          };
        });
        if (seen.box !== seen.view) problems.push(`${path}: the canvas covers ${seen.box} of the viewport ${seen.view}`);
        if (seen.buffer !== bufferSize(size)) problems.push(`${path}: the drawing buffer is ${seen.buffer}, not ${bufferSize(size)}`);
      },
    });
    for (const problem of problems) console.log(`FAIL   sizes at ${label}: ${problem}`);
    held = held && ran && problems.length === 0;
  }
  return held;
}
