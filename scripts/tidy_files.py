#!/usr/bin/env python3
"""Runs clang-tidy (the checks of .clang-tidy) on every source of the game's own code in a
compile_commands.json, in parallel, and exits 1 if any finding is reported.

A translation unit found clean is remembered under the hash of what clang-tidy would read: its
preprocessed text, the compiler flags, the checks and clang-tidy's version. The same unit is not
read again while none of these changes; anything that could change a finding changes the hash.

    tidy_files.py BUILD_DIR [--jobs N] [--cache DIR]
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys

PRODUCT = ("engine/", "game/", "services/", "app/", "platform/")


def product_units(build_dir, root):
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        for entry in json.load(f):
            rel = os.path.relpath(entry["file"], root)
            if rel.startswith(PRODUCT) and rel.endswith(".cpp"):
                yield rel, entry


def preprocess_command(entry):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    if os.path.basename(args[0]) == "ccache":
        args = args[1:]
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD"):
            continue
        out.append(a)
    return out + ["-E", "-P"]


def unit_key(entry, salt, root):
    pre = subprocess.run(preprocess_command(entry), cwd=entry["directory"], capture_output=True)
    if pre.returncode != 0:
        return None  # let clang-tidy say what is wrong
    # The same sources in another folder (a fresh clone) read the same: the folder's own path,
    # in the flags and in what the preprocessor wrote (assert's file names), is left out.
    here = root.encode()
    h = hashlib.sha256(salt)
    h.update(entry.get("command", " ".join(entry.get("arguments", []))).encode().replace(here, b"@"))
    h.update(pre.stdout.replace(here, b"@"))
    return h.hexdigest()


def tidy(rel, entry, build_dir, salt, cache, root):
    key = unit_key(entry, salt, root) if cache else None
    mark = os.path.join(cache, key) if key else None
    if mark and os.path.exists(mark):
        return rel, True, "", True
    run = subprocess.run(
        # The compiler's own warnings are the build's gate (GCC's, as errors): here only the
        # checks speak, and a unit that does not compile fails.
        ["clang-tidy", "-p", build_dir, "--quiet", "--extra-arg=-Wno-everything", entry["file"]],
        capture_output=True, text=True)
    text = (run.stdout + run.stderr).strip()
    clean = run.returncode == 0 and " warning: " not in text and " error: " not in text
    if clean and mark:
        os.makedirs(cache, exist_ok=True)
        open(mark, "w").close()
    return rel, clean, text, False


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build_dir")
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    p.add_argument("--cache", default="")
    o = p.parse_args()
    root = os.getcwd()
    build_dir = os.path.abspath(o.build_dir)
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True).stdout
    with open(os.path.join(root, ".clang-tidy"), "rb") as f:
        salt = version + f.read()
    units = sorted(product_units(build_dir, root))
    failed, cached = [], 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=o.jobs) as pool:
        jobs = [pool.submit(tidy, rel, e, build_dir, salt, o.cache, root) for rel, e in units]
        for job in concurrent.futures.as_completed(jobs):
            rel, clean, text, hit = job.result()
            cached += hit
            if not clean:
                failed.append(rel)
                print(f"---- {rel}\n{text}\n", flush=True)
    print(f"clang-tidy: {len(units)} files of the game's own code, {cached} unchanged since a "
          f"clean run, {len(failed)} with findings")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
