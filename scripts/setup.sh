#!/usr/bin/env bash
# Installs the Debian packages Tavlon needs. Idempotent: packages already installed are left
# alone, and when nothing is missing the script prints nothing and touches nothing.
#
#   scripts/setup.sh [base] [window] [web] [browser] [fresh] [fuzz] [slurm] [tidy]   (no argument = base)
#
#   base    compiler, CMake, Ninja, ccache, GoogleTest, Google Benchmark, glm, nlohmann/json,
#           stb, DejaVu font, clang-format, libebur128 (the sound tests' loudness meter)
#   window  GLFW, OpenAL, OpenGL/GLES 3/EGL headers and libraries, Mesa software drivers, Xvfb
#   web     Emscripten and Node.js; fontTools (the fonts cut down) and brotli (sizes measured);
#           with what the browser build takes from base (CMake, Ninja, the header-only
#           libraries, the DejaVu font), so the README's browser commands need no other group
#   browser Chromium (and npm where Node.js came without it) and the tesseract character
#           recogniser, for the browser build's tests
#   fresh   debootstrap, for scripts/fresh_machine_test.sh
#   fuzz    clang with its libFuzzer and sanitizer runtimes, for scripts/fuzz_test.sh
#   slurm   Slurm's controller, node daemon and commands with munge, for
#           scripts/slurm/cluster_test.sh
#   tidy    clang-tidy, for scripts/tidy_test.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/environment.sh"

usage() {
    echo "usage: $0 [base] [window] [web] [browser] [fresh] [fuzz] [slurm] [tidy] [all]" >&2
    exit 2
}

base_packages=(build-essential cmake ninja-build ccache libgtest-dev libgmock-dev
    libbenchmark-dev libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core clang-format
    libebur128-dev)
# libopengl-dev: CMake's OpenGL module defines its EGL target only beside GLVND's libOpenGL.
window_packages=(libglfw3-dev libopenal-dev libgl-dev libopengl-dev libgles-dev libegl-dev
    libgl1-mesa-dri libglx-mesa0 libegl-mesa0 xvfb xauth zlib1g-dev)
# googletest: the browser build's configure takes GoogleTest's sources (its engine tests).
web_packages=(emscripten nodejs python3-fonttools brotli cmake ninja-build libglm-dev
    nlohmann-json3-dev libstb-dev fonts-dejavu-core googletest)
browser_packages=(chromium tesseract-ocr)
fresh_packages=(debootstrap)
fuzz_packages=(clang libclang-rt-dev)
slurm_packages=(slurmctld slurmd slurm-client munge)
tidy_packages=(clang-tidy python3)

is_installed() {
    [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]
}

groups=("$@")
if [ ${#groups[@]} -eq 0 ]; then
    groups=(base)
fi

wanted=()
for group in "${groups[@]}"; do
    case "$group" in
    base) wanted+=("${base_packages[@]}") ;;
    window) wanted+=("${window_packages[@]}") ;;
    web) wanted+=("${web_packages[@]}") ;;
    fresh) wanted+=("${fresh_packages[@]}") ;;
    fuzz) wanted+=("${fuzz_packages[@]}") ;;
    slurm) wanted+=("${slurm_packages[@]}") ;;
    tidy) wanted+=("${tidy_packages[@]}") ;;
    browser)
        wanted+=("${browser_packages[@]}")
        # npm comes with some Node.js builds and is a package of its own in Debian's
        command -v npm >/dev/null 2>&1 || wanted+=(npm)
        ;;
    all) wanted+=("${base_packages[@]}" "${window_packages[@]}" "${web_packages[@]}"
        "${browser_packages[@]}") ;;
    -h | --help) usage ;;
    *)
        echo "setup.sh: unknown package group '$group' (expected base, window, web, browser, fresh, fuzz, slurm, tidy or all)" >&2
        usage
        ;;
    esac
done

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "setup.sh: this script needs a Debian system (dpkg-query and apt-get)" >&2
    exit 1
fi

missing=()
for pkg in "${wanted[@]}"; do
    if ! is_installed "$pkg" && [[ " ${missing[*]-} " != *" $pkg "* ]]; then
        missing+=("$pkg")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "setup.sh: missing packages: ${missing[*]}" >&2
    echo "setup.sh: run as root or install sudo to install them" >&2
    exit 1
fi

echo "setup.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"

for pkg in "${missing[@]}"; do
    if ! is_installed "$pkg"; then
        echo "setup.sh: $pkg is still not installed after apt-get install" >&2
        exit 1
    fi
done
