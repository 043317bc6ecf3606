#!/usr/bin/env bash
# Builds the browser version of the game and plays it in headless Chromium:
# tests/web/saved_progress_test.js: the page starts, the consent is answered with a click,
#   and a second visit on the same browser profile finds the player's progress kept;
# tests/web/offline_test.js: the game installs, plays with the network off, and a new build
#   replaces the one kept for offline play;
# tests/web/safe_area_test.js: a notch and a gesture bar (emulated) reach the game.
# tests/web/touch_test.js: played by touch as on a phone (taps, a slider drag, a second finger
#   ignored) and the browser's back closes the open pop-up;
# tests/web/page_canvas_test.js: the canvas fills the page at the screen's pixel ratio and
#   follows rotations.
# tests/web/saved_data_test.js: the saved data written as a hostile hand would (bad entries,
#   broken, huge or newer preference files): the page always starts, keeps what is good,
#   sets the rest aside and saves again;
# tests/web/drawn_text_test.js: every screen a new player meets up to level 1's end, read
#   back from the page's pixels (character recognition) against the game's texts.
# tests/web/screen_reader_test.js: played by the page's mirrored texts and buttons and the
#   keyboard alone, as with a screen reader; axe-core clean on the consent, menu and level 1;
# tests/web/ad_close_test.js: a finished ad closes with Escape and with the browser's back
#   (not while it counts down), and the page stays;
# tests/web/lighthouse_test.js: Lighthouse's mobile audit scores at least 95 in accessibility,
#   best practices and SEO (and prints the performance score).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

jobs="$(nproc)"
# The browser driver and Lighthouse; these versions still run on the Node.js that Debian 12
# ships.
playwright_version=1.47.2
lighthouse_version=12.2.3
axe_version=4.10.2
tools=build/web-test-tools

bash scripts/setup.sh base web browser
# Debian ships Emscripten's JavaScript tools without their modules on node's default path.
export NODE_PATH=/usr/share/nodejs
cmake --preset emscripten -B build/web -DTAVLON_WINDOW=ON -DTAVLON_BUILD_TESTS=OFF
cmake --build build/web -j"$jobs" --target tavlon_web

installed_version() {
    local file="$tools/node_modules/$1/package.json"
    [ -f "$file" ] && node -p "require('./$file').version" || true
}
if [ "$(installed_version playwright-core)" != "$playwright_version" ] ||
    [ "$(installed_version lighthouse)" != "$lighthouse_version" ] ||
    [ "$(installed_version axe-core)" != "$axe_version" ]; then
    npm install --no-save --no-audit --no-fund --loglevel=error --prefix "$tools" \
        "playwright-core@$playwright_version" "lighthouse@$lighthouse_version" \
        "axe-core@$axe_version"
fi
NODE_PATH="$tools/node_modules" node tests/web/saved_progress_test.js build/web/app
NODE_PATH="$tools/node_modules" node tests/web/offline_test.js build/web/app
NODE_PATH="$tools/node_modules" node tests/web/safe_area_test.js build/web/app
NODE_PATH="$tools/node_modules" node tests/web/touch_test.js build/web/app
NODE_PATH="$tools/node_modules" node tests/web/page_canvas_test.js build/web/app
NODE_PATH="$tools/node_modules" node tests/web/saved_data_test.js build/web/app
NODE_PATH="$tools/node_modules" node tests/web/drawn_text_test.js build/web/app
NODE_PATH="$tools/node_modules" node tests/web/screen_reader_test.js build/web/app
NODE_PATH="$tools/node_modules" node tests/web/ad_close_test.js build/web/app
NODE_PATH="$tools/node_modules" node tests/web/lighthouse_test.js build/web/app
