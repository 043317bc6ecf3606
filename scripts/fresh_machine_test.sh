#!/usr/bin/env bash
# The README's two commands on a fresh, minimal Debian 12, as a new player would run them.
#
#   bash scripts/fresh_machine_test.sh [--keep] [--browser | --browser-only]
#
# Builds a minimal Debian 12 root with `debootstrap --variant=minbase` from the mirror this
# machine's own apt sources name, copies a clean checkout of HEAD into it, and runs
# `bash scripts/play.sh` and then `bash scripts/test.sh` there, exactly as the README writes
# them: as root, with no display and an empty environment. Exits non-zero with the failing
# command's last lines.
#
# The bare root is built once and kept as a tar file under $TAVLON_FRESH_CACHE
# (default /var/cache/tavlon-fresh); every run unpacks a new copy of it, so nothing one run
# installs is there for the next. Downloaded packages are kept there too (apt still chooses
# and installs every one of them): only the download is saved. --keep leaves the run's root
# and logs behind for a look.
#
# --browser also runs the README's browser commands there afterwards (set-up, the Emscripten
# build, the page served as written and its files fetched back); --browser-only runs just
# those. They cost a fresh root about 6 minutes more on two cores (the WebAssembly toolchain's
# packages and a cold build), so CI runs without them.
#
# TAVLON_FRESH_EXPORT=DIR: once both commands pass, the game they built is copied out of the
# root to DIR/app/tavlon (its content beside it, in DIR/app/assets), with DIR/seed-1.txt, the
# transcript of `tavlon --headless --autoplay --seed 1` played in the root: another machine
# that plays the same transcript with that copy runs the very game the root built and tested.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
repo="$(pwd)"

suite=bookworm
cache="${TAVLON_FRESH_CACHE:-/var/cache/tavlon-fresh}"
keep=0
native=1
browser=0
for arg in "$@"; do
    case "$arg" in
    --keep) keep=1 ;;
    --browser) browser=1 ;;
    --browser-only) browser=1 native=0 ;;
    *)
        echo "usage: $0 [--keep] [--browser | --browser-only]" >&2
        exit 2
        ;;
    esac
done

fail() {
    echo "fresh_machine_test: $*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot and mounts); run it with sudo"
command -v chroot >/dev/null || fail "chroot is missing"
if ! command -v debootstrap >/dev/null; then
    bash scripts/setup.sh fresh
fi

# --- the machine's own Debian sources --------------------------------------------------------
# One "URI SUITE COMPONENTS" line for each Debian 12 source (suites bookworm, bookworm-updates,
# bookworm-security), read from the one-line and the deb822 formats alike.
debian_sources() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$file" |
            awk -v s="$suite" '$1 == "deb" && ($3 == s || index($3, s "-") == 1) {
                comps = ""; for (i = 4; i <= NF; i++) comps = comps " " $i
                print $2, $3 comps }'
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk -v s="$suite" '
            function flush(   n, i, list) {
                if (types ~ /(^| )deb( |$)/ && enabled != "no") {
                    n = split(suites, list, " ")
                    for (i = 1; i <= n; i++)
                        if (list[i] == s || index(list[i], s "-") == 1)
                            print uris, list[i], comps
                }
                types = uris = suites = comps = enabled = ""
            }
            /^[ \t]*#/ { next }
            /^[ \t]*$/ { flush(); next }
            { key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
              if (key == "types") types = $0; else if (key == "uris") uris = $0
              else if (key == "suites") suites = $0; else if (key == "components") comps = $0
              else if (key == "enabled") enabled = tolower($0) }
            END { flush() }' "$file"
    done
}

sources="$(debian_sources | awk '!seen[$0]++')"
mirror="$(printf '%s\n' "$sources" | awk -v s="$suite" '$2 == s { print $1; exit }')"
[ -n "$mirror" ] || fail "this machine's apt sources name no Debian $suite mirror (looked in /etc/apt/sources.list and /etc/apt/sources.list.d)"

