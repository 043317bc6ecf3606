// The browser build, played in a real (headless) Chromium: the page starts the game, the
// consent pop-up is answered with a click, and after the browser is closed and opened again
// on the same profile the game remembers it (no first-start defaults, the services start
// without asking) because the player's folder is kept in the browser's saved site data. On
// that second visit Play starts level 1 and its board is drawn.
//
//   node tests/web/saved_progress_test.js APP_DIR
//
// APP_DIR holds index.html, tavlon.js and tavlon.wasm of a web build with the window. Needs
// playwright-core on NODE_PATH and Chromium at $CHROMIUM (default /usr/bin/chromium).
"use strict";

const fs = require("fs");
const zlib = require("zlib");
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
const kLevelOneStarted = "Prog:: Start:Episode1:Level1";
// Where the consent pop-up's "I Agree" button sits on the 540x960 canvas.
const kAgreeButton = { x: 270, y: 690 };
// And the main menu's "Play" button.
const kPlayButton = { x: 270, y: 480 };

function fail(message) {
  console.error("FAIL: " + message);
  process.exit(1);
}

// Clicks `at` until the game logs `line` (a slow machine may still be bringing the screen in).
async function clickUntil(page, lines, at, line, what) {
  for (let attempt = 1; !lines.includes(line); ++attempt) {
    if (attempt > 20) fail(`${what} was clicked 20 times and the game never said "${line}"`);
    await page.mouse.click(at.x, at.y);
    await page.waitForTimeout(3000);
  }
}

// The pixels of a PNG as Chromium writes its screenshots: 8 bits, RGB or RGBA, not interlaced.
function decodePng(png) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString("ascii", offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6))
        fail("the screenshot is a PNG of a kind this test does not read");
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + x] = (value + predicted) & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

// Many colours and real contrast: a drawn scene, not an empty or single-colour canvas.
function expectDrawn(png, what) {
  const { width, height, channels, pixels } = decodePng(png);
  const colours = new Set();
  let sum = 0;
  let squares = 0;
  let n = 0;
  for (let y = 0; y < height; y += 7) {
    for (let x = 0; x < width; x += 7) {
      const i = (y * width + x) * channels;
      colours.add(((pixels[i] >> 3) << 10) | ((pixels[i + 1] >> 3) << 5) | (pixels[i + 2] >> 3));
      const luma = 0.3 * pixels[i] + 0.59 * pixels[i + 1] + 0.11 * pixels[i + 2];
      sum += luma;
      squares += luma * luma;
      ++n;
    }
  }
  const spread = Math.sqrt(squares / n - (sum / n) ** 2);
  if (colours.size < 24 || spread < 12)
    fail(`${what} looks blank: ${colours.size} colours, luma spread ${spread.toFixed(1)}`);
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
    // Root in a container: no sandbox, a small /dev/shm, WebGL through the software rasteriser.
    args: ["--no-sandbox", "--disable-dev-shm-usage", "--use-angle=swiftshader",
           "--enable-unsafe-swiftshader"],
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
