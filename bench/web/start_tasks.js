// The main-thread tasks of the browser game's start in headless Chromium (SwiftShader), read from
// the browser's own trace as Lighthouse reads them: a phone's page (412x823 CSS pixels at ratio
// 1.75, touch, the shape Lighthouse's mobile audit emulates) is opened on a browser that has run
// a moment (its GPU process up, as under Lighthouse), and for SECONDS after the navigation every
// task of the page's main thread is recorded. Prints, per run, the first contentful paint, the
// tasks over 10 ms (Lighthouse's simulation drops shorter ones and runs the rest four times
// slower), the longest task, and the blocking time such a phone would see: the sum over the
// tasks after the first paint of (4 x duration - 50 ms); then the medians over RUNS.
//
//   node bench/web/start_tasks.js APP_DIR [RUNS] [SECONDS] [--profile]
//
// --profile: also samples the page's script every 0.2 ms and prints, for each task over 10 ms,
// the functions it spent its time in (a build linked with --profiling-funcs names the
// module's functions; others show their numbers).
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { fail, serve, openBrowser } = require("../../tests/web/browser_support");

const args = process.argv.slice(2);
const profile = args.includes("--profile");
const [appDir, runsArg, secondsArg] = args.filter((a) => a !== "--profile");
const runs = Number(runsArg || 3);
const seconds = Number(secondsArg || 8);
const kSlowdown = 4;      // Lighthouse's simulated phone runs script this many times slower
const kDropped = 10;      // ms: shorter tasks are left out of its simulation
const kBlockingFrom = 50; // ms: a task blocks for what it lasts beyond this

const kCategories = ["devtools.timeline", "disabled-by-default-devtools.timeline", "loading",
                     "blink.user_timing"];
const kProfileCategories = ["disabled-by-default-v8.cpu_profiler", "v8.execute"];

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  if (!v.length) return NaN;
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

// The whole trace, read back from the browser's stream once tracing has ended.
async function readTrace(cdp) {
  const done = new Promise((resolve) => cdp.once("Tracing.tracingComplete", resolve));
  await cdp.send("Tracing.end");
  const { stream } = await done;
  let text = "";
  for (;;) {
    const chunk = await cdp.send("IO.read", { handle: stream });
    text += chunk.base64Encoded ? Buffer.from(chunk.data, "base64").toString() : chunk.data;
    if (chunk.eof) break;
  }
  await cdp.send("IO.close", { handle: stream });
  const parsed = JSON.parse(text);
  return parsed.traceEvents || parsed;
}

// The functions the samples inside [from, to] (trace microseconds) were in, most time first,
// each with the chain of callers that leads to it from the task's own entry.
function profileOf(samples, nodes, parents, from, to) {
  const inside = samples.filter(([t]) => t >= from && t <= to);
  const name = (id) => (nodes.get(id) ? nodes.get(id).callFrame.functionName || "(anonymous)" : "?");
  const self = new Map();
  const total = new Map();
  for (const [, id] of inside) {
    const chain = [];
    for (let x = id; x !== undefined; x = parents.get(x)) chain.push(name(x));
    const seen = new Set();
    for (const f of chain) {
      if (seen.has(f)) continue;
      seen.add(f);
      total.set(f, (total.get(f) || 0) + 1);
    }
    self.set(chain[0], (self.get(chain[0]) || 0) + 1);
  }
  const share = (n) => `${((100 * n) / Math.max(1, inside.length)).toFixed(0)}%`;
  const skip = /^\((root|program|idle)\)$|^js-to-wasm$|^wasm-to-js$/;
  const top = [...total].filter(([f]) => !skip.test(f)).sort((a, b) => b[1] - a[1]).slice(0, 14);
  return top.map(([f, n]) => `      ${share(n).padStart(4)} in ${f.slice(0, 120)} ` +
                             `(${share(self.get(f) || 0)} itself)`);
}

