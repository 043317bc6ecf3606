// What the browser tests share: a server for the built game that records what it is asked
// for, one browser on a profile with the game's log collected, clicks on the game's canvas,
// and a check that a screenshot shows a drawn scene.
"use strict";

const fs = require("fs");
const zlib = require("zlib");
const http = require("http");
const path = require("path");
const { chromium } = require("playwright-core");

const browserPath = process.env.CHROMIUM || "/usr/bin/chromium";
const waitMs = 120000; // software WebGL on a small shared machine is slow to start

// Log lines of the game (it runs with --verbose in these tests, so its log reaches the console).
const kFirstStart = "Sound Default Values Implemented";
const kServicesStarted = "LoadRewardedAd";
const kLevelOneStarted = "Prog:: Start:Episode1:Level1";
// Where the consent pop-up's "I Agree" button sits on the 540x960 canvas.
const kAgreeButton = { x: 270, y: 690 };
// And the main menu's "Play" button.
const kPlayButton = { x: 270, y: 715 };

function fail(message) {
  console.error("FAIL: " + message);
  process.exit(1);
}

// Clicks `at` until the game logs `line` (a slow machine may still be bringing the screen in).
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

const kTypes = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".ico": "image/x-icon",
};

// The copy of `file` a host with precompressed files sends for these Accept-Encoding values:
// FILE.br or FILE.gz (written by the build) when the browser takes it, else the file itself.
function encodedCopy(file, accepted) {
  const takes = (coding) => new RegExp(`(^|[ ,])${coding}(;|,|$)`).test(accepted || "");
  for (const [coding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
    if (takes(coding) && fs.existsSync(file + suffix)) return { path: file + suffix, coding };
  }
  return { path: file, coding: null };
}

// The SHA-256 of `bytes` in hex, as the build writes it into the service worker.
function sha256(bytes) {
  return require("crypto").createHash("sha256").update(bytes).digest("hex");
}

// The page as the test server sends it: with the game's arguments set to --verbose.
function servedPage(data) {
  return Buffer.from(data.toString().replace("arguments: []", 'arguments: ["--verbose"]'));
}

// Serves the built game from `dir` (server.dir may be changed to serve another build), with
// the game's arguments set to --verbose in the page (and the page's digest in the service
// worker to match), and the other files precompressed as a real host sends them. Like a
// plain static host it sends no validators (no ETag, no Last-Modified) and no caching rules.
// server.mix maps a file's name to another folder to serve it from, as a host part-way through
// a deploy does. Every request is recorded in server.requests as { path, status, coding,
// bytes }; while server.unreachable is set, each connection is dropped unanswered (status 0),
// as if the host were gone.
function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    if (server.unreachable) {
      server.requests.push({ path: name, status: 0 });
      request.socket.destroy();
      return;
    }
    const base = name === "/" ? "index.html" : path.basename(name);
    const from = (file) => path.join(server.mix[file] || server.dir, file);
    const file = from(base);
    // The page and the worker are rewritten below, and compressed then.
    const rewritten = base === "index.html" || base === "service_worker.js";
    const copy = rewritten ? { path: file, coding: null } :
                             encodedCopy(file, request.headers["accept-encoding"]);
    fs.readFile(copy.path, (error, data) => {
      if (error) {
        server.requests.push({ path: name, status: 404 });
        response.writeHead(404);
        response.end();
        return;
      }
      if (base === "index.html") data = servedPage(data);
      if (base === "service_worker.js" && fs.existsSync(from("index.html"))) {
        const page = sha256(servedPage(fs.readFileSync(from("index.html"))));
        data = Buffer.from(data.toString().replace(/("index\.html": ")[0-9a-f]{64}"/, `$1${page}"`));
      }
      if (rewritten && /(^|[ ,])br(;|,|$)/.test(request.headers["accept-encoding"] || "")) {
        data = zlib.brotliCompressSync(data);
        copy.coding = "br";
      }
      server.requests.push({ path: name, status: 200, coding: copy.coding, bytes: data.length });
      const headers = { "Content-Type": kTypes[path.extname(file)] || "text/plain" };
      if (copy.coding) {
        headers["Content-Encoding"] = copy.coding;
        headers["Vary"] = "Accept-Encoding";
      }
      response.writeHead(200, headers);
      response.end(data);
    });
  });
  server.dir = dir;
  server.mix = {};
  server.requests = [];
  server.unreachable = false;
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// A browser on `profile` with one page whose game log is collected in `lines` (a reload
// through `reload` starts a fresh log). Close it with `close`. `device` adds to or replaces
// the page's settings (a phone: { hasTouch: true, isMobile: true, deviceScaleFactor: 2 }).
async function openBrowser(profile, device = {}) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath,
    headless: true,
    // Root in a container: no sandbox, a small /dev/shm, WebGL through the software rasteriser.
    args: ["--no-sandbox", "--disable-dev-shm-usage", "--use-angle=swiftshader",
           "--enable-unsafe-swiftshader"],
    viewport: { width: 540, height: 960 },
    ...device,
  });
  const page = await context.newPage();
  const lines = [];
  const errors = [];
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => errors.push(e.message));
  const checkErrors = () => {
    if (errors.length) fail("the page stopped: " + errors[0]);
  };
  // Waits for the first of `texts` the game logs, and returns it.
  const waitForLine = async (...texts) => {
    const start = Date.now();
    for (;;) {
      const seen = texts.find((text) => lines.includes(text));
      if (seen) return seen;
      checkErrors();
      if (Date.now() - start > waitMs)
        fail(`no "${texts.join('" or "')}" from the game within ${waitMs / 1000} s; it said:\n  ` +
             lines.join("\n  "));
      await page.waitForTimeout(100);
    }
  };
  // A reload the browser aborts (seen once in a while just after a service worker's failed
  // install, with the network off) is asked for once more, as a player would.
  const reload = async () => {
    checkErrors();
    lines.length = 0;
    try {
      await page.reload();
    } catch (error) {
      if (!/ERR_ABORTED/.test(String(error))) throw error;
      lines.length = 0;
      await page.reload();
    }
  };
  const close = async () => {
    checkErrors();
    await context.close();
  };
  return { context, page, lines, waitForLine, reload, close };
}

