// The browser build, played in a real (headless) Chromium: the page starts the game, the
// consent pop-up is answered with a click, and after the browser is closed and opened again
// on the same profile the game remembers it (no first-start defaults, the services start
// without asking) because the player's folder is kept in the browser's saved site data.
//
//   node tests/web/saved_progress_test.js APP_DIR
//
// APP_DIR holds index.html, tavlon.js and tavlon.wasm of a web build with the window. Needs
// playwright-core on NODE_PATH and Chromium at $CHROMIUM (default /usr/bin/chromium).
"use strict";

const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");

const appDir = process.argv[2];
const browserPath = process.env.CHROMIUM || "/usr/bin/chromium";
const waitMs = 120000; // software WebGL on a small shared machine is slow to start

// Log lines of the game (it runs with --verbose in this test, so its log reaches the console).
const kFirstStart = "Sound Default Values Implemented";
const kServicesStarted = "LoadRewardedAd";
// Where the consent pop-up's "I Agree" button sits on the 540x960 canvas.
const kAgreeButton = { x: 270, y: 690 };

function fail(message) {
  console.error("FAIL: " + message);
  process.exit(1);
}

const kTypes = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };

// Serves APP_DIR, with the game's arguments set to --verbose in the page.
function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    const file = path.join(dir, name === "/" ? "index.html" : path.basename(name));
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      if (file.endsWith("index.html"))
        data = Buffer.from(data.toString().replace("arguments: []", 'arguments: ["--verbose"]'));
      response.writeHead(200, { "Content-Type": kTypes[path.extname(file)] || "text/plain" });
      response.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// One browser session on `profile`: opens the page, runs `steps`, closes the browser.
async function session(url, profile, steps) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath,
    headless: true,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
    viewport: { width: 540, height: 960 },
  });
  const lines = [];
  const errors = [];
  try {
    const page = await context.newPage();
    page.on("console", (m) => lines.push(m.text()));
    page.on("pageerror", (e) => errors.push(e.message));
    // Waits for the first of `texts` the game logs, and returns it.
    const waitForLine = async (...texts) => {
      const start = Date.now();
      for (;;) {
        const seen = texts.find((text) => lines.includes(text));
        if (seen) return seen;
        if (errors.length) fail("the page stopped: " + errors[0]);
        if (Date.now() - start > waitMs)
          fail(`no "${texts.join('" or "')}" from the game within ${waitMs / 1000} s; it said:\n  ` +
               lines.join("\n  "));
        await page.waitForTimeout(100);
      }
    };
    await page.goto(url);
    await steps(page, lines, waitForLine);
    if (errors.length) fail("the page stopped: " + errors[0]);
  } finally {
    await context.close();
  }
  return lines;
}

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
      // A slow machine may still be bringing the pop-up in: click again until it is taken.
      for (let attempt = 1; !lines.includes(kServicesStarted); ++attempt) {
        if (attempt > 20) fail('"I Agree" was clicked 20 times and the services never started');
        await page.mouse.click(kAgreeButton.x, kAgreeButton.y);
        await page.waitForTimeout(3000);
      }
      await page.waitForTimeout(1000); // the copy to the saved site data finishes
    });
    console.log("first visit: consent given, services started");

    // Second visit, a new browser process on the same profile: nothing is asked again.
    await session(url, profile, async (page, lines, waitForLine) => {
      if ((await waitForLine(kServicesStarted, kFirstStart)) === kFirstStart)
        fail("the second visit started from the defaults again: the preferences were not kept");
    });
    console.log("second visit: preferences kept, consent not asked again");
  } finally {
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log("PASS");
}

main().catch((error) => fail(error.stack || String(error)));
