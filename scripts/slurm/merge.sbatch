#!/usr/bin/env bash
# Adds up the parts simulate.sbatch wrote into one summary (summary.json) and report
# (report.html) in OUT, exactly as one run of all the seeds would give them. Submit it to run
# after the array (submit.sh does):
#
#   sbatch --dependency=afterok:ARRAY_JOB --kill-on-invalid-dep=yes \
#          --export=ALL,OUT=/shared/run,PARTS=100 scripts/slurm/merge.sbatch
#
# PARTS  how many parts the array wrote: a missing one fails the merge instead of leaving its
#        seeds out
#SBATCH --job-name=tavlon-merge
#SBATCH --cpus-per-task=1
#SBATCH --output=slurm-%x-%j.out
set -euo pipefail

: "${OUT:?merge.sbatch: set OUT to the folder the parts are in}"
: "${PARTS:?merge.sbatch: set PARTS to the number of array tasks}"
tavlon=${TAVLON:-tavlon}
parts=()
for ((i = 0; i < PARTS; i++)); do
    [ -f "$OUT/part-$i.json" ] || {
        echo "merge.sbatch: $OUT/part-$i.json is missing (see $OUT/part-$i.log)" >&2
        exit 1
    }
    parts+=("$OUT/part-$i.json")
done
"$tavlon" simulate --merge "${parts[@]}" --report "$OUT/report.html.partial" --json \
    >"$OUT/summary.json.partial"
mv "$OUT/report.html.partial" "$OUT/report.html"
mv "$OUT/summary.json.partial" "$OUT/summary.json"
