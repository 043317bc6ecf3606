#!/usr/bin/env bash
# The chaos player over many seeds, in parallel: every run taps, presses and fails ads at random
# and checks the game's rules after every frame. Fails naming each seed and the rule it broke.
#
#   scripts/chaos_test.sh                 seeds 1-100 of the release build
#   scripts/chaos_test.sh 1-2000          a range of seeds (or a list: 3 17 42)
#   scripts/chaos_test.sh --sanitize      seeds 1-4 of the fuzz preset's build (AddressSanitizer+UBSan)
#   scripts/chaos_test.sh --jobs 2 ...    runs at once (default: the machine's cores, at most 6)
#   scripts/chaos_test.sh --ads none ...  every run without ad fill (display: every ad fails to
#                                         display; offline: no network); the chaos player then
#                                         keeps that condition instead of changing the ad weather
#
# Run from the repository's root; builds what it needs first (TAVLON=PATH: the release game to
# play instead of building build/release's). Needs `bash scripts/setup.sh base`.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=release
ads=""
jobs=$(nproc)
((jobs > 6)) && jobs=6
seeds=()
while (($#)); do
  case "$1" in
  --sanitize) preset=fuzz ;;
  --ads)
    shift
    case "${1:-}" in
    none) ads="TAVLON_ADS_FILL_RATE=0" ;;
    display) ads="TAVLON_ADS_FAIL=display" ;;
    offline) ads="TAVLON_NETWORK=off" ;;
    *) echo "chaos_test: --ads takes none, display or offline" >&2; exit 2 ;;
    esac
    ;;
  --jobs)
    shift
    [[ ${1:-} =~ ^[1-9][0-9]*$ ]] || { echo "chaos_test: --jobs needs a count" >&2; exit 2; }
    jobs=$1
    ;;
  [0-9]*-[0-9]*)
    [[ $1 =~ ^([0-9]+)-([0-9]+)$ ]] || { echo "chaos_test: bad range '$1'" >&2; exit 2; }
    for ((s = BASH_REMATCH[1]; s <= BASH_REMATCH[2]; s++)); do seeds+=("$s"); done
    ;;
  [0-9]*)
    [[ $1 =~ ^[0-9]+$ ]] || { echo "chaos_test: bad seed '$1'" >&2; exit 2; }
    seeds+=("$1")
    ;;
  *)
    echo "chaos_test: unknown argument '$1' (see the top of $0)" >&2
    exit 2
    ;;
  esac
  shift
done
if ((${#seeds[@]} == 0)); then
  if [[ $preset == fuzz ]]; then seeds=(1 2 3 4); else for ((s = 1; s <= 100; s++)); do seeds+=("$s"); done; fi
fi

start=$(date +%s)
if [[ $preset == release && -n ${TAVLON:-} ]]; then
  tavlon=$TAVLON
  echo "chaos_test: playing $tavlon"
else
  echo "chaos_test: building tavlon ($preset)"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target tavlon -j"$jobs" >/dev/null
  tavlon="build/$preset/app/tavlon"
fi
built=$(date +%s)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One seed: its transcript and stderr stay in $work; a failed run leaves a note there.
run_one() {
  local seed=$1 dir="$work/$1"
  mkdir -p "$dir"
  # UBSan reports and goes on: its reports fail the seed as an exit code would.
  if ! env $ads UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$tavlon" --headless --autoplay --chaos --seed "$seed" --prefs "$dir/prefs.json" \
    >"$dir/transcript.txt" 2>"$dir/stderr.txt"; then
    local why
    why=$(grep -m1 -E "chaos seed|stuck|ERROR|runtime error" "$dir/stderr.txt" || tail -n1 "$dir/stderr.txt")
    echo "seed $seed: $why" >"$dir/FAILED"
  fi
}
export -f run_one
export tavlon work ads

echo "chaos_test: ${#seeds[@]} seed(s), $jobs at a time${ads:+, $ads}"
printf '%s\n' "${seeds[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
finished=$(date +%s)

failed=$(cat "$work"/*/FAILED 2>/dev/null | sort -t' ' -k2 -n || true)
echo "chaos_test: ${#seeds[@]} seed(s) in $((finished - built)) s (build $((built - start)) s)"
if [[ -n $failed ]]; then
  echo "chaos_test: FAILED"
  echo "$failed"
  exit 1
fi
echo "chaos_test: every rule held in every frame"
