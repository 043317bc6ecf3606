// Frame times of the browser game in headless Chromium (SwiftShader) on a 2x phone screen of
// 540x960 CSS pixels (a 1080x1920 canvas): level 1 is started as a player does (consent, Play,
// the objective's button), every frame is drawn (Module.drawEveryFrame, so a still
// board is measured too), and the times between the page's display frames are recorded for
// SECONDS after a settling spell; prints their median, 90th percentile, frames over 22.2 ms,
// the frame rate, and the 3D scene's resolution the game settled at.
//
//   node bench/web/frame_times.js APP_DIR [SECONDS] [RATIO] [WIDTHxHEIGHT]
//
// RATIO: the screen's pixel ratio (2 unless told; 1 for a 540x960 canvas). WIDTHxHEIGHT: the
// page in CSS pixels (540x960 unless told; 390x844 is a tall phone). The buttons are clicked
// by the page's mirrored buttons (as a screen reader presses them), whatever the shape.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const {
  kFirstStart, kServicesStarted, kLevelOneStarted, fail, serve, openBrowser, waitForMirror, press,
} = require("../../tests/web/browser_support");

const appDir = process.argv[2];
const seconds = Number(process.argv[3] || 20);
const ratio = Number(process.argv[4] || 2);
const [width, height] = (process.argv[5] || "540x960").split("x").map(Number);

async function main() {
  if (!appDir || !fs.existsSync(path.join(appDir, "tavlon.wasm")))
    fail("usage: node bench/web/frame_times.js APP_DIR [SECONDS] [RATIO]");
  const server = await serve(appDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavlon-frames-"));
  const browser = await openBrowser(profile, { deviceScaleFactor: ratio, viewport: { width, height },
                                              isMobile: true, hasTouch: true });
  try {
    const { page, lines, waitForLine } = browser;
    await page.goto(url);
    await page.evaluate(() => {
      Module.drawEveryFrame = true;
    });
    await waitForLine(kFirstStart);
    await page.waitForTimeout(1500);
    await waitForMirror(page, "the consent", (m) => m.buttons.includes("I Agree"));
    await press(page, "I Agree");
    await waitForLine(kServicesStarted);
    await page.waitForTimeout(4000);
    await waitForMirror(page, "the main menu", (m) => m.buttons.includes("Play"));
    await press(page, "Play");
    await waitForLine(kLevelOneStarted);
    await page.focus("#canvas"); // the mirror shows itself while one of its buttons has focus
    await page.waitForTimeout(8000); // the board is up (under the objective pop-up), the scale settles
    const times = await page.evaluate(
      (ms) =>
        new Promise((resolve) => {
          const out = [];
          let last = -1;
          const end = performance.now() + ms;
          const tick = (t) => {
            if (last >= 0) out.push(t - last);
            last = t;
            if (t < end) requestAnimationFrame(tick);
            else resolve(out);
          };
          requestAnimationFrame(tick);
        }),
      seconds * 1000);
    times.sort((a, b) => a - b);
    const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
    const over = times.filter((t) => t > 1000 / 45).length;
    const scales = lines.filter((l) => l.startsWith("window: the 3D scene is drawn at"));
    const canvas = await page.evaluate(() => [canvas.width, canvas.height]);
    console.log(`${canvas[0]}x${canvas[1]} canvas: ` +
                `${times.length} frames in ${seconds} s (${(times.length / seconds).toFixed(1)} fps), ` +
                `median ${at(0.5).toFixed(1)} ms, 90th percentile ${at(0.9).toFixed(1)} ms, ` +
                `${((100 * over) / times.length).toFixed(0)} % over 22.2 ms; ` +
                `scene scale: ${scales.length ? scales[scales.length - 1].replace("window: ", "") : "100 % (never changed)"}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((error) => fail(error.stack || String(error)));
