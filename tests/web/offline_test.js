// The browser game as an installed, offline app, in a real (headless) Chromium:
// - the first visit (online) answers the consent, and the page is then controlled by the
//   game's service worker with this build kept in a cache named after its version; the page
//   links a manifest Chromium accepts for installing (name, start page, a full-screen portrait
//   display, a theme colour, PNG icons of 192 and 512 pixels that really are that size), and
//   nothing the page asked for was missing (the favicon included);
// - with the network off, a reload starts the game without asking again and Play starts
//   level 1, drawn, while the server is asked for nothing;
// - the first visit downloads each file once, the worker's install included, from a host that
//   sends no validators, and at most kFirstVisitBudget bytes in all;
// - a host part-way through a deploy (the next build's worker and page, the old build's game
//   script) gets no mixed build kept: the worker's install gives up, the kept build plays on,
//   whole, online and offline;
// - the next build served whole (a changed page and script, stamped by the build's own step)
//   replaces the kept one: after one visit online only the new build's cache is left, and
//   with the network off again the new page is the one that plays.
//
//   node tests/web/offline_test.js APP_DIR
//
// APP_DIR holds the files of a web build with the window (the tavlon_web target). Needs
// playwright-core on NODE_PATH, Chromium at $CHROMIUM (default /usr/bin/chromium) and cmake.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const {
  kFirstStart, kServicesStarted, kLevelOneStarted, kAgreeButton, kPlayButton, waitMs,
  fail, clickUntil, decodePng, expectDrawn, serve, openBrowser,
} = require("./browser_support");

const appDir = process.argv[2];
const stampScript = path.join(__dirname, "..", "..", "web", "stamp_build.cmake");
const compressScript = path.join(__dirname, "..", "..", "scripts", "web_compress.sh");
const kNextBuildMark = "<!-- the next build -->";
// What a first visit may download, brotli-compressed: the page, the game, the manifest, the
// icons the browser asks for and the worker's install.
const kFirstVisitBudget = 450 * 1024;

function buildVersionOf(dir) {
  const worker = fs.readFileSync(path.join(dir, "service_worker.js"), "utf8");
  const found = /const kBuildVersion = "([0-9a-f]+)"/.exec(worker);
  if (!found) fail(`${dir}/service_worker.js names no build version`);
  return found[1];
}

// A copy of the build with a changed page, stamped and compressed as the build does it.
function makeNextBuild(dir) {
  const next = fs.mkdtempSync(path.join(os.tmpdir(), "tavlon-next-build-"));
  for (const file of fs.readdirSync(dir)) {
    if (fs.statSync(path.join(dir, file)).isFile() && !/\.(br|gz)$/.test(file))
      fs.copyFileSync(path.join(dir, file), path.join(next, file));
  }
  const page = path.join(next, "index.html");
  fs.writeFileSync(page, fs.readFileSync(page, "utf8").replace("<body>", "<body>\n" + kNextBuildMark));
  fs.appendFileSync(path.join(next, "tavlon.js"), "\n// the next build\n");
  execFileSync("cmake", [`-DAPP_DIR=${next}`, "-P", stampScript], { stdio: "inherit" });
  execFileSync("bash", [compressScript, next], { stdio: "ignore" });
  return next;
}

// Until the page is controlled by a worker and the only cache kept is `version`'s.
async function waitForKeptBuild(page, version) {
  const wanted = "tavlon-" + version;
  const start = Date.now();
  for (;;) {
    const state = await page.evaluate(async () => ({
      controlled: !!navigator.serviceWorker.controller,
      caches: (await caches.keys()).filter((name) => name.startsWith("tavlon-")),
    }));
    if (state.controlled && state.caches.length === 1 && state.caches[0] === wanted) return;
    if (Date.now() - start > waitMs)
      fail(`build ${version} was not kept for offline play: ${JSON.stringify(state)}`);
    await page.waitForTimeout(250);
  }
}

function pngSize(png, what) {
  if (png.toString("ascii", 1, 4) !== "PNG") fail(`${what} is not a PNG`);
  const { width, height } = decodePng(png);
  return `${width}x${height}`;
}

