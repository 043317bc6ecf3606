// The browser game's saved data never blocks it: the page's IndexedDB store, where the
// player's folder is kept, is written as a hostile extension or a broken browser might, and
// each time the page starts, keeps what is good and saves again.
// - bad entries beside a good preference file (null contents, no mode, a path outside the
//   game's folder, an unrelated entry holding nothing, a string where bytes belong) are set
//   aside under "set-aside/...", one console line each; a file stored without its folders is
//   read; the consent given before is kept and a change in the settings is saved;
// - half a preference file, a string where its bytes belong: the game starts from its
//   defaults (consent asked again), the old file kept aside, and saves again;
// - garbage bytes, 10 MiB, a newer version's preference file, a folder where the file
//   belongs (files the game must not replace): the page says so in a sentence with "Start
//   afresh", which keeps the old data aside and starts the game anew, and it saves again.
//
//   node tests/web/saved_data_test.js APP_DIR
//
// Needs playwright-core on NODE_PATH, Chromium at $CHROMIUM (default /usr/bin/chromium) and
// tesseract (the settings' toggle is clicked where its caption is read).
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { kFirstStart, kServicesStarted, kAgreeButton, fail, clickUntil, serve, openBrowser } =
    require("./browser_support");
const { readScreen, findLabel, describeReading } = require("./screen_text");

const appDir = process.argv[2];
const kFolder = "/tavlon";
const kPrefs = `${kFolder}/preferences.json`;
const kSetAside = "saved data \""; // the start of each set-aside line
const kSettingsButton = { x: 160, y: 825 }; // the main menu's, on the 540x960 page
const kScale = 2; // screenshots at twice the page's pixels, where small captions read well

// The store, edited from a page of the game's origin where the game does not run (its
// manifest, opened as a document; service workers are off in this test). `edit` runs in the page
// with the store open: put(key, value), remove(key), entries() -> [{ key, value }]; values
// may hold { bytes: [...] }, { text }, { zeros: n }, made into a Uint8Array there.
async function withStore(browser, url, edit, arg) {
  await browser.page.goto(url + "manifest.webmanifest");
  return browser.page.evaluate(async ({ source, arg }) => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open("/tavlon", 21);
      request.onupgradeneeded = () => request.result.createObjectStore("FILE_DATA");
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const done = (t) => new Promise((resolve, reject) => {
      t.oncomplete = resolve;
      t.onerror = () => reject(t.error);
    });
    const bytesOf = (v) => {
      if (v && v.bytes) return new Uint8Array(v.bytes);
      if (v && typeof v.text === "string") return new TextEncoder().encode(v.text);
      if (v && v.zeros) return new Uint8Array(v.zeros).fill(0x41);
      return v;
    };
    const store = {
      async put(key, value) {
        const t = db.transaction(["FILE_DATA"], "readwrite");
        const v = value && typeof value === "object" && "contents" in value
            ? { ...value, contents: bytesOf(value.contents) } : value;
        t.objectStore("FILE_DATA").put(v, key);
        await done(t);
      },
      async remove(key) {
        const t = db.transaction(["FILE_DATA"], "readwrite");
        t.objectStore("FILE_DATA").delete(key);
        await done(t);
      },
      async entries() {
        const t = db.transaction(["FILE_DATA"], "readonly");
        const keys = t.objectStore("FILE_DATA").getAllKeys();
        const values = t.objectStore("FILE_DATA").getAll();
        await done(t);
        return keys.result.map((key, i) => {
          const v = values.result[i];
          const contents = v && v.contents instanceof Uint8Array ?
              new TextDecoder().decode(v.contents.subarray(0, 2000)) : undefined;
          return { key, mode: v && v.mode, size: v && v.contents && v.contents.length, contents };
        });
      },
    };
    // eslint-disable-next-line no-new-func
    const result = await new Function("store", "arg", `return (${source})(store, arg);`)(store, arg);
    db.close();
    return result;
  }, { source: edit.toString(), arg });
}

const entries = (browser, url) => withStore(browser, url, (store) => store.entries());
const kFile = 0o100644;
const kDir = 0o40755;

// Opens the game and waits for it to say which start it made: "defaults" (a first start, the
// consent asked) or "kept" (the consent known, the services started).
async function visit(browser, url) {
  browser.lines.length = 0;
  await browser.page.goto(url);
  const seen = await browser.waitForLine(kFirstStart, kServicesStarted);
  return seen === kFirstStart ? "defaults" : "kept";
}