// One browser session on `profile`: opens `url`, runs `steps`, closes the browser.
async function session(url, profile, steps) {
  const browser = await openBrowser(profile);
  try {
    await browser.page.goto(url);
    await steps(browser.page, browser.lines, browser.waitForLine);
  } finally {
    await browser.close();
  }
  return browser.lines;
}

// Fingers on the page's touch screen, as the browser gets them from a phone's (the fingers
// are numbered by the test; `at` is a point in CSS pixels of the page):
//   const fingers = await touchScreen(page);
//   await fingers.down(1, at); await fingers.move(1, to); await fingers.up(1);
async function touchScreen(page) {
  const cdp = await page.context().newCDPSession(page);
  const down = new Map(); // finger -> where it is
  const send = (type) =>
    cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: [...down].map(([id, at]) => ({ id, x: at.x, y: at.y })),
    });
  return {
    async down(finger, at) {
      down.set(finger, at);
      await send("touchStart");
    },
    async move(finger, to) {
      down.set(finger, to);
      await send("touchMove");
    },
    // Lifts every finger (the touch screen's protocol has no lifting of one of several).
    async upAll() {
      down.clear();
      await send("touchEnd");
    },
    // A drag of `finger` from `from` to `to` in `steps` moves, a frame or so apart.
    async drag(finger, from, to, steps = 8) {
      await this.down(finger, from);
      for (let i = 1; i <= steps; ++i) {
        await page.waitForTimeout(40);
        await this.move(finger, { x: from.x + ((to.x - from.x) * i) / steps,
                                  y: from.y + ((to.y - from.y) * i) / steps });
      }
    },
    async tap(at) {
      await this.down(1, at);
      await page.waitForTimeout(60);
      await this.upAll();
    },
  };
}

// What the page gives a screen reader now.
const mirror = (page) => page.evaluate(() => {
  const texts = (id) => [...document.querySelectorAll(`#${id} > *`)].map((n) => n.textContent);
  return {
    heading: (document.querySelector("#mirror-screen h2") || {}).textContent || null,
    screen: texts("mirror-screen"),
    buttons: texts("mirror-buttons"),
    display: texts("mirror-display"),
  };
});

// Until `holds(mirror)` (the page follows the game a few times a second).
async function waitForMirror(page, what, holds) {
  const start = Date.now();
  let seen = null;
  for (;;) {
    seen = await mirror(page);
    if (holds(seen)) return seen;
    if (Date.now() - start > waitMs) fail(`${what}: the page never showed it; it shows ${JSON.stringify(seen)}`);
    await page.waitForTimeout(200);
  }
}

// A page button pressed from the keyboard: focused (as a reader's cursor does) and Enter.
async function press(page, caption) {
  const button = page.locator("#mirror-buttons button", { hasText: caption }).first();
  await button.focus();
  await page.keyboard.press("Enter");
}

module.exports = {
  kFirstStart, kServicesStarted, kLevelOneStarted, kAgreeButton, kPlayButton, waitMs,
  fail, clickUntil, decodePng, expectDrawn, serve, openBrowser, session, touchScreen, mirror,
  waitForMirror, press,
};
