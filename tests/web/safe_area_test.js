// The browser build on a phone with a notch and a gesture bar, emulated in headless Chromium:
// the page reads env(safe-area-inset-*) and the game gets the part of each inset that lies over
// its canvas (its log says so), then again after the insets change and the page is resized, as
// a phone's rotation does.
//
//   node tests/web/safe_area_test.js APP_DIR
//
// APP_DIR holds the files of a web build with the window (the tavlon_web target). Needs
// playwright-core on NODE_PATH and Chromium at $CHROMIUM (default /usr/bin/chromium).
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { kFirstStart, fail, openBrowser, serve } = require("./browser_support");

const appDir = process.argv[2];

// The line the game logs when its safe area changes, for insets in canvas pixels.
function insetsLine(lines) {
  const found = lines.filter((l) => l.startsWith("window: safe area insets "));
  return found.length ? found[found.length - 1] : "";
}

async function main() {
  if (!appDir || !fs.existsSync(path.join(appDir, "tavlon.wasm")))
    fail("usage: node tests/web/safe_area_test.js APP_DIR (with tavlon.js and tavlon.wasm)");
  const server = await serve(appDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavlon-browser-"));
  const browser = await openBrowser(profile);
  try {
    const { page, lines, waitForLine } = browser;
    const cdp = await page.context().newCDPSession(page);
    const emulate = (insets) => cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
    await emulate({ top: 60, bottom: 40, left: 0, right: 0 });
    await page.goto(url);
    await waitForLine(kFirstStart);
    await page.waitForTimeout(1000);
    // The canvas's pixels per CSS pixel, to say what the game should have been told.
    const perCss = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      const r = c.getBoundingClientRect();
      return { x: c.width / r.width, y: c.height / r.height, top: r.top, bottom: innerHeight - r.bottom };
    });
    const expect = (top, bottom) =>
      `window: safe area insets 0,${Math.round(Math.max(0, top - perCss.top) * perCss.y)},0,` +
      `${Math.round(Math.max(0, bottom - perCss.bottom) * perCss.y)}`;
    if (!insetsLine(lines).startsWith(expect(60, 40)))
      fail(`the notch did not reach the game: wanted "${expect(60, 40)}", the game said ` +
           `"${insetsLine(lines)}"`);
    console.log("notch and gesture bar: " + insetsLine(lines));

    // Turned: other insets, and the page is resized.
    await emulate({ top: 0, bottom: 24, left: 0, right: 0 });
    await page.setViewportSize({ width: 540, height: 961 });
    await page.setViewportSize({ width: 540, height: 960 });
    const start = Date.now();
    while (!insetsLine(lines).startsWith(expect(0, 24))) {
      if (Date.now() - start > 20000)
        fail(`the new insets did not reach the game: the game said "${insetsLine(lines)}"`);
      await page.waitForTimeout(200);
    }
    console.log("after the change: " + insetsLine(lines));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log("PASS");
}

main().catch((error) => fail(error.stack || String(error)));
