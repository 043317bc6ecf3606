#!/usr/bin/env bash
# Submits a balance run to Slurm: an array of TASKS jobs that each play one part of SEEDS, and a
# merge that runs once all of them have ended well. Prints the two job ids (array, merge).
#
#   scripts/slurm/submit.sh SEEDS TASKS OUT [sbatch options...]
#   scripts/slurm/submit.sh 1-1000000 100 /shared/run --partition=batch
#
# OUT must be a folder every node can write; TAVLON (default: tavlon on the PATH) the
# executable as the nodes see it. Options after OUT go to both sbatch calls.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ $# -ge 3 ] || {
    echo "usage: $0 SEEDS TASKS OUT [sbatch options...]" >&2
    exit 2
}
seeds=$1 tasks=$2 out=$3
shift 3
[[ $seeds =~ ^[0-9]+-[0-9]+$ ]] || {
    echo "submit.sh: SEEDS is a range A-B such as 1-1000000, not '$seeds'" >&2
    exit 2
}
[[ $tasks =~ ^[1-9][0-9]*$ ]] || {
    echo "submit.sh: TASKS is a whole number of array tasks, not '$tasks'" >&2
    exit 2
}
mkdir -p "$out"
out=$(cd "$out" && pwd)
tavlon=${TAVLON:-tavlon}
array=$(sbatch --parsable --array="0-$((tasks - 1))" --chdir="$out" \
    --export="ALL,TAVLON=$tavlon,SEEDS=$seeds,OUT=$out" "$@" "$here/simulate.sbatch")
array=${array%%;*} # a federated cluster adds ";cluster"
merge=$(sbatch --parsable --dependency="afterok:$array" --kill-on-invalid-dep=yes --chdir="$out" \
    --export="ALL,TAVLON=$tavlon,OUT=$out,PARTS=$tasks" "$@" "$here/merge.sbatch")
echo "$array ${merge%%;*}"
