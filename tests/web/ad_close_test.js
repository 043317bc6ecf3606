// A finished advertisement closes with Escape and with the browser's back, as its Close does:
// a player in level 1 rolls once, opens the store, asks for coins for watching an ad, and the ad's
// overlay comes up with its count-down. Escape and back during the count-down leave it up
// (and the page stays); once Close can be pressed, Escape closes it; the next ad is closed by
// the browser's back. Each close pays the ad (the offer's count goes up), leaves the store
// open under it and the page where it was.
//
//   node tests/web/ad_close_test.js APP_DIR
//
// Needs playwright-core on NODE_PATH, Chromium at $CHROMIUM (default /usr/bin/chromium).
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { kFirstStart, kServicesStarted, kLevelOneStarted, fail, serve, openBrowser, mirror,
        waitForMirror, press } = require("./browser_support");

const appDir = process.argv[2];
const kAdLoaded = "OnRewardedAdLoadedEvent";
const kAdShown = "OnRewardedAdDisplayedEvent";
const kAdClosed = "OnRewardedAdHiddenEvent";
const kStoreHeading = "Coins for watching ads";

const showsAd = (m) => m.heading === "Advertisement";
const closable = (m) => showsAd(m) && m.buttons.includes("Close");
const showsStore = (m) => !showsAd(m) && m.screen.some((t) => t.includes(kStoreHeading));
const count = (lines, line) => lines.filter((l) => l === line).length;

// The store's first offer of coins for ads, pressed, and its ad on the screen counting down.
async function watchAnAd(page, lines, shown) {
  // The network has the next ad ready a moment after the last one closed, as a player waits.
  const start = Date.now();
  while (count(lines, kAdLoaded) <= shown) {
    if (Date.now() - start > 60000) fail(`no ad was ready after ${shown} shown`);
    await page.waitForTimeout(100);
  }
  const store = await waitForMirror(page, "the store", showsStore);
  const offer = store.buttons.find((b) => /coins/i.test(b) && !/star/i.test(b));
  if (!offer) fail(`the store has no offer of coins for ads among ${JSON.stringify(store.buttons)}`);
  await press(page, offer);
  const pressed = Date.now();
  while (count(lines, kAdShown) <= shown) {
    if (Date.now() - pressed > 60000) fail(`"${offer}" showed no ad; the game said:\n  ` + lines.join("\n  "));
    await page.waitForTimeout(100);
  }
  // Its Close is not pressable (so not on the page) while it counts down.
  return waitForMirror(page, "the ad's count-down", (m) => showsAd(m) && !m.buttons.includes("Close"));
}

// `act` (a key, or the browser's back) during the count-down leaves the ad up.
async function expectAdStaysUp(page, lines, what, act) {
  const closed = count(lines, kAdClosed);
  await act();
  await page.waitForTimeout(600);
  const m = await mirror(page);
  if (!showsAd(m) || count(lines, kAdClosed) !== closed)
    fail(`${what} during the count-down closed the ad (${JSON.stringify(m)})`);
}

// `act` on a closable ad closes it: the store is back under it, the offer counted once more.
async function expectAdCloses(page, lines, url, what, act, closedBefore) {
  await act();
  const start = Date.now();
  while (count(lines, kAdClosed) === closedBefore) {
    if (Date.now() - start > 30000)
      fail(`${what} on the finished ad did not close it; the page shows ${JSON.stringify(await mirror(page))}`);
    await page.waitForTimeout(100);
  }
  await waitForMirror(page, `the store after ${what}`, showsStore);
  await page.waitForTimeout(600);
  if (count(lines, kAdClosed) !== closedBefore + 1)
    fail(`${what} closed the ad ${count(lines, kAdClosed) - closedBefore} times`);
  if (page.url() !== url) fail(`${what} on the ad left the game for ${page.url()}`);
}

async function main() {
  if (!appDir || !fs.existsSync(path.join(appDir, "tavlon.wasm")))
    fail("usage: node tests/web/ad_close_test.js APP_DIR");
  const server = await serve(appDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavlon-ad-"));
  const browser = await openBrowser(profile);
  const { page, lines, waitForLine } = browser;
  try {
    await page.goto(url);
    await waitForLine(kFirstStart);
    await waitForMirror(page, "the consent", (m) => m.buttons.includes("I Agree"));
    await press(page, "I Agree");
    await waitForLine(kServicesStarted);
    await waitForMirror(page, "the main menu", (m) => m.buttons.includes("Play"));
    await press(page, "Play");
    await waitForLine(kLevelOneStarted);
    await waitForMirror(page, "level 1's objective", (m) => m.buttons.includes("OK"));
    await press(page, "OK");
    // The display's buttons come after the first roll.
    await waitForMirror(page, "the die", (m) => m.heading === null && m.buttons.includes("Roll the die"));
    await press(page, "Roll the die");
    const clue = await waitForMirror(page, "the first roll's pop-up", (m) => m.heading !== null && m.buttons.length > 0);
    await press(page, clue.buttons[0]);
    await waitForMirror(page, "level 1", (m) => m.heading === null && m.buttons.includes("Store"));
    await press(page, "Store");

    // Escape: nothing during the count-down, the close once Close can be pressed.
    await watchAnAd(page, lines, 0);
    await page.focus("#canvas");
    await expectAdStaysUp(page, lines, "Escape", () => page.keyboard.press("Escape"));
    await waitForMirror(page, "the ad's Close", closable);
    await expectAdCloses(page, lines, url, "Escape", () => page.keyboard.press("Escape"), 0);
    console.log("Escape left the counting ad up and closed the finished one; the store is back");

    // Back: the same, and the page stays where it is.
    await watchAnAd(page, lines, 1);
    await expectAdStaysUp(page, lines, "back", () => page.goBack());
    if (page.url() !== url) fail(`back during the ad's count-down left the game for ${page.url()}`);
    await waitForMirror(page, "the second ad's Close", closable);
    await expectAdCloses(page, lines, url, "back", () => page.goBack(), 1);
    const rewards = count(lines, "OnRewardedAdReceivedRewardEvent");
    if (rewards !== 2) fail(`two ads watched to the end paid ${rewards} rewards`);
    console.log("back left the counting ad up and closed the finished one; both ads paid");
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log("PASS");
}

main().catch((error) => fail(error.stack || String(error)));
