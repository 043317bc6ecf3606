// The browser game's canvas fills the page at the screen's pixel ratio (capped at 2 on this
// software rasteriser) and follows the page through rotations and resizes; taps still land
// where the player sees the button after them.
//
//   node tests/web/page_canvas_test.js APP_DIR
//
// Needs playwright-core on NODE_PATH and Chromium at $CHROMIUM (default /usr/bin/chromium).
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const {
  kFirstStart, kServicesStarted, fail, expectDrawn, openBrowser, serve, touchScreen,
} = require("./browser_support");

const appDir = process.argv[2];

// The canvas's pixels and its box on the page.
const canvasOf = (page) =>
  page.evaluate(() => {
    const c = document.getElementById("canvas");
    const box = c.getBoundingClientRect();
    return { width: c.width, height: c.height, box: [box.left, box.top, box.width, box.height] };
  });

// Waits for the canvas to take `width` x `height` pixels over the whole page of `page`.
async function expectCanvas(page, width, height, what) {
  const viewport = page.viewportSize();
  let c = null;
  for (let i = 0; i < 40; ++i) {
    c = await canvasOf(page);
    if (c.width === width && c.height === height) break;
    await page.waitForTimeout(100);
  }
  if (c.width !== width || c.height !== height)
    fail(`${what}: the canvas has ${c.width}x${c.height} pixels, not ${width}x${height}`);
  const [left, top, w, h] = c.box;
  if (left !== 0 || top !== 0 || w !== viewport.width || h !== viewport.height)
    fail(`${what}: the canvas covers ${w}x${h} at ${left},${top} of a ${viewport.width}x${viewport.height} page`);
  await page.waitForTimeout(500); // a frame or two at the new size
  expectDrawn(await page.screenshot(), what);
  console.log(`${what}: ${width}x${height} pixels over the page, drawn`);
}

async function main() {
  if (!appDir || !fs.existsSync(path.join(appDir, "tavlon.wasm")))
    fail("usage: node tests/web/page_canvas_test.js APP_DIR (with tavlon.js and tavlon.wasm)");
  const server = await serve(appDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavlon-canvas-"));
  // A small phone with a 3x screen: 360x640 CSS pixels.
  const browser = await openBrowser(profile, {
    viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  const { page, lines, waitForLine } = browser;
  try {
    await page.goto(url);
    await waitForLine(kFirstStart);
    await page.waitForTimeout(1500);
    await expectCanvas(page, 720, 1280, "a 3x phone, upright (ratio capped at 2)");
    await page.setViewportSize({ width: 640, height: 360 });
    await expectCanvas(page, 1280, 720, "turned on its side");
    await page.setViewportSize({ width: 360, height: 640 });
    await expectCanvas(page, 720, 1280, "turned back");

    // The consent's "I Agree" at 690 of 960 on the page's height, the middle of its width.
    const agree = { x: 180, y: Math.round((690 * 640) / 960) };
    const fingers = await touchScreen(page);
    for (let i = 0; !lines.includes(kServicesStarted); ++i) {
      if (i === 10) fail('"I Agree" was tapped 10 times after the turns and the game never went on');
      await fingers.tap(agree);
      await page.waitForTimeout(2000);
    }
    console.log("a tap after the turns landed on its button");
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log("PASS");
}

main().catch((error) => fail(error.stack || String(error)));