async function agree(browser) {
  await browser.page.waitForTimeout(1500); // the splash lays out its pop-up
  await clickUntil(browser.page, browser.lines, kAgreeButton, kServicesStarted, '"I Agree"');
  await browser.page.waitForTimeout(1000); // the copy to the store ends
}

function setAsideLines(lines) {
  return lines.filter((line) => line.includes(kSetAside) && line.includes("was set aside as"));
}

function prefsOf(list) {
  const prefs = list.find((e) => e.key === kPrefs);
  if (!prefs || typeof prefs.contents !== "string") fail(`the store holds no ${kPrefs}: ${JSON.stringify(list.map((e) => e.key))}`);
  return prefs.contents;
}

async function badEntriesBesideGoodOnes(browser, url) {
  const cases = [
    { key: `${kFolder}/null-contents`, value: { timestamp: new Date(), mode: kFile, contents: null } },
    { key: `${kFolder}/no-mode`, value: { timestamp: new Date(), contents: { text: "x" } } },
    { key: "/elsewhere/file", value: { timestamp: new Date(), mode: kFile, contents: { text: "x" } } },
    { key: "unrelated", value: null },
    { key: `${kFolder}/string-contents`, value: { timestamp: new Date(), mode: kFile, contents: "not bytes" } },
  ];
  const unfoldered = `${kFolder}/kept/without/folders.txt`;
  await withStore(browser, url, async (store, { cases, unfoldered }) => {
    for (const c of cases) await store.put(c.key, c.value);
    await store.put(unfoldered, { timestamp: new Date(), mode: 0o100644, contents: { text: "mine" } });
  }, { cases, unfoldered });

  if ((await visit(browser, url)) !== "kept")
    fail("bad entries beside the preference file: the game started from its defaults");
  const lines = setAsideLines(browser.lines);
  for (const c of cases) {
    if (!lines.some((line) => line.includes(`"${c.key}"`)))
      fail(`the bad entry "${c.key}" was not named as set aside; the set-aside lines:\n  ${lines.join("\n  ")}`);
  }
  if (lines.length !== cases.length)
    fail(`${lines.length} entries were set aside, not the ${cases.length} bad ones:\n  ${lines.join("\n  ")}`);
  console.log(`bad entries: the consent kept, ${cases.length} entries set aside and named`);

  // Saving goes on: Vibration turned off in the settings reaches the store.
  await browser.page.waitForTimeout(2500); // the splash gives way to the main menu
  let reading = null;
  for (let i = 0; !(reading && findLabel(reading, "Vibration: On")); ++i) {
    if (i === 10) fail(`Settings was clicked 10 times and "Vibration: On" is not read:\n${describeReading(reading)}`);
    await browser.page.mouse.click(kSettingsButton.x, kSettingsButton.y);
    await browser.page.waitForTimeout(1500);
    reading = readScreen(await browser.page.screenshot(), (r) => findLabel(r, "Vibration: On"));
  }
  const toggle = findLabel(reading, "Vibration: On");
  await browser.page.mouse.click((toggle.x + toggle.w / 2) / kScale, (toggle.y + toggle.h / 2) / kScale);
  await browser.page.waitForTimeout(1500);
  const list = await entries(browser, url);
  const saved = JSON.parse(prefsOf(list)).entries;
  if (!saved._VIBRATION || saved._VIBRATION.int !== 0 || !saved.consent)
    fail(`the change in the settings did not reach the store: ${prefsOf(list)}`);
  for (const c of cases) {
    if (list.some((e) => e.key === c.key)) fail(`the bad entry "${c.key}" is still in its place`);
    if (!list.some((e) => e.key.startsWith("set-aside/") && e.key.endsWith(c.key.replace(/^\/+/, ""))))
      fail(`the bad entry "${c.key}" was not kept aside: ${JSON.stringify(list.map((e) => e.key))}`);
  }
  const kept = list.find((e) => e.key === unfoldered);
  if (!kept || kept.contents !== "mine")
    fail(`the file stored without its folders was not kept: ${JSON.stringify(kept)}`);
  console.log("bad entries: a change in the settings saved; every bad entry kept aside");
}

