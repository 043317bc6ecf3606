#!/usr/bin/env bash
# No ad to watch, no network: the game must still be won. The polite bot plays seed 7 (which
# runs out of energy on level 5 with too few stars) with no ad fill, with every ad failing to
# display and offline, and must win all six levels each time; then 200 simulated games without
# ad fill must all finish.
#
#   scripts/no_ads_test.sh              the release build
#   scripts/no_ads_test.sh --runs 50    fewer simulated games
#
# Run from the repository's root; builds what it needs first (TAVLON=PATH: the game to play
# instead of building build/release's). Needs `bash scripts/setup.sh base`.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=200
while (($#)); do
  case "$1" in
  --runs)
    shift
    [[ ${1:-} =~ ^[1-9][0-9]*$ ]] || { echo "no_ads_test: --runs needs a count" >&2; exit 2; }
    runs=$1
    ;;
  *)
    echo "no_ads_test: unknown argument '$1' (see the top of $0)" >&2
    exit 2
    ;;
  esac
  shift
done

jobs=$(nproc)
((jobs > 6)) && jobs=6
start=$(date +%s)
if [ -n "${TAVLON:-}" ]; then
  tavlon=$TAVLON
else
  echo "no_ads_test: building tavlon (release)"
  cmake --preset release >/dev/null
  cmake --build --preset release --target tavlon -j"$jobs" >/dev/null
  tavlon=build/release/app/tavlon
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
for condition in TAVLON_ADS_FILL_RATE=0 TAVLON_ADS_FAIL=display TAVLON_NETWORK=off; do
  if env "$condition" "$tavlon" --headless --autoplay --seed 7 --prefs "$work/prefs.json" \
    >"$work/transcript.txt" 2>"$work/stderr.txt" &&
    grep -q "^tavlon: 6 level(s) won" "$work/stderr.txt"; then
    echo "no_ads_test: $condition: seed 7 wins all six levels"
  else
    echo "no_ads_test: FAILED: $condition: seed 7: $(grep -m1 -E "stuck|level\(s\) won|ERROR" "$work/stderr.txt" || tail -n1 "$work/stderr.txt")"
    failed=1
  fi
  rm -f "$work/prefs.json"
done

if "$tavlon" simulate --runs "$runs" --ads none >"$work/table.txt" 2>"$work/simulate.txt" &&
  grep -q "^$runs games ($runs completed, 0 failed)" "$work/table.txt"; then
  echo "no_ads_test: $(head -n1 "$work/table.txt")"
else
  echo "no_ads_test: FAILED: the simulation without ad fill:"
  cat "$work/table.txt" "$work/simulate.txt"
  failed=1
fi
echo "no_ads_test: done in $(($(date +%s) - start)) s"
exit $failed
