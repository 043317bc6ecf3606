// The browser build, played in a real (headless) Chromium: the page starts the game, the
// consent pop-up is answered with a click, and after the browser is closed and opened again
// on the same profile the game remembers it (no first-start defaults, the services start
// without asking) because the player's folder is kept in the browser's saved site data. On
// that second visit Play starts level 1 and its board is drawn.
//
//   node tests/web/saved_progress_test.js APP_DIR
//
// APP_DIR holds the files of a web build with the window (the tavlon_web target). Needs
// playwright-core on NODE_PATH and Chromium at $CHROMIUM (default /usr/bin/chromium).
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const {
  kFirstStart, kServicesStarted, kLevelOneStarted, kAgreeButton, kPlayButton,
  fail, clickUntil, expectDrawn, serve, session,
} = require("./browser_support");

const appDir = process.argv[2];

async function main() {
  if (!appDir || !fs.existsSync(path.join(appDir, "tavlon.wasm")))
    fail("usage: node tests/web/saved_progress_test.js APP_DIR (with tavlon.js and tavlon.wasm)");
  const server = await serve(appDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavlon-browser-"));
  try {
    // First visit: a new player. The sound defaults are written, the consent pop-up waits.
    await session(url, profile, async (page, lines, waitForLine) => {
      await waitForLine(kFirstStart);
      await page.waitForTimeout(1500); // the splash lays out its pop-up
      if (lines.includes(kServicesStarted)) fail("the services started before the consent");
      await clickUntil(page, lines, kAgreeButton, kServicesStarted, '"I Agree"');
      await page.waitForTimeout(1000); // the copy to the saved site data finishes
    });
    console.log("first visit: consent given, services started");

    // Second visit, a new browser process on the same profile: nothing is asked again.
    await session(url, profile, async (page, lines, waitForLine) => {
      if ((await waitForLine(kServicesStarted, kFirstStart)) === kFirstStart)
        fail("the second visit started from the defaults again: the preferences were not kept");
      console.log("second visit: preferences kept, consent not asked again");
      await page.waitForTimeout(2000); // the splash gives way to the main menu
      await clickUntil(page, lines, kPlayButton, kLevelOneStarted, '"Play"');
      await page.waitForTimeout(4000); // the board and the objective pop-up are up
      expectDrawn(await page.screenshot(), "level 1 in the browser");
      console.log("second visit: level 1 started and drawn");
    });
  } finally {
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log("PASS");
}

main().catch((error) => fail(error.stack || String(error)));