// A preference file the store cannot read: the game starts afresh, keeps the old one aside
// (`asidePrefix`: where) and saves the new one.
async function unreadablePreferences(browser, url, name, contents, asidePrefix) {
  await withStore(browser, url, async (store, { key, contents }) => {
    for (const e of await store.entries())
      if (e.key !== "/tavlon") await store.remove(e.key);
    await store.put(key, { timestamp: new Date(), mode: 0o100644, contents });
  }, { key: kPrefs, contents });
  if ((await visit(browser, url)) !== "defaults")
    fail(`${name}: the game did not start from its defaults`);
  await agree(browser);
  const list = await entries(browser, url);
  if (!prefsOf(list).includes("agreed")) fail(`${name}: the consent given afresh was not saved`);
  const aside = list.filter((e) => e.key.startsWith(asidePrefix));
  if (aside.length !== 1)
    fail(`${name}: the old file was not kept aside as ${asidePrefix}...: ` +
         JSON.stringify(list.map((e) => e.key)));
  console.log(`${name}: started afresh, saved again, the old file kept as ${aside[0].key}`);
}

// A preference file the game must not replace: the page says why, "Start afresh" keeps it
// aside and starts the game anew, which saves again.
async function unusablePreferences(browser, url, name, value, sentence) {
  await withStore(browser, url, async (store, { key, value }) => {
    for (const e of await store.entries())
      if (e.key !== "/tavlon") await store.remove(e.key);
    await store.put(key, value.mode === 0o40755 ? { timestamp: new Date(), mode: value.mode } :
                             { timestamp: new Date(), mode: 0o100644, contents: value.contents });
  }, { key: kPrefs, value });
  browser.lines.length = 0;
  await browser.page.goto(url);
  const screen = browser.page.locator("#fresh-start");
  await screen.waitFor({ timeout: 60000 });
  const said = await screen.innerText();
  if (!said.includes(sentence)) fail(`${name}: the page says "${said}", not "${sentence}"`);
  const button = browser.page.getByRole("button", { name: "Start afresh" });
  await button.click();
  await browser.waitForLine(kFirstStart);
  await agree(browser);
  const list = await entries(browser, url);
  if (!prefsOf(list).includes("agreed")) fail(`${name}: the game started afresh saved nothing`);
  const aside = list.filter((e) => e.key.startsWith("set-aside/"));
  if (aside.length !== 1 || !aside[0].key.endsWith("tavlon/preferences.json"))
    fail(`${name}: the old file was not kept aside: ${JSON.stringify(list.map((e) => e.key))}`);
  console.log(`${name}: the page said "${sentence}"; started afresh, the old file kept aside`);
}

async function main() {
  if (!appDir || !fs.existsSync(path.join(appDir, "tavlon.wasm")))
    fail("usage: node tests/web/saved_data_test.js APP_DIR");
  const server = await serve(appDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavlon-saved-"));
  const browser = await openBrowser(profile, { serviceWorkers: "block", deviceScaleFactor: kScale });
  try {
    if ((await visit(browser, url)) !== "defaults") fail("a new profile did not start afresh");
    await agree(browser);
    await badEntriesBesideGoodOnes(browser, url);

    const good = prefsOf(await entries(browser, url));
    // The game's store moves a file of its own that it cannot read (cut short) to
    // "<name>.corrupt-<time>"; an entry whose contents are no bytes is set aside before the
    // game sees it.
    const corrupt = `${kPrefs}.corrupt-`;
    for (const [name, contents, aside] of [
      ["half a file", { text: good.slice(0, Math.floor(good.length / 2)) }, corrupt],
      ["a string where bytes belong", good, "set-aside/"],
    ])
      await unreadablePreferences(browser, url, name, contents, aside);

    // A file the game must not replace, which it cannot tell for its own, or a folder: the
    // page says so.
    const notOurs = "is not Tavlon's saved progress";
    for (const [name, value, sentence] of [
      ["garbage bytes", { contents: { bytes: [0xff, 0xfe, 0x00, 0x13, 0x37, 0x80, 0x81] } }, notOurs],
      ["10 MiB", { contents: { zeros: 10 << 20 } }, notOurs],
      ["a newer version's file",
       { contents: { text: '{"format": "tavlon-preferences", "version": 2, "entries": {}}' } },
       "written by a newer version of Tavlon"],
      ["a folder where the file belongs", { mode: kDir }, "a folder stands where its file belongs"],
    ])
      await unusablePreferences(browser, url, name, value, sentence);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log("PASS");
}

main().catch((error) => fail(error.stack || String(error)));
