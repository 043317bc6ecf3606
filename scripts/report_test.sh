#!/usr/bin/env bash
# The balance simulator's report in headless Chromium: builds the native game, writes a report of
# a few hundred simulated games and checks its charts are there and drawn
# (tests/web/simulation_report_test.js). Sized for a small machine: about half a minute of
# games on two cores once the build is there.
#
#   bash scripts/report_test.sh [RUNS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

runs="${1:-200}"
jobs="$(nproc)"
# The browser driver, as scripts/web_test.sh uses it.
playwright_version=1.47.2
tools=build/web-test-tools

bash scripts/setup.sh base browser
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target tavlon

installed=""
if [ -f "$tools/node_modules/playwright-core/package.json" ]; then
    installed="$(node -p "require('./$tools/node_modules/playwright-core/package.json').version")"
fi
if [ "$installed" != "$playwright_version" ]; then
    npm install --no-save --no-audit --no-fund --loglevel=error --prefix "$tools" \
        "playwright-core@$playwright_version"
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
build/release/app/tavlon simulate --runs "$runs" --report "$scratch/report.html" >/dev/null
NODE_PATH="$tools/node_modules" node tests/web/simulation_report_test.js "$scratch/report.html"
