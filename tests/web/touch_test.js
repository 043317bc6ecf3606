// The browser game played as on a phone: touches only (a 2x touch screen, no mouse), and the
// browser's back as the phone's back gesture.
// - a tap plays: the consent pop-up's "I Agree" and the menu's Settings answer taps;
// - a drag moves the game volume's slider knob, and the page does not scroll under it;
// - a second finger is ignored while the first is down: its drag moves no knob, its tap on
//   Close closes nothing;
// - the browser's back closes the open pop-up (as Escape does), and a pop-up closed in the
//   game leaves no history entry behind.
//
//   node tests/web/touch_test.js APP_DIR
//
// Needs playwright-core on NODE_PATH and Chromium at $CHROMIUM (default /usr/bin/chromium).
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const {
  kFirstStart, kServicesStarted, kAgreeButton, fail, decodePng, openBrowser, serve,
  touchScreen,
} = require("./browser_support");

const appDir = process.argv[2];
const kPhone = { hasTouch: true, isMobile: true, deviceScaleFactor: 2 };
// Where things are on the 540x960 page (CSS pixels).
const kSettingsButton = { x: 160, y: 825 }; // on the main menu
const kVolumeRow = 360; // the settings' game volume slider, 110..430 wide
const kDragTo = 400; // where a finger drags its knob
const kCloseButton = { x: 270, y: 685 }; // the settings' Close
const kEmptySpot = { x: 270, y: 890 }; // nothing of the settings' there

// The centre of the volume slider's knob (a white disc) in a screenshot, or null when the
// row shows none (the settings are closed).
async function volumeKnob(page) {
  const { width, channels, pixels } = decodePng(await page.screenshot({ scale: "css" }));
  let sum = 0;
  let n = 0;
  for (let x = 0; x < width; ++x) {
    const i = (kVolumeRow * width + x) * channels;
    if (pixels[i] > 235 && pixels[i + 1] > 235 && pixels[i + 2] > 235) {
      sum += x;
      ++n;
    }
  }
  return n >= 20 ? sum / n : null;
}

// Waits until the knob is shown (or gone, with `shown` false); returns where it is.
async function waitForKnob(page, shown, what) {
  for (let i = 0; i < 40; ++i) {
    const x = await volumeKnob(page);
    if ((x !== null) === shown) return x;
    await page.waitForTimeout(250);
  }
  fail(`${what}: the settings were ${shown ? "never opened" : "never closed"}`);
}

const popupEntry = (page) => page.evaluate(() => Boolean(history.state && history.state.openDialog));

async function main() {
  if (!appDir || !fs.existsSync(path.join(appDir, "tavlon.wasm")))
    fail("usage: node tests/web/touch_test.js APP_DIR (with tavlon.js and tavlon.wasm)");
  const server = await serve(appDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavlon-touch-"));
  const browser = await openBrowser(profile, kPhone);
  const { page, lines, waitForLine } = browser;
  try {
    await page.goto(url);
    const fingers = await touchScreen(page);
    await waitForLine(kFirstStart);
    await page.waitForTimeout(1500); // the splash lays out its pop-up
    for (let i = 0; !lines.includes(kServicesStarted); ++i) {
      if (i === 10) fail('"I Agree" was tapped 10 times and the game never went on');
      await fingers.tap(kAgreeButton);
      await page.waitForTimeout(2000);
    }
    console.log("a tap answered the consent pop-up");

    await page.waitForTimeout(2000); // the splash gives way to the main menu
    for (let i = 0; (await volumeKnob(page)) === null; ++i) {
      if (i === 10) fail("Settings was tapped 10 times and never opened");
      await fingers.tap(kSettingsButton);
      await page.waitForTimeout(1500);
    }
    const start = await volumeKnob(page);
    if (!(await popupEntry(page))) fail("the open settings put no entry on the history");
    console.log(`a tap opened the settings; the volume knob is at x ${start.toFixed(0)}`);

    await fingers.drag(1, { x: start, y: kVolumeRow }, { x: kDragTo, y: kVolumeRow });
    await fingers.upAll();
    await page.waitForTimeout(600);
    const dragged = await volumeKnob(page);
    if (dragged === null || Math.abs(dragged - kDragTo) > 25)
      fail(`a drag of the knob from ${start.toFixed(0)} to ${kDragTo} left it at ${dragged}`);
    const scrolled = await page.evaluate(() => [window.scrollX, window.scrollY, visualViewport.scale]);
    if (scrolled[0] !== 0 || scrolled[1] !== 0 || scrolled[2] !== 1)
      fail(`the page moved under the finger: scroll ${scrolled[0]},${scrolled[1]}, zoom ${scrolled[2]}`);
    console.log(`a drag moved the knob to x ${dragged.toFixed(0)}; the page stayed put`);

    await fingers.down(1, kEmptySpot);
    await page.waitForTimeout(100);
    await fingers.drag(2, { x: dragged, y: kVolumeRow }, { x: 100, y: kVolumeRow });
    await fingers.upAll();
    await page.waitForTimeout(600);
    const afterSecond = await volumeKnob(page);
    if (afterSecond === null || Math.abs(afterSecond - dragged) > 6)
      fail(`a second finger's drag moved the knob from ${dragged.toFixed(0)} to ${afterSecond}`);
    await fingers.down(1, kEmptySpot);
    await page.waitForTimeout(100);
    await fingers.down(2, kCloseButton);
    await page.waitForTimeout(100);
    await fingers.upAll();
    await page.waitForTimeout(1500);
    if ((await volumeKnob(page)) === null) fail("a second finger's tap on Close closed the settings");
    console.log("a second finger's drag and tap were ignored");

    await page.goBack();
    await waitForKnob(page, false, "the browser's back");
    await page.waitForTimeout(500);
    if (await popupEntry(page)) fail("the history still shows the closed settings' entry");
    console.log("the browser's back closed the settings");

    await fingers.tap(kSettingsButton);
    await waitForKnob(page, true, "Settings tapped again");
    await page.waitForTimeout(500);
    await fingers.tap(kCloseButton);
    await waitForKnob(page, false, "Close tapped");
    await page.waitForTimeout(1000);
    if (await popupEntry(page)) fail("the settings closed by Close left their history entry");
    if (page.url() !== url) fail(`the page left the game for ${page.url()}`);
    console.log("settings closed in the game took their history entry off");
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log("PASS");
}

main().catch((error) => fail(error.stack || String(error)));
