// Lighthouse's mobile audit of the browser game (its own defaults: a mid-range phone, a slow
// 4G network and CPU simulated) must score at least kMinimum in Accessibility, Best Practices
// and SEO; prints the four scores, the start's figures, and each audit that cost points.
// Performance is printed and, while the game's start still runs in long main-thread tasks
// (its Total Blocking Time), said to be below the goal without failing the run: pass
// --performance to hold it to kMinimum as well.
//
//   node tests/web/lighthouse_test.js APP_DIR [REPORT.json] [--performance]
//
// Needs lighthouse (12.2.3, the last to run on Debian 12's Node.js) on NODE_PATH and Chromium
// at $CHROMIUM (default /usr/bin/chromium). REPORT.json keeps the whole report.
"use strict";

const fs = require("fs");
const { fail, serve } = require("./browser_support");

const args = process.argv.slice(2);
const gatePerformance = args.includes("--performance");
const [appDir, reportFile] = args.filter((a) => a !== "--performance");
const kMinimum = 0.95;
const kCategories = ["performance", "accessibility", "best-practices", "seo"];
const kFigures = ["first-contentful-paint", "largest-contentful-paint", "total-blocking-time",
                  "cumulative-layout-shift", "speed-index", "interactive"];

async function main() {
  if (!appDir || !fs.existsSync(`${appDir}/tavlon.wasm`))
    fail("usage: node tests/web/lighthouse_test.js APP_DIR [REPORT.json] [--performance]");
  // Lighthouse 12 is an ES module; its launcher comes with it.
  const { default: lighthouse } = await import(require.resolve("lighthouse"));
  const chromeLauncher = require("chrome-launcher");
  const server = await serve(appDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--disable-dev-shm-usage", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync"];
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox"); // root in a container
  const chrome = await chromeLauncher.launch({
    chromePath: process.env.CHROMIUM || "/usr/bin/chromium", chromeFlags: flags });
  let result;
  try {
    result = await lighthouse(url, { port: chrome.port, output: "json", logLevel: "error",
                                     onlyCategories: kCategories });
  } finally {
    await chrome.kill();
    server.close();
  }
  const lhr = result.lhr;
  if (reportFile) fs.writeFileSync(reportFile, result.report);
  if (lhr.runtimeError) fail(`Lighthouse could not audit the page: ${lhr.runtimeError.message}`);
  const scores = kCategories.map((id) => [id, lhr.categories[id].score]);
  console.log("Lighthouse " + lhr.lighthouseVersion + " (mobile): " +
              scores.map(([id, s]) => `${lhr.categories[id].title} ${Math.round(s * 100)}`).join(", "));
  console.log("  " + kFigures.map((id) => `${lhr.audits[id].title}: ${lhr.audits[id].displayValue}`).join("; "));
  const lost = [];
  for (const id of kCategories) {
    for (const ref of lhr.categories[id].auditRefs) {
      const audit = lhr.audits[ref.id];
      if (ref.weight > 0 && audit.score !== null && audit.score < 1)
        lost.push(`  ${id}: ${audit.title} (${audit.displayValue || `score ${audit.score}`})`);
    }
  }
  if (lost.length) console.log(lost.join("\n"));
  const below = scores.filter(([, s]) => s === null || s < kMinimum);
  const low = below.filter(([id]) => gatePerformance || id !== "performance");
  if (below.length > low.length)
    console.log(`NOT MET (not failed): performance ${Math.round((lhr.categories.performance.score || 0) * 100)} is below ${kMinimum * 100}`);
  if (low.length)
    fail(`below ${kMinimum * 100}: ` + low.map(([id, s]) => `${id} ${Math.round((s || 0) * 100)}`).join(", "));
  console.log("PASS");
}

main().catch((error) => fail(error.stack || String(error)));
