#!/usr/bin/env bash
# What a first visit to the browser game downloads: each file of the page raw, with gzip -9 and
# with brotli -q 11 (what a host that compresses serves), and the total.
#   bash scripts/web_size.sh [FOLDER]      (default build/web/app)
set -euo pipefail
folder="${1:-build/web/app}"
# Every file the page is served from (compressed copies beside them are not counted twice).
[ -f "$folder/tavlon.wasm" ] || {
    echo "web_size: $folder/tavlon.wasm is missing; build the browser version first (README: In the browser)" >&2
    exit 1
}
files=()
for path in "$folder"/*; do
    case "$path" in *.br | *.gz) continue ;; esac
    [ -f "$path" ] && files+=("$(basename "$path")")
done
total_raw=0 total_gz=0 total_br=0
printf '%-22s %10s %10s %10s\n' file raw gzip brotli
for name in "${files[@]}"; do
    path="$folder/$name"
    raw=$(stat -c %s "$path")
    gz=$(gzip -9 -c "$path" | wc -c)
    if command -v brotli >/dev/null; then br=$(brotli -q 11 -c "$path" | wc -c); else br=0; fi
    printf '%-22s %10d %10d %10d\n' "$name" "$raw" "$gz" "$br"
    total_raw=$((total_raw + raw)) total_gz=$((total_gz + gz)) total_br=$((total_br + br))
done
printf '%-22s %10d %10d %10d\n' total "$total_raw" "$total_gz" "$total_br"
