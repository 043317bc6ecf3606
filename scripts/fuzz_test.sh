#!/usr/bin/env bash
# Fuzzes every reader of outside input (fuzz/*.cpp) for a bounded time and fails on any finding.
#
#   scripts/fuzz_test.sh [SECONDS_PER_TARGET] [TARGET...]      (default: 30 s each, all targets)
#
# Builds the "fuzz" preset's targets (clang, libFuzzer, AddressSanitizer + UBSan), then runs them
# two at a time (sized for a 2-core machine), each from its corpus fuzz/corpus/<name>/ with the
# dictionary fuzz/dict/<name>.dict. New inputs go to a scratch folder, so the corpus in the
# repository stays as it is. A crash, a sanitizer report, a leak, a timeout (10 s per input)
# or memory past 2 GB stops that target; its reproducer is kept in build/fuzz/findings/ and the
# script exits 1. Environment: TAVLON_FUZZ_PARALLEL (default 2) targets at a time.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds="${1:-30}"
shift || true
parallel="${TAVLON_FUZZ_PARALLEL:-2}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in fuzz/*.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi
for name in "${targets[@]}"; do
    if [ ! -f "fuzz/$name.cpp" ]; then
        echo "fuzz_test.sh: no fuzz target '$name' (fuzz/$name.cpp)" >&2
        exit 2
    fi
done

# The fuzz preset's tree also holds the game and its tests under the same sanitizers
# (scripts/sanitize_test.sh); only the fuzz targets are built here, or found built already.
bash scripts/setup.sh base window fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

findings=build/fuzz/findings
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$findings"

run_target() {
    local name="$1" log="$scratch/$1.log"
    mkdir -p "$scratch/$name"
    local status=0
    "build/fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -dict="fuzz/dict/$name.dict" -artifact_prefix="$findings/$name-" -print_final_stats=1 \
        "$scratch/$name" "fuzz/corpus/$name" >"$log" 2>&1 || status=$?
    local runs
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    if [ "$status" -eq 0 ]; then
        printf '%-20s ok      %10s executions in %ss\n' "$name" "${runs:-?}" "$seconds"
    else
        printf '%-20s FAILED  (exit %s); the report:\n' "$name" "$status"
        grep -E '^(==[0-9]+==|SUMMARY|    #[0-9]+ )' "$log" | head -40 || tail -40 "$log"
        ls "$findings/$name-"* 2>/dev/null | sed 's/^/  reproduce: build\/fuzz\/fuzz\/fuzz_'"$name"' /'
    fi
    return "$status"
}

failed=0
pids=()
names=()
for name in "${targets[@]}"; do
    if [ ! -x "build/fuzz/fuzz/fuzz_$name" ]; then
        echo "fuzz_test.sh: no fuzz target '$name' (fuzz/$name.cpp)" >&2
        exit 2
    fi
    run_target "$name" &
    pids+=("$!")
    names+=("$name")
    if [ ${#pids[@]} -ge "$parallel" ]; then
        wait "${pids[0]}" || failed=1
        pids=("${pids[@]:1}")
        names=("${names[@]:1}")
    fi
done
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done

if [ "$failed" -ne 0 ]; then
    echo "FUZZING FOUND A FAULT: reproducers in $findings/"
    exit 1
fi
echo "fuzzing: no findings in ${#targets[@]} target(s), ${seconds}s each"
