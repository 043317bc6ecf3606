// The browser build draws every word of its interface: a new player's first visit on a
// phone-sized page (540x960 at twice the pixels) is played by clicks, and each screen is read
// back from the page's own pixels by optical character recognition and held against the
// game's texts: the consent, the main menu, its settings and store, level 1's objective, its
// display, its clues and key, and the level's completion. A label with a letter, digit or
// sign that did not reach the screen is not read, and the test names the screen and the words.
// The buttons are clicked where their captions are read, as a player finds them.
//
//   node tests/web/drawn_text_test.js APP_DIR [SHOTS_DIR]
//
// SHOTS_DIR (optional) keeps each screen's screenshot. Needs playwright-core on NODE_PATH,
// Chromium at $CHROMIUM (default /usr/bin/chromium) and tesseract (Debian's tesseract-ocr).
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { kFirstStart, kServicesStarted, kLevelOneStarted, fail, serve, openBrowser } =
    require("./browser_support");
const { recogniserMissing, readScreen, findLabel, describeReading } = require("./screen_text");

const appDir = process.argv[2];
const shotsDir = process.argv[3];
const kScale = 2; // screenshots at 1080x1920, the interface's own reference size
const kLevels = JSON.parse(
    fs.readFileSync(path.join(__dirname, "../../assets/levels.json"), "utf8")).levels;
const kLevelOne = kLevels[0];
const kLevelOneTitle = `Level 1 \u00B7 ${kLevelOne.name}`;
// Where the die rests on level 1's board, in CSS pixels of the 540x960 page.
const kDie = { x: 270, y: 470 };

// The texts of each screen as the game writes them.
const kConsent = [
  "Before you play",
  "We show advertisements and measure how the game is played. Please read our Privacy " +
      "Policy and Terms of Service. By tapping \"I Agree\" you accept both.",
  "Privacy Policy", "Terms of Service", "I Agree",
];
const kMenu = ["TAVLON", "Coins", "Stars", "Play", "Settings", "Store",
               "Find the key, then the exit door."];
const kSettings = ["Settings", "Sound", "Music", "Reduce motion: Off", "Vibration: On", "Close"];
const kStore = ["Store", "Stars for coins", "1 star - 50 coins", "3 stars - 100 coins",
                "5 stars - 200 coins", "10 stars - 300 coins", "15 stars - 400 coins", "Close"];
const kObjective = ["Roll the dice for Player Movement", "OK"];
const kFirstRoll = ["Find the Exit Key", "Locate the Exit Tile", kLevelOneTitle,
                    "Tap the dice to roll"];
// The display after the first roll: one energy cell spent.
const kDisplay = ["Energy", "9/10", "Find the Exit Key", "Locate the Exit Tile", kLevelOneTitle];
const kClues = kLevelOne.tiles.filter((t) => t.kind === "CLUE").map((t) => t.clue);
const kGotTheKey = ["You got the key", "OK"];
const kLevelComplete = ["LEVEL 1 COMPLETE", kLevelOne.name, "REWARD", "50 Coins", "Next level"];

let shots = 0;
async function screenshot(page, name) {
  const png = await page.screenshot();
  if (shotsDir) {
    fs.mkdirSync(shotsDir, { recursive: true });
    fs.writeFileSync(path.join(shotsDir, `${String(++shots).padStart(2, "0")}-${name}.png`), png);
  }
  return png;
}

// Reads the page until every label of `labels` is on it (a screen may still be flying in);
// fails after `seconds` naming the labels it never read and what it read instead. Returns the
// last reading.
async function expectScreen(page, name, labels, seconds = 30) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const png = await screenshot(page, name);
    const reading = readScreen(png, (r) => labels.every((label) => findLabel(r, label)));
    const missing = labels.filter((label) => !findLabel(reading, label));
    if (missing.length === 0) {
      console.log(`${name}: every label read (${labels.length})`);
      return reading;
    }
    if (Date.now() > until)
      fail(`${name}: the page does not show ${missing.map((m) => `"${m}"`).join(", ")}; ` +
           `it reads:\n${describeReading(reading)}`);
    await page.waitForTimeout(700);
  }
}

// Clicks the button captioned `caption` where the page shows it; fails if it is not read.
async function clickCaption(page, reading, caption, what) {
  const box = findLabel(reading, caption);
  if (!box) fail(`${what}: no "${caption}" to click; the page reads:\n${describeReading(reading)}`);
  await page.mouse.click((box.x + box.w / 2) / kScale, (box.y + box.h / 2) / kScale);
}

