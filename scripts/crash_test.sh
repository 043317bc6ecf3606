#!/usr/bin/env bash
# Kills the game with SIGKILL at random instants of its play, again and again, restarting it on
# the same files, and checks after every kill that nothing the game had acknowledged as saved
# is lost. The game keeps receipts of its saves (--save-receipts: "saving <the file's bytes>"
# before each save, "saved" once it is on disk), and after each kill:
#   - the preference file holds exactly the bytes of the last save begun, or, when that save
#     had not reached its end, of the last one acknowledged: every key and every value;
#   - the next start reads it whole (it never moves it aside or drops an entry) and its first
#     save still holds every key the file held;
#   - the progress ("LAST_LEVEL") never goes back and the consent given stays given;
#   - no more than one temporary file of a crashed save is left behind;
#   - `tavlon events` reads the event log.
# Headless, each kill comes at an instant drawn from the run's own measured length (an unkilled
# run of the same seed), so it lands anywhere from the first frame to the last; in the window
# (under Xvfb), at an instant of its first seconds, where it saves its first settings and the
# consent. The summary says how many kills landed during play and how many inside a save.
#
#   scripts/crash_test.sh [SECONDS [WINDOW_SECONDS]]     (default 100 and 40; the window part
#                                                        needs Xvfb and a build with a window)
#   TAVLON_CRASH_SEED picks the instants.
#
# Uses build/release/app/tavlon, building it first (TAVLON=PATH: that game instead). Exits 1,
# naming the run, at the first loss.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds="${1:-100}"
window_seconds="${2:-40}"
RANDOM="${TAVLON_CRASH_SEED:-$$}"
bash scripts/setup.sh base
if [ -n "${TAVLON:-}" ]; then
    game="$(realpath "$TAVLON")"
else
    cmake --preset release >/dev/null
    cmake --build --preset release -j"$(nproc)" --target tavlon
    game="$PWD/build/release/app/tavlon"
fi

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
folder="$work/player"
receipts="$work/receipts"

runs=0 kills=0 in_play=0 in_save=0 finished=0 players=0

fail() {
    echo "CRASH TEST FAILED after $runs run(s) ($kills killed): $*"
    echo "  the player's folder:"
    ls -la "$folder" | sed 's/^/    /'
    [ -f "$folder/preferences.json" ] && sed 's/^/    /' "$folder/preferences.json"
    [ -f "$receipts" ] && tail -4 "$receipts" | cut -c1-300 | sed 's/^/  receipt: /'
    [ -f "$work/err" ] && sed 's/^/  stderr: /' "$work/err" | tail -5
    exit 1
}

flat() { tr -d ' \n' <"$1"; }

# The keys of a flattened preference file, one a line, sorted.
keys_of() {
    { grep -o '"[^"]*":{"\(int\|float\|floatBits\|text\)"' || true; } | sed 's/":{".*//; s/^"//' | sort
}

# The integer entry $1 of the preference file, or -1 when it is not there.
int_entry() {
    local value
    value="$(flat "$folder/preferences.json" 2>/dev/null |
        sed -n "s/.*\"$1\":{\"int\":\\(-\\{0,1\\}[0-9]*\\)}.*/\\1/p" || true)"
    echo "${value:--1}"
}

new_player() {
    rm -rf "$folder" "$receipts"
    mkdir -p "$folder"
    : >"$receipts"
    highest=-1
    consented=0
    confirmed=""
    expected_keys=""
    players=$((players + 1))
}

# What this run's receipts say: the bytes of its last save begun (flattened) in `begun`,
# whether that one was acknowledged in `acknowledged`, and its last acknowledged one in `done`;
# without one, what the file held when the run started (`confirmed`, checked after the run
# before: a save acknowledged then, or one that had reached the disk when that run was killed).
read_receipts() {
    begun="" done="$confirmed" acknowledged=0
    local line
    while IFS= read -r line; do
        case "$line" in
        "saving "*) begun="$(printf '%s' "${line#saving }" | tr -d ' ')"; acknowledged=0 ;;
        saved) done="$begun"; acknowledged=1 ;;
        esac
    done < <(sed -n "$((receipt_lines_before + 1)),\$p" "$receipts")
}

