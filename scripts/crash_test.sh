#!/usr/bin/env bash
# Kills the headless game with SIGKILL at random instants, again and again, restarting it on the
# same files, and checks after every kill that nothing the player had is lost:
#   - the next start reads the preference file (it never has to move it aside or drop an entry),
#   - the progress in it ("LAST_LEVEL", the highest level reached) never goes back,
#   - the consent given on the first run stays given,
#   - no temporary file of a crashed save is left behind once the game has started again,
#   - `tavlon events` reads the event log.
#
#   scripts/crash_test.sh [SECONDS]        (default 60; TAVLON_CRASH_SEED picks the instants)
#
# Uses build/release/app/tavlon, building it first. Exits 1, naming the run, at the first loss.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds="${1:-60}"
RANDOM="${TAVLON_CRASH_SEED:-$$}"
bash scripts/setup.sh base
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target tavlon
game="$PWD/build/release/app/tavlon"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
folder="$work/player"

fail() {
    echo "CRASH TEST FAILED after $runs run(s) ($kills killed): $*"
    echo "  the player's folder:"
    ls -la "$folder" | sed 's/^/    /'
    [ -f "$folder/preferences.json" ] && sed 's/^/    /' "$folder/preferences.json"
    [ -f "$work/err" ] && sed 's/^/  stderr: /' "$work/err" | tail -5
    exit 1
}

# The integer entry $1 of the preference file, or -1 when it is not there.
int_entry() {
    local flat
    flat="$(tr -d ' \n' <"$folder/preferences.json" 2>/dev/null || true)"
    local value
    value="$(printf '%s' "$flat" | sed -n "s/.*\"$1\":{\"int\":\\(-\\{0,1\\}[0-9]*\\)}.*/\\1/p")"
    echo "${value:--1}"
}

runs=0
kills=0
finished=0
players=0
highest=-1
consented=0
mkdir -p "$folder"
start=$SECONDS
while [ $((SECONDS - start)) -lt "$seconds" ]; do
    runs=$((runs + 1))
    seed=$((RANDOM % 50))
    "$game" --headless --autoplay --seed "$seed" --prefs "$folder/preferences.json" \
        >"$work/out" 2>"$work/err" &
    pid=$!
    # A run of the whole game takes about half a second: kill anywhere in it, or let it end.
    sleep "0.$(printf '%03d' $((RANDOM % 700)))"
    if kill -KILL "$pid" 2>/dev/null; then
        kills=$((kills + 1))
    fi
    status=0
    wait "$pid" 2>/dev/null || status=$?
    if [ "$status" -ne 0 ] && [ "$status" -ne 137 ]; then
        fail "run $runs (seed $seed) ended with exit $status"
    fi

    # What the player has now must never be less than before the kill.
    if grep -q -e 'moved it aside' -e 'dropped it' -e 'could not save' -e 'in use' "$work/err"; then
        fail "run $runs (seed $seed) found a preference file it could not read or save"
    fi
    if ls "$folder" | grep -q -e '\.corrupt-' -e '\.dropped-'; then
        fail "a preference file was set aside after run $runs"
    fi
    level="$(int_entry LAST_LEVEL)"
    if [ "$level" -lt "$highest" ]; then
        fail "run $runs (seed $seed): LAST_LEVEL went back from $highest to $level"
    fi
    highest="$level"
    if grep -q '"agreed"' "$folder/preferences.json" 2>/dev/null; then
        consented=1
    elif [ "$consented" -eq 1 ]; then
        fail "run $runs (seed $seed): the consent given earlier is gone"
    fi
    if ! "$game" events --file "$folder/events.jsonl" >"$work/events" 2>&1; then
        if [ -e "$folder/events.jsonl" ]; then
            fail "tavlon events could not read the log after run $runs: $(cat "$work/events")"
        fi
    fi
    # A crashed save may leave its temporary file until the next start clears it, no more.
    leftovers="$(ls "$folder" | grep -c '\.tmp-' || true)"
    if [ "$leftovers" -gt 1 ]; then
        fail "$leftovers temporary files of crashed saves pile up after run $runs"
    fi

    # A player who has finished the game starts over as a new player.
    if [ "$status" -eq 0 ]; then
        finished=$((finished + 1))
        if [ "$level" -ge 5 ]; then
            rm -rf "$folder"
            mkdir -p "$folder"
            highest=-1
            consented=0
            players=$((players + 1))
        fi
    fi
done
took=$((SECONDS - start))
echo "crash test: $runs runs in ${took}s, $kills killed at random instants, $finished played to" \
    "the end, $players player(s) through all levels; nothing lost"
