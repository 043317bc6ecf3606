#!/usr/bin/env bash
# How much CPU the game takes while it idles on its main menu, in the window (Xvfb with Mesa's
# software rasteriser) and, with --browser, in headless Chromium (SwiftShader): the CPU time of
# the game's process (in the browser: the page's renderer process and the GPU process that
# rasterises for it) over SECONDS of idling, as a share of one core.
#
#   scripts/measure_idle_cpu.sh [--seconds N] [--wait N] [--browser APP_DIR] [BINARY]
#
# --wait is how long the window runs before the measuring starts (default 8 s: the splash gives
# way to the main menu); the menu's backdrop comes to rest 20 s after the last touch, so
# `--wait 30` measures a menu left alone, the default a menu just opened.
#
# BINARY defaults to build/release/app/tavlon. The window starts on a preference file the
# headless bot leaves after playing the game through (consent given, so the game goes from the
# splash to the main menu by itself); in the browser the consent is answered with a click and
# the main menu that follows idles (bench/web/idle_cpu.js).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=30
wait_seconds=8
browser_app=""
binary=build/release/app/tavlon
while [[ $# -gt 0 ]]; do
  case "$1" in
  --seconds)
    seconds="$2"
    shift 2
    ;;
  --wait)
    wait_seconds="$2"
    shift 2
    ;;
  --browser)
    browser_app="$2"
    shift 2
    ;;
  *)
    binary="$1"
    shift
    ;;
  esac
done
[[ -x "$binary" ]] || { echo "measure_idle_cpu: no executable at '$binary' (build it first)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "measure_idle_cpu: Xvfb is missing (bash scripts/setup.sh window)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# CPU ticks (user + system) of a process so far.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

"$binary" --headless --autoplay --seed 7 --prefs "$work/p.json" >/dev/null 2>&1

source scripts/xvfb_display.sh measure_idle_cpu
DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 XDG_CACHE_HOME="$work/cache" \
  "$binary" --assets "$PWD/assets" --prefs "$work/p.json" >"$work/window.log" 2>&1 &
game_pid=$!
sleep "$wait_seconds" # the splash gives way to the main menu
kill -0 "$game_pid" 2>/dev/null || { echo "measure_idle_cpu: the game stopped:" >&2; cat "$work/window.log" >&2; exit 1; }
hz=$(getconf CLK_TCK)
t0=$(ticks "$game_pid")
sleep "$seconds"
t1=$(ticks "$game_pid")
python3 -c "import sys; print('window, idle main menu: %.1f %% of a core over %s s' % (100.0 * (int(sys.argv[2]) - int(sys.argv[1])) / int(sys.argv[3]) / float(sys.argv[4]), sys.argv[4]))" \
  "$t0" "$t1" "$hz" "$seconds"
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
game_pid=""

if [[ -n "$browser_app" ]]; then
  tools=build/web-test-tools
  NODE_PATH="$tools/node_modules" node bench/web/idle_cpu.js "$browser_app" "$seconds" "$wait_seconds"
fi
