#!/usr/bin/env bash
# clang-tidy on the game's own code (engine, platform, services, game, app; the checks of
# .clang-tidy: bugprone-*, performance-*), every finding an error. The compile commands come
# from a configure-only build folder; units found clean before and unchanged since are not read
# again (their record is kept in TAVLON_TIDY_CACHE, default ~/.cache/tavlon-tidy).
#
#   scripts/tidy_test.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=build/tidy
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVLON_BUILD_TESTS=OFF \
    -DTAVLON_BUILD_BENCHMARKS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cache="${TAVLON_TIDY_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tavlon-tidy}"
python3 scripts/tidy_files.py "$build" --jobs "$(nproc)" --cache "$cache"
