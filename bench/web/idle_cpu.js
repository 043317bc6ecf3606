// CPU of the browser game idling on its main menu in headless Chromium (SwiftShader): the
// consent is answered with a click, the splash gives way to the menu, and then the CPU time of
// the page's renderer process and of the GPU process (which rasterises the page's WebGL) is
// read from /proc over SECONDS, as a share of one core.
//
//   node bench/web/idle_cpu.js APP_DIR [SECONDS]
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const {
  kFirstStart, kServicesStarted, kAgreeButton, fail, clickUntil, serve, openBrowser,
} = require("../../tests/web/browser_support");

const appDir = process.argv[2];
const seconds = Number(process.argv[3] || 30);
// How long the menu is left before the measuring starts (its backdrop rests 20 s after a touch).
const waitSeconds = Number(process.argv[4] || 5);
const hz = 100; // Linux reports process times in 1/100 s (getconf CLK_TCK)

// The processes under `root` with their kind (renderer, gpu-process, ...) and CPU ticks.
function processesUnder(root) {
  const all = [];
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const cmdline = fs.readFileSync(`/proc/${entry}/cmdline`, "utf8");
      const type = (cmdline.match(/--type=([a-z-]+)/) || [null, "browser"])[1];
      all.push({ pid: Number(entry), ppid: Number(fields[1]), type,
                 ticks: Number(fields[11]) + Number(fields[12]) });
    } catch (e) {
      // gone meanwhile
    }
  }
  const under = new Set([root]);
  for (let grown = true; grown;) {
    grown = false;
    for (const p of all) {
      if (!under.has(p.pid) && under.has(p.ppid)) {
        under.add(p.pid);
        grown = true;
      }
    }
  }
  return all.filter((p) => under.has(p.pid));
}

// The browser's own process: the one started on `profile` that is no child of another kind.
function browserProcess(profile) {
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const cmdline = fs.readFileSync(`/proc/${entry}/cmdline`, "utf8");
      if (cmdline.includes(profile) && !cmdline.includes("--type=")) return Number(entry);
    } catch (e) {
      // gone meanwhile
    }
  }
  fail("no browser process found");
}

function ticksByType(root) {
  const sums = {};
  for (const p of processesUnder(root)) sums[p.type] = (sums[p.type] || 0) + p.ticks;
  return sums;
}

async function main() {
  if (!appDir || !fs.existsSync(path.join(appDir, "tavlon.wasm")))
    fail("usage: node bench/web/idle_cpu.js APP_DIR [SECONDS]");
  const server = await serve(appDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavlon-idle-"));
  const browser = await openBrowser(profile);
  try {
    const { page, lines, waitForLine } = browser;
    await page.goto(url);
    await waitForLine(kFirstStart);
    await page.waitForTimeout(1500);
    await clickUntil(page, lines, kAgreeButton, kServicesStarted, '"I Agree"');
    await page.waitForTimeout(waitSeconds * 1000); // the splash gives way to the main menu
    const root = browserProcess(profile);
    const before = ticksByType(root);
    await page.waitForTimeout(seconds * 1000);
    const after = ticksByType(root);
    const share = (type) => (100 * ((after[type] || 0) - (before[type] || 0))) / hz / seconds;
    const types = Object.keys(after).sort();
    const total = types.reduce((sum, t) => sum + share(t), 0);
    console.log(`browser, idle main menu over ${seconds} s: ` +
                types.map((t) => `${t} ${share(t).toFixed(1)} %`).join(", ") +
                `; all ${total.toFixed(1)} % of a core`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((error) => fail(error.stack || String(error)));
