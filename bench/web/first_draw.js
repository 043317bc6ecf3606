// How soon the browser game draws: milliseconds from navigation to its first WebGL draw call in
// headless Chromium (SwiftShader), over RUNS first visits (a fresh browser profile each, so no
// cache), with where the time went: the module's download, its compile and instantiation, the
// start of the program (runtime ready) and the first draw.
//
//   node bench/web/first_draw.js APP_DIR [RUNS]
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const {fail, serve, openBrowser} = require("../../tests/web/browser_support");

const appDir = process.argv[2];
const runs = Number(process.argv[3] || 10);

// Runs in the page before its own scripts: notes the time of the first draw call and of the
// steps before it, relative to the navigation's start (performance.now()).
function markSteps() {
  const marks = (window.tavlonMarks = {});
  const mark = (name) => {
    if (!(name in marks))
      marks[name] = performance.now();
  };
  for (const Context of [window.WebGL2RenderingContext, window.WebGLRenderingContext]) {
    if (!Context)
      continue;
    for (const call
             of ["drawArrays", "drawElements", "drawArraysInstanced", "drawElementsInstanced"]) {
      const original = Context.prototype[call];
      if (!original)
        continue;
      Context.prototype[call] = function(...args) {
        mark("firstDraw");
        return original.apply(this, args);
      };
    }
  }
  for (const call of ["instantiate", "instantiateStreaming", "compile", "compileStreaming"]) {
    const original = WebAssembly[call];
    if (!original)
      continue;
    WebAssembly[call] = function(...args) {
      mark("wasmStart");
      const result = original.apply(this, args);
      Promise.resolve(result).then(() => mark("wasmReady"), () => {});
      return result;
    };
  }
  const poll = () => {
    if (window.Module && !window.Module.tavlonMarked) {
      window.Module.tavlonMarked = true;
      const ready = window.Module.onRuntimeInitialized;
      window.Module.onRuntimeInitialized = function() {
        mark("runtimeReady");
        if (ready)
          ready.apply(this, arguments);
      };
      const pre = [].concat(window.Module.preRun || []);
      window.Module.preRun = pre.concat([ () => mark("preRun") ]);
    } else if (!window.Module) {
      setTimeout(poll, 0);
    }
  };
  poll();
  document.addEventListener("DOMContentLoaded", () => {
    if (window.Module && !window.Module.tavlonMarked)
      poll();
  });
}

function median(values) {
  const v = values.filter((x) => typeof x === "number").sort((a, b) => a - b);
  if (!v.length)
    return NaN;
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

async function main() {
  if (!appDir || !fs.existsSync(path.join(appDir, "tavlon.wasm")))
    fail("usage: node bench/web/first_draw.js APP_DIR [RUNS]");
  const server = await serve(appDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const all = [];
  for (let run = 1; run <= runs; ++run) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavlon-draw-"));
    const browser = await openBrowser(profile);
    try {
      await browser.page.addInitScript(markSteps);
      await browser.page.goto(url);
      await browser.page.waitForFunction(() => window.tavlonMarks && window.tavlonMarks.firstDraw,
                                         null, {timeout : 60000});
      const m = await browser.page.evaluate(() => {
        const wasm =
            performance.getEntriesByType("resource").find((e) => e.name.endsWith("tavlon.wasm"));
        return {...window.tavlonMarks, wasmFetched : wasm ? wasm.responseEnd : undefined};
      });
      all.push(m);
      const f = (x) => (typeof x === "number" ? x.toFixed(0) : "-");
      console.log(`run ${run}: module fetched ${f(m.wasmFetched)} ms, compiled and instantiated ` +
                  `${f(m.wasmReady)} ms, runtime ready ${f(m.runtimeReady)} ms, first draw ${
                      f(m.firstDraw)} ms`);
    } finally {
      await browser.close();
      fs.rmSync(profile, {recursive : true, force : true});
    }
  }
  server.close();
  const med = (k) => median(all.map((m) => m[k])).toFixed(0);
  console.log(`median of ${runs} first visits: module fetched ${med("wasmFetched")} ms, ` +
              `instantiated ${med("wasmReady")} ms, runtime ready ${med("runtimeReady")} ms, ` +
              `first WebGL draw ${med("firstDraw")} ms after navigation`);
}

main().catch((error) => fail(error.stack || String(error)));