// The manifest as Chromium's install check wants it, and each icon the size it claims.
async function expectInstallable(page, context, url) {
  const link = await page.evaluate(() => {
    const tag = document.querySelector('link[rel="manifest"]');
    const theme = document.querySelector('meta[name="theme-color"]');
    return { manifest: tag && tag.href, theme: theme && theme.content };
  });
  if (!link.manifest) fail("the page links no manifest");
  const response = await page.request.get(link.manifest);
  if (!response.ok()) fail(`the manifest ${link.manifest} answered ${response.status()}`);
  const type = response.headers()["content-type"] || "";
  if (!type.startsWith("application/manifest+json")) fail(`the manifest is served as "${type}"`);
  const manifest = await response.json();
  const problems = [];
  if (!manifest.name || !manifest.short_name) problems.push("it needs a name and a short_name");
  if (new URL(manifest.start_url, link.manifest).href !== url)
    problems.push(`its start_url ${manifest.start_url} is not the game's page ${url}`);
  if (!["fullscreen", "standalone", "minimal-ui"].includes(manifest.display))
    problems.push(`display "${manifest.display}" does not open as an app`);
  if (manifest.orientation !== "portrait") problems.push("the game is portrait");
  if (!manifest.theme_color || manifest.theme_color !== link.theme)
    problems.push(`theme_color ${manifest.theme_color} is not the page's ${link.theme}`);
  const sizes = new Set();
  for (const icon of manifest.icons || []) {
    const file = await page.request.get(new URL(icon.src, link.manifest).href);
    if (!file.ok()) {
      problems.push(`icon ${icon.src} answered ${file.status()}`);
      continue;
    }
    const real = pngSize(await file.body(), icon.src);
    if (icon.type !== "image/png" || icon.sizes !== real)
      problems.push(`icon ${icon.src} says ${icon.type} ${icon.sizes} but is a PNG of ${real}`);
    sizes.add(real);
  }
  for (const size of ["192x192", "512x512"])
    if (!sizes.has(size)) problems.push(`no ${size} icon`);
  // Chromium's own verdict, on the page as it is now (controlled by the worker).
  const cdp = await context.newCDPSession(page);
  const parsed = await cdp.send("Page.getAppManifest");
  for (const error of parsed.errors || []) problems.push(`Chromium: ${error.message}`);
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  for (const error of installabilityErrors || [])
    problems.push(`Chromium cannot install it: ${error.errorId} ${JSON.stringify(error.errorArguments)}`);
  await cdp.detach();
  if (problems.length) fail("the game is not installable:\n  " + problems.join("\n  "));
}

// `during` runs with the network off. Chromium's offline mode covers the page but not the
// browser's own check for a new service worker, so the server is made unreachable as well;
// that check is the only thing allowed to knock.
async function offline(context, server, during) {
  const asked = server.requests.length;
  server.unreachable = true;
  await context.setOffline(true);
  await during();
  await context.setOffline(false);
  server.unreachable = false;
  const leaked = server.requests.slice(asked).map((r) => r.path)
                               .filter((name) => name !== "/service_worker.js");
  if (leaked.length) fail("with the network off the page still asked the server for " + leaked.join(", "));
}

// Each file requested once, and the sum within the budget.
function expectOneDownload(requests) {
  const counts = new Map();
  let bytes = 0;
  for (const r of requests) {
    counts.set(r.path, (counts.get(r.path) || 0) + 1);
    bytes += r.bytes || 0;
  }
  const twice = [...counts].filter(([, n]) => n > 1).map(([p, n]) => `${p} ${n} times`);
  if (twice.length) fail("the first visit downloaded files more than once: " + twice.join(", "));
  const list = requests.map((r) => `${r.path} ${r.bytes}`).join(", ");
  if (bytes > kFirstVisitBudget)
    fail(`the first visit downloaded ${bytes} bytes, over the ${kFirstVisitBudget} budget: ${list}`);
  console.log(`first visit: each file downloaded once, ${bytes} bytes in all (${list})`);
}

