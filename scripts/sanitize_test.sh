#!/usr/bin/env bash
# Everything under AddressSanitizer + UndefinedBehaviorSanitizer (clang, the fuzz preset: one
# build serves these tests and scripts/fuzz_test.sh's targets):
#   1. every test label (engine, services, game, e2e, platform) through ctest;
#   2. as an unprivileged user, the test executables again, so the tests that need a file or
#      folder the user cannot read run instead of skipping as root (root reads every file; the
#      tests that need a folder nobody can write run as root too, on a read-only bind mount);
#   3. the headless autoplay over a set of seeds, and the chaos player over a few
#      (TAVLON_SANITIZE_CHAOS_SEEDS, default 1-4).
# Leaks are reported, except the graphics driver's own at exit (tests/sanitizer/lsan.supp names
# only that library).
#
#   scripts/sanitize_test.sh [SEEDS]       (default "1 2 3 7 11 42"; TAVLON_SANITIZE_USER=nobody)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seeds="${1:-1 2 3 7 11 42}"
user="${TAVLON_SANITIZE_USER:-nobody}"
jobs="$(nproc)"
root="$PWD"

# The unprivileged pass needs a checkout the user can read. One under a closed folder (/root,
# say) is copied, as it stands, to an open one, and the whole run goes on there.
if [ "$(id -u)" -eq 0 ] && [ -z "${TAVLON_SANITIZE_COPY:-}" ] && id "$user" >/dev/null 2>&1 &&
    ! setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups \
        test -r "$root/scripts/sanitize_test.sh"; then
    copy="$(mktemp -d /tmp/tavlon-sanitize.XXXXXX)"
    chmod 755 "$copy"
    echo "sanitize_test.sh: '$user' cannot read $root; the run goes on in a copy, $copy"
    git ls-files -z --cached --others --exclude-standard |
        tar --null --ignore-failed-read -T - -cf - | tar -xf - -C "$copy"
    status=0
    TAVLON_SANITIZE_COPY=1 bash "$copy/scripts/sanitize_test.sh" "$@" || status=$?
    rm -rf "$copy"
    exit "$status"
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"

stage() { printf '\n---- %s ----\n' "$*"; }

bash scripts/setup.sh base window fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"

stage "every test label under the sanitizers"
# The balance tests play hundreds of whole games per policy to measure the levels: under the
# sanitizers they would take most of an hour on a small machine and find nothing the autoplay and
# chaos seeds below do not (the simulator's own tests, threads and all, still run here).
ctest --preset fuzz --output-on-failure -j"$jobs" -LE '^(e2e|platform)$' -E '^LevelBalance\.'
# The tests that draw load Mesa's driver, which leaks a little at exit and is unloaded before
# the leak check, leaving its allocations unnamed. Loaded from the start (the sanitizer's
# runtime is linked into each executable, so it still comes first) it stays until the check,
# and lsan.supp names it.
driver=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
if [ -f "$driver" ]; then
    LD_PRELOAD="$driver" \
        ctest --preset fuzz --output-on-failure -j"$jobs" -L '^(e2e|platform)$'
else
    ctest --preset fuzz --output-on-failure -j"$jobs" -L '^(e2e|platform)$'
fi

stage "the test executables as an unprivileged user ($user)"
if [ "$(id -u)" -ne 0 ]; then
    echo "not root: the tests above ran unprivileged already"
elif ! id "$user" >/dev/null 2>&1; then
    echo "sanitize_test.sh: there is no user '$user' to run the unprivileged tests as; set" \
        "TAVLON_SANITIZE_USER" >&2
    exit 1
elif ! setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups \
    test -r "$root/assets/levels.json" -a -x "$root/build/fuzz/tests/engine_tests"; then
    echo "sanitize_test.sh: user '$user' cannot reach $root (a parent folder is closed to" \
        "others); check out the repository where other users can read it" >&2
    exit 1
else
    home="$(mktemp -d)"
    chown "$user" "$home"
    trap 'rm -rf "$home"' EXIT
    for suite in engine_tests services_tests e2e_tests; do
        filter='*'
        # The whole game runs in the root pass; here only what depends on who runs it.
        [ "$suite" = e2e_tests ] && filter='HeadlessRun.*'
        echo "$suite ($filter)"
        out="$home/$suite.log"
        if ! setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups \
            env HOME="$home" TMPDIR="$home" "build/fuzz/tests/$suite" --gtest_filter="$filter" \
            --gtest_brief=1 >"$out" 2>&1; then
            cat "$out"
            exit 1
        fi
        grep -E '^\[  (PASSED|SKIPPED) ' "$out" | sed 's/^/  /'
    done
fi

stage "headless autoplay, seeds: $seeds"
# One game is one thread: the seeds play $jobs at a time, each in a folder of its own, and are
# reported in their order.
autoplay="$(mktemp -d)"
running=0
for seed in $seeds; do
    mkdir -p "$autoplay/$seed"
    {
        status=0
        build/fuzz/app/tavlon --headless --autoplay --seed "$seed" \
            --prefs "$autoplay/$seed/p.json" >"$autoplay/$seed/out" 2>"$autoplay/$seed/err" ||
            status=$?
        echo "$status" >"$autoplay/$seed/status"
    } &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait
for seed in $seeds; do
    if [ "$(cat "$autoplay/$seed/status")" != 0 ]; then
        echo "seed $seed FAILED (exit $(cat "$autoplay/$seed/status")):"
        tail -40 "$autoplay/$seed/err"
        exit 1
    fi
    echo "seed $seed: $(tail -1 "$autoplay/$seed/out")"
done
rm -rf "$autoplay"
stage "the chaos player, seeds ${TAVLON_SANITIZE_CHAOS_SEEDS:-1-4}"
bash scripts/chaos_test.sh --sanitize "${TAVLON_SANITIZE_CHAOS_SEEDS:-1-4}"
echo "sanitizers: no findings"
