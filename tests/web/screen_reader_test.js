// The browser game played as a screen-reader user does, by the page's elements and the
// keyboard alone: the canvas is named, the top pop-up's texts are mirrored into a polite live
// region and its buttons into page buttons that press the game's, the display's coins, stars,
// energy and level are text kept in step with the game, and the die is rolled by a page
// button and by the Space key. axe-core finds no violation on the consent, the main menu and
// level 1. The browser's back with nothing open asks the leave question and the page stays.
//
//   node tests/web/screen_reader_test.js APP_DIR
//
// Needs playwright-core and axe-core on NODE_PATH, Chromium at $CHROMIUM (default
// /usr/bin/chromium).
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { kFirstStart, kServicesStarted, kLevelOneStarted, fail, serve, openBrowser, mirror,
        waitForMirror, press } = require("./browser_support");

const appDir = process.argv[2];
const kLevels = JSON.parse(
    fs.readFileSync(path.join(__dirname, "../../assets/levels.json"), "utf8")).levels;
const kLeaveQuestion = "Are you sure you want to leave the game?";
const kClues = kLevels[0].tiles.filter((t) => t.kind === "CLUE").map((t) => t.clue);

async function expectNoAxeViolations(page, what) {
  await page.addScriptTag({ path: require.resolve("axe-core/axe.min.js") });
  const result = await page.evaluate(() => axe.run(document, { resultTypes: ["violations"] }));
  if (result.violations.length)
    fail(`axe on ${what}: ` + result.violations.map((v) =>
        `${v.id} (${v.impact}): ${v.help} at ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`).join("; "));
  console.log(`axe on ${what}: no violations`);
}

async function main() {
  if (!appDir || !fs.existsSync(path.join(appDir, "tavlon.wasm")))
    fail("usage: node tests/web/screen_reader_test.js APP_DIR");
  const server = await serve(appDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavlon-reader-"));
  const browser = await openBrowser(profile);
  const { page, waitForLine } = browser;
  try {
    await page.goto(url);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      const described = document.getElementById(c.getAttribute("aria-describedby"));
      return { name: c.getAttribute("aria-label"), role: c.getAttribute("role"),
               description: described && described.textContent };
    });
    if (!canvas.name || !canvas.role || !/Space/.test(canvas.description || ""))
      fail(`the canvas is not named and described: ${JSON.stringify(canvas)}`);
    const live = await page.getAttribute("#mirror-screen", "aria-live");
    if (live !== "polite") fail(`the pop-up's words are not a polite live region (${live})`);

    await waitForLine(kFirstStart);
    await waitForMirror(page, "the consent", (m) => m.heading === "Before you play" &&
                        m.buttons.includes("I Agree") && m.buttons.includes("Privacy Policy"));
    console.log("consent: its heading, text and buttons are on the page");
    await expectNoAxeViolations(page, "the consent");
    await press(page, "I Agree");
    await waitForLine(kServicesStarted);

    await waitForMirror(page, "the main menu", (m) => m.heading === null &&
                        ["Play", "Settings", "Store"].every((b) => m.buttons.includes(b)));
    console.log("main menu: its buttons are on the page");
    await expectNoAxeViolations(page, "the main menu");
    await press(page, "Play");
    await waitForLine(kLevelOneStarted);

    const objective = await waitForMirror(page, "level 1's objective", (m) =>
        m.heading === "Roll the dice for Player Movement" && m.buttons.includes("OK"));
    for (const readout of ["Coins: 0", "Stars: 0", "Energy: 10/10", `Level: Level 1 \u00B7 ${kLevels[0].name}`])
      if (!objective.display.includes(readout))
        fail(`the display reads ${JSON.stringify(objective.display)}, without "${readout}"`);
    if (objective.buttons.includes("Roll the die")) fail("the die can be rolled under the objective");
    await expectNoAxeViolations(page, "level 1");
    await press(page, "OK");

    await waitForMirror(page, "the die's button", (m) => m.heading === null && m.buttons.includes("Roll the die"));
    await press(page, "Roll the die");
    const clue = await waitForMirror(page, "a clue after the page's roll", (m) =>
        kClues.includes(m.heading) && m.buttons.includes("OK"));
    if (!clue.display.includes("Energy: 9/10"))
      fail(`after a roll the display reads ${JSON.stringify(clue.display)}, not "Energy: 9/10"`);
    console.log(`the page's roll button rolled: "${clue.heading}"; energy 9/10 on the page`);
    await press(page, "OK");

    await waitForMirror(page, "the die's button again", (m) => m.heading === null && m.buttons.includes("Roll the die"));
    await page.focus("#canvas");
    await page.keyboard.press("Space");
    const next = await waitForMirror(page, "a pop-up after the Space key's roll", (m) =>
        m.heading !== null && m.heading !== clue.heading && m.buttons.length > 0);
    if (!next.display.includes("Energy: 8/10"))
      fail(`after the second roll the display reads ${JSON.stringify(next.display)}`);
    console.log(`the Space key rolled: "${next.heading}"; energy 8/10 on the page`);

    // The browser's back with nothing open asks the leave question, as Escape does, and the
    // page stays; back again answers it with its safe choice.
    await press(page, next.buttons[0]);
    await waitForMirror(page, "level 1 with nothing open", (m) => m.heading === null && m.buttons.includes("Roll the die"));
    await page.goBack();
    await waitForMirror(page, "the leave question after back", (m) => m.heading === kLeaveQuestion);
    if (page.url() !== url) fail(`back with nothing open left the game for ${page.url()}`);
    await page.goBack();
    await waitForMirror(page, "level 1 after a second back", (m) => m.heading === null && m.buttons.includes("Roll the die"));
    if (page.url() !== url) fail(`back on the leave question left the game for ${page.url()}`);
    console.log("back with nothing open asked the leave question; back again stayed in the level");
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log("PASS");
}

main().catch((error) => fail(error.stack || String(error)));