// Until the next build's worker was fetched and has asked the host for the game script again
// (its copy was not the build's), and no install is pending: `kept` is still the only build.
async function waitForGivenUpInstall(page, server, asked, kept) {
  const start = Date.now();
  for (;;) {
    const since = server.requests.slice(asked).map((r) => r.path);
    const state = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return {
        installing: !!(registration && (registration.installing || registration.waiting)),
        caches: (await caches.keys()).filter((name) => name.startsWith("tavlon-")),
      };
    });
    if (state.caches.length !== 1 || state.caches[0] !== "tavlon-" + kept)
      fail(`a half-done deploy changed the kept builds: ${JSON.stringify(state.caches)}`);
    if (since.includes("/service_worker.js") && since.includes("/tavlon.js") && !state.installing)
      return;
    if (Date.now() - start > waitMs)
      fail(`the next build's install neither ended nor gave up: asked for ${since.join(", ")}; ${JSON.stringify(state)}`);
    await page.waitForTimeout(250);
  }
}

async function playLevelOne(page, lines, waitForLine, what) {
  if ((await waitForLine(kServicesStarted, kFirstStart)) === kFirstStart)
    fail(`${what}: the game started from the defaults again: the consent was not remembered`);
  await page.waitForTimeout(2000); // the splash gives way to the main menu
  await clickUntil(page, lines, kPlayButton, kLevelOneStarted, '"Play"');
  await page.waitForTimeout(4000); // the board and the objective pop-up are up
  expectDrawn(await page.screenshot(), `level 1 ${what}`);
}

async function main() {
  if (!appDir || !fs.existsSync(path.join(appDir, "service_worker.js")))
    fail("usage: node tests/web/offline_test.js APP_DIR (a built tavlon_web target)");
  const server = await serve(appDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavlon-browser-"));
  let nextBuild = null;
  const browser = await openBrowser(profile);
  const { context, page, lines, waitForLine, reload } = browser;
  try {
    // First visit, online: consent, then this build is kept and the page can be installed.
    await page.goto(url);
    await waitForLine(kFirstStart);
    await page.waitForTimeout(1500); // the splash lays out its pop-up
    await clickUntil(page, lines, kAgreeButton, kServicesStarted, '"I Agree"');
    await page.waitForTimeout(1000); // the copy to the saved site data finishes
    await waitForKeptBuild(page, buildVersionOf(appDir));
    expectOneDownload(server.requests);
    await expectInstallable(page, context, url);
    const missing = server.requests.filter((r) => r.status !== 200).map((r) => r.path);
    if (missing.length) fail("the page asked for files the build does not have: " + missing.join(", "));
    // The game's module comes compressed, as a real host sends it.
    if (!server.requests.some((r) => r.path === "/tavlon.wasm" && r.coding === "br"))
      fail("tavlon.wasm was not sent brotli-compressed (is build/web/app/tavlon.wasm.br there?)");
    console.log("first visit: consent given, the build kept for offline play, installable");

    await offline(context, server, async () => {
      await reload();
      await playLevelOne(page, lines, waitForLine, "offline");
    });
    console.log("offline: consent remembered, level 1 started and drawn");

    // A deploy half done: the next build's worker and page, the old build's game script.
    nextBuild = makeNextBuild(appDir);
    server.dir = nextBuild;
    server.mix = { "tavlon.js": appDir };
    const asked = server.requests.length;
    await reload();
    await waitForGivenUpInstall(page, server, asked, buildVersionOf(appDir));
    if ((await page.content()).includes(kNextBuildMark)) fail("the half-deployed build's page plays");
    await offline(context, server, async () => {
      await reload();
      if ((await page.content()).includes(kNextBuildMark))
        fail("offline after a half-done deploy the half-deployed page came back");
      await playLevelOne(page, lines, waitForLine, "offline after a half-done deploy");
    });
    console.log("half-done deploy: no mixed build kept; the kept build plays on, online and offline");

    // The deploy done: the new build is taken, whole. This visit still plays the kept one.
    server.mix = {};
    await reload();
    await waitForKeptBuild(page, buildVersionOf(nextBuild));
    await offline(context, server, async () => {
      await reload();
      if (!(await page.content()).includes(kNextBuildMark))
        fail("offline after the update the old build's page came back:\n" + (await page.content()).replace(/<style>[^]*<\/style>/, "").slice(0, 900));
      if ((await waitForLine(kServicesStarted, kFirstStart)) === kFirstStart)
        fail("the update lost the player's preferences");
    });
    console.log("update: the new build replaced the kept one and plays offline");
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
    if (nextBuild) fs.rmSync(nextBuild, { recursive: true, force: true });
  }
  console.log("PASS");
}

main().catch((error) => fail(error.stack || String(error)));
