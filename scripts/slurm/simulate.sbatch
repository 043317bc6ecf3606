#!/usr/bin/env bash
# One part of a balance run on Slurm: array task I of N plays part I of the seeds and writes its
# summary as JSON; merge.sbatch adds the parts up once every task has ended (submit.sh submits
# both).
#
#   sbatch --array=0-99 --export=ALL,SEEDS=1-1000000,OUT=/shared/run scripts/slurm/simulate.sbatch
#
# SEEDS  the whole run's seeds (A-B); every task is given the same range
# OUT    a folder every node can write: part-I.json and part-I.log land there
# TAVLON the tavlon executable (default: tavlon on the PATH)
#SBATCH --job-name=tavlon-simulate
#SBATCH --cpus-per-task=1
#SBATCH --output=slurm-%x-%A_%a.out
set -euo pipefail

fail() {
    echo "simulate.sbatch: $*" >&2
    exit 2
}
: "${SEEDS:?simulate.sbatch: set SEEDS to the seeds to play, e.g. SEEDS=1-1000000}"
: "${OUT:?simulate.sbatch: set OUT to a folder every node can write}"
[ -n "${SLURM_ARRAY_TASK_ID:-}" ] || fail "not an array task: submit with sbatch --array=0-N"
# The part's number counts from 0 however the array is numbered; an array with gaps or steps
# (--array=1,5 or 0-9:2) would leave seeds unplayed.
first=${SLURM_ARRAY_TASK_MIN:-0}
count=${SLURM_ARRAY_TASK_COUNT:?}
[ $((SLURM_ARRAY_TASK_MAX - first + 1)) -eq "$count" ] ||
    fail "the array ${first}-${SLURM_ARRAY_TASK_MAX} has gaps or steps; give a plain range such as --array=0-$((count - 1))"
part=$((SLURM_ARRAY_TASK_ID - first))

tavlon=${TAVLON:-tavlon}
# Written aside and renamed when complete: a part that is there is whole.
"$tavlon" simulate --seeds "$SEEDS" --shard "$part/$count" --threads "${SLURM_CPUS_PER_TASK:-1}" \
    --json >"$OUT/part-$part.json.partial" 2>"$OUT/part-$part.log"
mv "$OUT/part-$part.json.partial" "$OUT/part-$part.json"
