#!/usr/bin/env bash
# Builds and runs Tavlon. With a display and a window-capable build it opens the game window;
# otherwise it plays the whole game headless with the autoplay bot and prints the transcript.
# Extra arguments go to the game:  bash scripts/play.sh --headless --autoplay --seed 7
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/environment.sh

jobs="$(nproc)"

bash scripts/setup.sh base window
cmake --preset release -DTAVLON_WINDOW=ON >/dev/null
if ! cmake --build --preset release --target help | grep -q '^tavlon:'; then
    echo "play.sh: there is no tavlon app to build yet (app/*.cpp is empty)" >&2
    exit 1
fi
cmake --build --preset release -j"$jobs" --target tavlon

binary=build/release/app/tavlon
if [ ! -x "$binary" ]; then
    echo "play.sh: $binary was not built" >&2
    exit 1
fi

has_window=0
if grep -qx 'TAVLON_APP_HAS_WINDOW:INTERNAL=1' build/release/CMakeCache.txt; then
    has_window=1
fi

# Arguments that already choose the headless run go through untouched.
for arg in "$@"; do
    if [ "$arg" = --headless ]; then
        exec "$binary" "$@"
    fi
done
if [ "$has_window" = 1 ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$binary" "$@"
fi
exec "$binary" --headless --autoplay "$@"