// Reads the screen `name` (all of `labels`) and clicks `caption` on it, until the screen
// shows `next` (a click while a screen still settles may miss, as a player's tap would, and
// is made again). Returns the reading of `next`'s screen.
async function readAndClick(page, name, labels, caption, next) {
  let reading = await expectScreen(page, name, labels);
  for (let attempt = 1; ; ++attempt) {
    await clickCaption(page, reading, caption, name);
    await page.waitForTimeout(1500);
    // Only a screen that came may stop the readings early: one that went needs them all.
    const after = readScreen(await screenshot(page, name), next.came ? next : undefined);
    if (next(after)) return after;
    if (attempt === 5) fail(`${name}: "${caption}" was clicked 5 times and nothing came of it`);
    if (findLabel(after, caption)) reading = after;
  }
}

// Whether a reading shows any of `labels`: the next screen has come.
const showsAny = (...labels) =>
  Object.assign((reading) => labels.some((label) => findLabel(reading, label)), { came: true });
const showsNone = (...labels) => (reading) => !labels.some((label) => findLabel(reading, label));

// What a roll of level 1 may open, known by its message: a clue of the level, the key, the
// level's end (its button may still be flying in: the labels are then read as it settles).
function poppedUp(reading) {
  const clue = kClues.find((text) => findLabel(reading, text));
  if (clue) return { name: `the clue "${clue}"`, labels: [clue, "OK"], button: "OK" };
  if (findLabel(reading, kGotTheKey[0])) return { name: "the key", labels: kGotTheKey, button: "OK" };
  if (findLabel(reading, "LEVEL 1 COMPLETE"))
    return { name: "level 1 complete", labels: kLevelComplete, button: "Next level" };
  return null;
}

// Taps the die until a pop-up opens (a tap during the walk or a pop-up's flight is ignored by
// the game, as it would be for a player); reads all of its labels and returns it.
async function rollToNextPopup(page, seconds = 40) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    await page.mouse.click(kDie.x, kDie.y);
    await page.waitForTimeout(2500);
    const popup = poppedUp(readScreen(await screenshot(page, "a roll"), (r) => poppedUp(r) !== null));
    if (popup) {
      popup.reading = await expectScreen(page, popup.name, popup.labels);
      return popup;
    }
    if (Date.now() > until)
      fail(`after ${seconds} s of taps on the die no pop-up of level 1 is read; the page reads:\n` +
           describeReading(readScreen(await screenshot(page, "a roll"))));
  }
}

async function main() {
  if (!appDir || !fs.existsSync(path.join(appDir, "tavlon.wasm")))
    fail("usage: node tests/web/drawn_text_test.js APP_DIR [SHOTS_DIR]");
  const missing = recogniserMissing();
  if (missing) fail(missing + " (bash scripts/setup.sh browser installs it)");
  const server = await serve(appDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavlon-text-"));
  const browser = await openBrowser(profile, { deviceScaleFactor: kScale });
  const { page, waitForLine } = browser;
  try {
    await page.goto(url);
    await waitForLine(kFirstStart);
    await readAndClick(page, "consent", kConsent, "I Agree", showsNone("Before you play"));
    await waitForLine(kServicesStarted);

    await readAndClick(page, "main menu", kMenu, "Settings", showsAny("Reduce motion: Off"));
    await readAndClick(page, "settings", kSettings, "Close", showsNone("Reduce motion: Off"));
    await readAndClick(page, "main menu again", kMenu, "Store", showsAny("Stars for coins"));
    await readAndClick(page, "store", kStore, "Close", showsNone("Stars for coins"));
    await readAndClick(page, "main menu once more", kMenu, "Play", showsNone("Play"));
    await waitForLine(kLevelOneStarted);

    await readAndClick(page, "level 1's objective", kObjective, "OK",
                       showsNone("Roll the dice for Player Movement"));
    await expectScreen(page, "level 1's first roll", kFirstRoll);

    // Level 1's rolls: clues and the key on the way, up to the exit door.
    const seen = [];
    for (let roll = 1; ; ++roll) {
      if (roll > 12) fail(`level 1 is not complete after 12 rolls: ${seen.join(", ")}`);
      const popup = await rollToNextPopup(page);
      seen.push(popup.name);
      await clickCaption(page, popup.reading, popup.button, popup.name);
      if (roll === 1) await expectScreen(page, "level 1's display", kDisplay);
      if (popup.name === "level 1 complete") break;
    }
    if (!seen.some((name) => name.startsWith("the clue")) || !seen.includes("the key"))
      fail(`level 1 was won without a clue and the key read on the way: ${seen.join(", ")}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log("PASS");
}

main().catch((error) => fail(error.stack || String(error)));
