#!/usr/bin/env bash
# Builds the release preset and runs every test. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/environment.sh

jobs="$(nproc)"

# The window group too, so the window, renderer and audio backends are compiled as well.
bash scripts/setup.sh base window
cmake --preset release -DTAVLON_WINDOW=ON
cmake --build --preset release -j"$jobs"
ctest --preset release --output-on-failure -j"$jobs"
