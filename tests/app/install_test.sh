#!/usr/bin/env bash
# The installed game plays from any folder: `cmake --install BUILD --prefix P`, then
# P/bin/tavlon --headless --autoplay started from / finds its content and wins every level.
# The build tree's own executable is started from / too.
#   bash tests/app/install_test.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
expect_win() { # expect_win NAME EXECUTABLE
    local name="$1" exe="$2" status=0
    (cd / && "$exe" --headless --autoplay --seed 7 --json --prefs "$scratch/$name.json" \
        >"$scratch/$name.out" 2>"$scratch/$name.err") || status=$?
    if [ "$status" -ne 0 ]; then
        echo "install_test: $exe from / exited $status:" >&2
        cat "$scratch/$name.err" >&2
        exit 1
    fi
    if ! tail -n 1 "$scratch/$name.out" | grep -q '^{"kind":"wallet",.*"level":5}$'; then
        echo "install_test: $exe from /: the last line is not the wallet after level 6: $(tail -n 1 "$scratch/$name.out")" >&2
        exit 1
    fi
    grep -q '^tavlon: 6 level(s) won' "$scratch/$name.err" || {
        echo "install_test: $exe from /: $(cat "$scratch/$name.err")" >&2
        exit 1
    }
    echo "install_test: $exe plays all six levels from /"
}
[ -f "$scratch/prefix/share/tavlon/assets/levels.json" ] || {
    echo "install_test: cmake --install put no share/tavlon/assets/levels.json under the prefix" >&2
    exit 1
}
expect_win installed "$scratch/prefix/bin/tavlon"
expect_win build-tree "$build/app/tavlon"
