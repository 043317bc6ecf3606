#!/usr/bin/env bash
# Compresses the browser game's files the way a host serves them, and says what a first visit
# downloads: beside every file of FOLDER it writes FILE.br (brotli -q 11) and FILE.gz
# (gzip -9), which a host with precompressed files (or the browser test's server) sends to a
# browser that accepts them, and prints each file's size raw, gzip and brotli, and the total.
#   bash scripts/web_compress.sh [FOLDER]      (default build/web/app)
set -euo pipefail
folder="${1:-build/web/app}"
[ -f "$folder/tavlon.wasm" ] || {
    echo "web_compress: $folder/tavlon.wasm is missing; build the browser version first (docs/browser.md)" >&2
    exit 1
}
command -v brotli >/dev/null || {
    echo "web_compress: brotli is missing: run 'bash scripts/setup.sh web'" >&2
    exit 1
}
total_raw=0 total_gz=0 total_br=0
printf '%-22s %10s %10s %10s\n' file raw gzip brotli
for path in "$folder"/*; do
    case "$path" in *.br | *.gz) continue ;; esac
    [ -f "$path" ] || continue
    # Written again only when the file changed since its copies were made.
    [ "$path.gz" -nt "$path" ] || gzip -9 -n -c "$path" >"$path.gz"
    [ "$path.br" -nt "$path" ] || brotli -q 11 -f -o "$path.br" "$path"
    raw=$(stat -c %s "$path") gz=$(stat -c %s "$path.gz") br=$(stat -c %s "$path.br")
    printf '%-22s %10d %10d %10d\n' "$(basename "$path")" "$raw" "$gz" "$br"
    total_raw=$((total_raw + raw)) total_gz=$((total_gz + gz)) total_br=$((total_br + br))
done
printf '%-22s %10d %10d %10d\n' total "$total_raw" "$total_gz" "$total_br"