# Checks the player's files after run $runs ended (killed or not) with status $1.
check_after() {
    local status="$1" what="$2"
    if [ "$status" -ne 0 ] && [ "$status" -ne 137 ]; then
        fail "$what ended with exit $status"
    fi
    # A line cut by the kill stays alone: the next start's receipts begin on a line of their own.
    [ -s "$receipts" ] && [ "$(tail -c 1 "$receipts")" != "" ] && echo >>"$receipts"
    if grep -q -e 'moved it aside' -e 'dropped it' -e 'could not save' -e 'in use' "$work/err"; then
        fail "$what found a preference file it could not read or save"
    fi
    if ls "$folder" | grep -q -e '\.corrupt-' -e '\.dropped-'; then
        fail "a preference file was set aside after $what"
    fi
    # The first save of this run still held every key the file held before it started.
    if [ -n "$expected_keys" ]; then
        local first
        first="$(sed -n "$((receipt_lines_before + 1)),\$p" "$receipts" | grep -m1 '^saving ' || true)"
        if [ -n "$first" ]; then
            local missing
            missing="$(comm -23 <(echo "$expected_keys") \
                <(printf '%s' "${first#saving }" | tr -d ' ' | keys_of))"
            [ -z "$missing" ] || fail "$what lost the key(s) $missing it read at its start"
        fi
    fi
    read_receipts
    local now
    now="$(flat "$folder/preferences.json" 2>/dev/null || true)"
    if [ -z "$begun" ]; then
        [ "$now" = "$confirmed" ] || fail "$what changed the preference file without a save"
    else
        if [ "$now" != "$begun" ] && { [ "$acknowledged" -eq 1 ] || [ "$now" != "$done" ]; }; then
            fail "$what: the preference file is neither the save begun last nor the one" \
                "acknowledged before it"
        fi
        if [ "$status" -eq 137 ] && [ "$acknowledged" -eq 0 ]; then
            in_save=$((in_save + 1))
        fi
    fi
    confirmed="$now"
    expected_keys="$(printf '%s' "$now" | keys_of)"
    local level
    level="$(int_entry LAST_LEVEL)"
    [ "$level" -ge "$highest" ] || fail "$what: LAST_LEVEL went back from $highest to $level"
    highest="$level"
    if grep -q '"agreed"' "$folder/preferences.json" 2>/dev/null; then
        consented=1
    elif [ "$consented" -eq 1 ]; then
        fail "$what: the consent given earlier is gone"
    fi
    if [ -e "$folder/events.jsonl" ] &&
        ! "$game" events --file "$folder/events.jsonl" >"$work/events" 2>&1; then
        fail "tavlon events could not read the log after $what: $(cat "$work/events")"
    fi
    local leftovers
    leftovers="$(ls "$folder" | grep -c '\.tmp-' || true)"
    [ "$leftovers" -le 1 ] || fail "$leftovers temporary files of crashed saves pile up after $what"
}

# Runs "$@" and kills it after $1 seconds (none: let it end); sets `status`.
run_and_kill() {
    local delay="$1"
    shift
    receipt_lines_before="$(wc -l <"$receipts")"
    "$@" >"$work/out" 2>"$work/err" &
    local pid=$!
    if [ -n "$delay" ]; then
        sleep "$delay"
        if kill -KILL "$pid" 2>/dev/null; then
            kills=$((kills + 1))
            # During play: the transcript (headless) or the log (the window, --verbose) had begun,
            # and the game had not ended.
            if [ -s "$work/out" ] || [ -s "$work/err" ]; then
                grep -q -e '^coins=' "$work/out" || in_play=$((in_play + 1))
            fi
        fi
    fi
    status=0
    wait "$pid" 2>/dev/null || status=$?
}

# ---- headless ----
declare -A length # seconds an unkilled run of a seed takes, measured
new_player
players=0
start=$SECONDS
while [ $((SECONDS - start)) -lt "$seconds" ]; do
    runs=$((runs + 1))
    seed=$((RANDOM % 50))
    headless=("$game" --headless --autoplay --seed "$seed" --prefs "$folder/preferences.json"
        --save-receipts "$receipts")
    if [ -z "${length[$seed]:-}" ]; then
        began=$(date +%s%N)
        run_and_kill "" "${headless[@]}"
        length[$seed]=$((($(date +%s%N) - began) / 1000 + 1))
    else
        # Anywhere in the run: a microsecond drawn from its measured length.
        at=$(((RANDOM * 32768 + RANDOM) % length[$seed]))
        run_and_kill "$(printf '%d.%06d' $((at / 1000000)) $((at % 1000000)))" "${headless[@]}"
    fi
    check_after "$status" "headless run $runs (seed $seed)"
    if [ "$status" -eq 0 ]; then
        finished=$((finished + 1))
        # A player who has finished the game starts over as a new player.
        [ "$(int_entry LAST_LEVEL)" -ge 5 ] && new_player
    fi
done
headless_runs=$runs headless_kills=$kills headless_play=$in_play headless_save=$in_save
echo "crash test, headless: $runs runs in $((SECONDS - start))s, $kills killed at random" \
    "instants of their measured length ($in_play during play, $in_save inside a save)," \
    "$finished played to the end, $players player(s) through all levels; nothing lost"

# ---- the window, under Xvfb ----
if [ "$window_seconds" -le 0 ]; then
    exit 0
fi
if ! command -v Xvfb >/dev/null; then
    echo "crash test, window: skipped (no Xvfb here)"
    exit 0
fi
source scripts/xvfb_display.sh crash_test.sh
runs=0 kills=0 in_play=0 in_save=0 finished=0
new_player
start=$SECONDS
while [ $((SECONDS - start)) -lt "$window_seconds" ]; do
    runs=$((runs + 1))
    # The window plays in real time: its first seconds hold the splash, the consent, the menu
    # and the first level's start, and the saves of the first settings and the consent.
    at=$((300 + (RANDOM * 32768 + RANDOM) % 7700))
    run_and_kill "$(printf '%d.%03d' $((at / 1000)) $((at % 1000)))" \
        env DISPLAY="$display" "$game" --autoplay --verbose --seed "$runs" \
        --prefs "$folder/preferences.json" --save-receipts "$receipts"
    if grep -q -e 'there is no window to play in' -e 'this build has no window' "$work/err"; then
        echo "crash test, window: skipped (no window opens on Xvfb here)"
        exit 0
    fi
    check_after "$status" "window run $runs"
done
echo "crash test, window: $runs runs in $((SECONDS - start))s, $kills killed at random instants" \
    "($in_play during play, $in_save inside a save); nothing lost"
echo "crash test: $((headless_kills + kills)) kills, $((headless_play + in_play)) during play," \
    "$((headless_save + in_save)) inside a save"