async function oneStart(url) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tavlon-start-"));
  const browser = await openBrowser(dir, {
    viewport: { width: 412, height: 823 }, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true });
  try {
    const { page } = browser;
    await page.goto("about:blank");
    await page.waitForTimeout(2000);
    const cdp = await page.context().newCDPSession(page);
    const categories = profile ? kCategories.concat(kProfileCategories) : kCategories;
    await cdp.send("Tracing.start", { transferMode: "ReturnAsStream",
                                      traceConfig: { includedCategories: categories } });
    await page.goto(url);
    await page.waitForTimeout(seconds * 1000);
    const events = await readTrace(cdp);
    await cdp.detach();
    const start = events.find((e) => e.name === "navigationStart" && e.args && e.args.data &&
                                     String(e.args.data.documentLoaderURL).startsWith(url));
    if (!start) fail("the trace has no navigation to the game");
    const main = (e) => e.pid === start.pid && e.tid === start.tid;
    const ms = (ts) => (ts - start.ts) / 1000;
    const paint = events.find((e) => main(e) && e.name === "firstContentfulPaint");
    const fcp = paint ? ms(paint.ts) : 0;
    const tasks = events.filter((e) => main(e) && e.name === "RunTask" && e.dur !== undefined &&
                                       e.ts >= start.ts)
                      .map((e) => ({ at: ms(e.ts), ms: e.dur / 1000, ts: e.ts, dur: e.dur }));
    const kept = tasks.filter((t) => t.ms >= kDropped);
    const blocking = kept.filter((t) => t.at + t.ms > fcp)
                         .reduce((sum, t) => sum + Math.max(0, kSlowdown * t.ms - kBlockingFrom), 0);
    const longest = tasks.reduce((a, t) => Math.max(a, t.ms), 0);
    let samples = [];
    const nodes = new Map();
    const parents = new Map();
    if (profile) {
      const head = events.find((e) => e.name === "Profile" && e.pid === start.pid);
      let t = head ? head.args.data.startTime : 0;
      for (const e of events) {
        if (e.name !== "ProfileChunk" || e.pid !== start.pid || !e.args.data.cpuProfile) continue;
        const p = e.args.data.cpuProfile;
        for (const n of p.nodes || []) {
          nodes.set(n.id, n);
          if (n.parent !== undefined) parents.set(n.id, n.parent);
        }
        const deltas = e.args.data.timeDeltas || [];
        (p.samples || []).forEach((id, i) => {
          t += deltas[i];
          samples.push([t, id]);
        });
      }
    }
    return { fcp, kept, blocking, longest, samples, nodes, parents };
  } finally {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function main() {
  if (!appDir || !fs.existsSync(path.join(appDir, "tavlon.wasm")))
    fail("usage: node bench/web/start_tasks.js APP_DIR [RUNS] [SECONDS] [--profile]");
  const server = await serve(appDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const all = [];
  try {
    for (let run = 1; run <= runs; ++run) {
      const r = await oneStart(url);
      all.push(r);
      console.log(`run ${run}: first paint ${r.fcp.toFixed(0)} ms; ${r.kept.length} tasks of ` +
                  `${kDropped} ms or more, the longest ${r.longest.toFixed(1)} ms; a phone's ` +
                  `blocking time ${r.blocking.toFixed(0)} ms`);
      for (const t of r.kept) {
        console.log(`    at ${t.at.toFixed(0).padStart(5)} ms: ${t.ms.toFixed(1)} ms`);
        if (profile) console.log(profileOf(r.samples, r.nodes, r.parents, t.ts, t.ts + t.dur).join("\n"));
      }
    }
  } finally {
    server.close();
  }
  console.log(`median of ${runs} starts: longest task ${median(all.map((r) => r.longest)).toFixed(1)} ms, ` +
              `${median(all.map((r) => r.kept.length))} tasks of ${kDropped} ms or more, ` +
              `a phone's blocking time ${median(all.map((r) => r.blocking)).toFixed(0)} ms ` +
              `(${seconds} s after navigation)`);
}

main().catch((error) => fail(error.stack || String(error)));
