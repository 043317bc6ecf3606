#!/usr/bin/env bash
# The balance simulator's pages in headless Chromium: builds the native game, plays a few hundred
# simulated games in two shards and checks the merged run's report (its charts there and drawn:
# tests/web/simulation_report_test.js), then plays the shipped tuning beside one with a cheaper
# refill on the same seeds and checks the comparison's page (tests/web/simulation_compare_test.js:
# every interval drawn, the real changes listed). Sized for a small machine: about a minute of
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
tavlon="${TAVLON:-build/release/app/tavlon}" # TAVLON: a release game built already
if [ -z "${TAVLON:-}" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j"$jobs" --target tavlon
fi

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
for part in 0 1; do
    "$tavlon" simulate --runs "$runs" --shard "$part/2" --json >"$scratch/part-$part.json"
done
"$tavlon" simulate --merge "$scratch/part-0.json" "$scratch/part-1.json" \
    --report "$scratch/report.html" >/dev/null
NODE_PATH="$tools/node_modules" node tests/web/simulation_report_test.js "$scratch/report.html"

# A refill of 1, 2, 3 ... stars instead of 5, 10, 15: players pay stars instead of watching ads.
sed 's/"energyStarPriceStep": *5/"energyStarPriceStep": 1/' assets/tuning.json >"$scratch/cheap.json"
cmp -s assets/tuning.json "$scratch/cheap.json" && { echo "no refill price in assets/tuning.json"; exit 1; }
"$tavlon" simulate --compare assets/tuning.json "$scratch/cheap.json" --runs "$((runs / 2))" \
    --report "$scratch/compare.html" >/dev/null
NODE_PATH="$tools/node_modules" node tests/web/simulation_compare_test.js "$scratch/compare.html" \
    --expect-real
