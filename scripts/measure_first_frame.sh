#!/usr/bin/env bash
# How long the game window takes from exec to its first drawn frame, under Xvfb with Mesa's
# software rasteriser, as a player's first start (empty caches) and as every later start.
#
#   scripts/measure_first_frame.sh [--runs N] [BINARY ...]
#
# BINARY defaults to build/release/app/tavlon; with several, their runs are interleaved (one
# of each in turn), so a noisy shared machine slows them alike. Each run starts the game with
# `--verbose` and a fresh preference file, and the time is taken in the shell just before the
# exec. The game logs "window: first frame drawn at <unix time>" once the first frame's swap has
# returned and the rasteriser has finished it (glFinish); the run ends there. The difference is
# the run's time. "cold" runs get an empty cache folder each ($XDG_CACHE_HOME, which also holds
# Mesa's shader cache); "warm" runs share one that an unmeasured first start has filled.
# Prints each run and the median per binary and kind.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=10
binaries=()
while [[ $# -gt 0 ]]; do
  case "$1" in
  --runs)
    runs="$2"
    shift 2
    ;;
  *)
    binaries+=("$1")
    shift
    ;;
  esac
done
[[ ${#binaries[@]} -gt 0 ]] || binaries=(build/release/app/tavlon)
for b in "${binaries[@]}"; do
  [[ -x "$b" ]] || { echo "measure_first_frame: no executable at '$b' (build it first)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "measure_first_frame: Xvfb is missing (bash scripts/setup.sh window)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number, and a screen tall enough for the 540x960 window.
source scripts/xvfb_display.sh measure_first_frame
export DISPLAY="$display"
unset WAYLAND_DISPLAY
export LIBGL_ALWAYS_SOFTWARE=1

assets="$PWD/assets"

# One start of BINARY with cache folder CACHE; prints the milliseconds to the first frame.
first_frame_ms() {
  local bin="$1" cache="$2"
  local log="$work/run.log"
  local prefs
  prefs=$(mktemp -d -p "$work")
  : >"$log"
  local t0=$EPOCHREALTIME
  XDG_CACHE_HOME="$cache" "$bin" --verbose --assets "$assets" --prefs "$prefs/p.json" \
    >/dev/null 2>"$log" &
  local pid=$!
  local line=""
  for _ in $(seq 3000); do # 30 s at most
    line=$(grep -m1 -o 'first frame drawn at [0-9.]*' "$log" || true)
    [[ -n "$line" ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [[ -z "$line" ]]; then
    echo "measure_first_frame: '$bin' drew no frame; its log:" >&2
    cat "$log" >&2
    return 1
  fi
  python3 -c "import sys; print(round((float(sys.argv[2]) - float(sys.argv[1])) * 1000, 1))" \
    "$t0" "${line##* }"
}

declare -A results
for i in "${!binaries[@]}"; do
  mkdir -p "$work/warm$i"
  first_frame_ms "${binaries[$i]}" "$work/warm$i" >/dev/null # fills the warm cache
done
for r in $(seq "$runs"); do
  for i in "${!binaries[@]}"; do
    cold=$(mktemp -d -p "$work")
    c=$(first_frame_ms "${binaries[$i]}" "$cold")
    w=$(first_frame_ms "${binaries[$i]}" "$work/warm$i")
    rm -rf "$cold"
    results[$i,cold]+="$c "
    results[$i,warm]+="$w "
    echo "run $r ${binaries[$i]}: cold $c ms, warm $w ms"
  done
done
median() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
for i in "${!binaries[@]}"; do
  echo "${binaries[$i]}: median of $runs, exec to first drawn frame:" \
    "cold $(echo "${results[$i,cold]}" | median) ms, warm $(echo "${results[$i,warm]}" | median) ms"
done