# --- the bare root, built once ---------------------------------------------------------------
mkdir -p "$cache/archives/partial"
bare="$cache/$suite-minbase.tar"
if [ ! -s "$bare" ]; then
    echo "fresh_machine_test: building a minimal Debian $suite root from $mirror (once; kept in $bare)"
    build="$(mktemp -d "$cache/build.XXXXXX")"
    if ! debootstrap --variant=minbase "$suite" "$build/root" "$mirror" >"$build/debootstrap.log" 2>&1; then
        tail -n 15 "$build/debootstrap.log" >&2
        rm -rf "$build"
        fail "debootstrap could not build a $suite root from $mirror (above: its last lines); is the mirror reachable from here?"
    fi
    rm -f "$build"/root/var/cache/apt/archives/*.deb
    tar -C "$build/root" -cf "$bare.partial" .
    mv "$bare.partial" "$bare"
    rm -rf "$build"
fi

# --- this run's root -------------------------------------------------------------------------
work="$(mktemp -d /var/tmp/tavlon-fresh.XXXXXX)"
root="$work/root"
mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -l "${mounted[$i]}" 2>/dev/null || true
    done
    if [ "$keep" = 1 ]; then
        echo "fresh_machine_test: kept $work"
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
mount_into() { # mount_into TARGET MOUNT-ARGS...
    local target="$root$1"
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    mounted+=("$target")
}

mkdir -p "$root"
tar -C "$root" -xf "$bare"
printf '%s\n' "$sources" | sed 's/^/deb /' >"$root/etc/apt/sources.list"
cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mount_into /proc -t proc proc
mount_into /sys -t sysfs sysfs
mount_into /dev --bind /dev
mount_into /dev/pts --bind /dev/pts
mount_into /var/cache/apt/archives --bind "$cache/archives"

# A clean checkout of this commit, as a new player would clone it.
git clone --quiet --no-hardlinks "$repo" "$root/root/tavlon"
git -C "$root/root/tavlon" checkout --quiet "$(git -C "$repo" rev-parse HEAD)"
echo "fresh_machine_test: Debian $suite (minbase) from $mirror; checkout $(git -C "$repo" rev-parse --short HEAD)"

# --- the README's two commands ---------------------------------------------------------------
run_in_root() { # run_in_root LOG COMMAND
    local log="$1" command="$2" started=$SECONDS status=0
    echo "fresh_machine_test: $command"
    chroot "$root" /usr/bin/env -i /bin/bash -c "cd /root/tavlon && $command" >"$log" 2>&1 || status=$?
    local took=$((SECONDS - started))
    if [ "$status" -ne 0 ]; then
        echo "fresh_machine_test: '$command' failed (exit $status) after ${took} s; its last lines:" >&2
        tail -n 40 "$log" >&2
        exit 1
    fi
    printf 'fresh_machine_test: passed in %dm%02ds; last line: %s\n' $((took / 60)) $((took % 60)) "$(tail -n 1 "$log")"
}
if [ "$native" = 1 ]; then
    run_in_root "$work/play.log" "bash scripts/play.sh"
    run_in_root "$work/test.log" "bash scripts/test.sh"
    grep -E 'tests passed|tests failed' "$work/test.log" | tail -n 1
    echo "fresh_machine_test: both README commands pass on a fresh Debian $suite"
fi

if [ "$native" = 1 ] && [ -n "${TAVLON_FRESH_EXPORT:-}" ]; then
    export_dir="$TAVLON_FRESH_EXPORT"
    mkdir -p "$export_dir/app"
    rm -rf "$export_dir/app/assets"
    cp "$root/root/tavlon/build/release/app/tavlon" "$export_dir/app/tavlon"
    # build/release/app/assets links to the checkout's content by its path inside the root.
    cp -r "$root/root/tavlon/assets" "$export_dir/app/assets"
    run_in_root "$export_dir/seed-1.txt" \
        "build/release/app/tavlon --headless --autoplay --seed 1 --prefs /tmp/seed-1-prefs.json 2>/dev/null"
    echo "fresh_machine_test: the game built here is in $export_dir/app/tavlon"
fi

# --- the README's browser commands -----------------------------------------------------------
# As written, in one shell (its NODE_PATH export holds for the build). The last one serves the
# page until stopped: it runs in the background while the page and the module are fetched
# back from it at 127.0.0.1 (the root has no name for localhost; the machine's network is the
# root's: port 8000 must be free). `exec`: the job is the server, so stopping it stops it.
# PATH is exported as a player's login shell has it (CMake finds its own files through it).
if [ "$browser" = 1 ]; then
    run_in_root "$work/web-setup.log" "bash scripts/setup.sh web"
    run_in_root "$work/web-build.log" "export PATH && export NODE_PATH=/usr/share/nodejs &&
        cmake --preset emscripten -B build/web -DTAVLON_WINDOW=ON &&
        cmake --build build/web --target tavlon_web"
    run_in_root "$work/web-serve.log" "exec python3 -m http.server -d build/web/app 8000 >/tmp/serve.log 2>&1 &
        server=\$!; ok=0
        for i in \$(seq 100); do
            python3 -c 'import sys, urllib.request as u
page = u.urlopen(\"http://127.0.0.1:8000/\").read()
wasm = u.urlopen(\"http://127.0.0.1:8000/tavlon.wasm\").read()
sys.exit(0 if b\"tavlon.js\" in page and wasm[:4] == b\"\\0asm\" else 1)' 2>/dev/null && ok=1 && break
            sleep 0.2
        done
        kill \$server; cat /tmp/serve.log
        [ \$ok = 1 ] && echo 'the page and its module came back from the server'"
    echo "fresh_machine_test: the README's browser commands pass on a fresh Debian $suite"
fi
