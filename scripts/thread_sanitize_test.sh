#!/usr/bin/env bash
# The balance simulator under ThreadSanitizer: games of the polite bot and of the chaos player on
# several threads at once in one process (clang, -fsanitize=thread, build/tsan). Any data race
# between two games' engines, slots or files fails the run.
#
#   bash scripts/thread_sanitize_test.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

jobs="$(nproc)"
bash scripts/setup.sh base fuzz # clang and its sanitizer runtimes
# Line tables are all a race report needs (file and line in every frame); lld links faster.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS=-fsanitize=thread \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread -fuse-ld=lld" \
    -DTAVLON_WINDOW=OFF -DTAVLON_BUILD_TESTS=OFF -DTAVLON_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/tsan -j"$jobs" --target tavlon

export TSAN_OPTIONS="halt_on_error=1 exitcode=66"
build/tsan/app/tavlon simulate --runs 8 --threads 4 --reroll on >/dev/null
build/tsan/app/tavlon simulate --runs 4 --threads 4 --energy ads >/dev/null
build/tsan/app/tavlon simulate --chaos --runs 4 --threads 4 >/dev/null
echo "thread sanitizer: no data race between simulated games"
