#!/usr/bin/env bash
# The Slurm recipe on a one-node cluster of this machine: starts munged, slurmctld and slurmd
# from Debian's packages, configured in a temporary folder (nothing under /etc is read or
# written, the daemons listen on 127.0.0.1 only), submits a 4-task array of 250 games each and
# the merge with submit.sh, waits for both, and checks that the merged summary equals one local
# run of the same 1,000 seeds byte for byte. The daemons are stopped at the end, also when a
# step fails or the script is interrupted.
#
#   bash scripts/slurm/cluster_test.sh [TAVLON]    (default: $TAVLON, else build/release/app/tavlon, built)
#
# Run from the repository's root. Needs `bash scripts/setup.sh base slurm`.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

seeds=1-1000
tasks=4
start=$SECONDS

if [ $# -ge 1 ]; then
    tavlon=$(realpath "$1")
elif [ -n "${TAVLON:-}" ]; then
    tavlon=$(realpath "$TAVLON")
else
    echo "cluster_test: building tavlon (release)"
    cmake --preset release >/dev/null
    cmake --build --preset release --target tavlon -j"$(nproc)" >/dev/null
    tavlon=$(realpath build/release/app/tavlon)
fi
for tool in munged slurmctld slurmd sbatch squeue scontrol sinfo; do
    command -v "$tool" >/dev/null || {
        echo "cluster_test: $tool is missing: run bash scripts/setup.sh slurm" >&2
        exit 1
    }
done

tmp=$(mktemp -d /tmp/tavlon-slurm.XXXXXX)
pids=()
stop() {
    local status=$?
    # Newest first: slurmd, slurmctld, then munged, each by the id it was started with.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
    done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        for _ in $(seq 50); do
            kill -0 "${pids[i]}" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "${pids[i]}" 2>/dev/null || true
    done
    if [ $status -ne 0 ]; then
        echo "cluster_test: FAILED; the daemons' logs:" >&2
        for log in "$tmp"/log/*.log "$tmp"/run/*.out "$tmp"/run/*.log; do
            [[ $log == */run/* ]] || grep -q . "$log" 2>/dev/null || continue
            [ -f "$log" ] && { echo "---- $log" >&2; tail -n 30 "$log" >&2; }
        done
    fi
    rm -rf "$tmp"
    exit $status
}
trap stop EXIT
trap 'exit 130' INT TERM

# A port nothing listens on now (the daemons bind it a moment later).
free_port() {
    local port
    for port in $(shuf -i 20000-60000 -n 50); do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return
        fi
    done
    echo "cluster_test: no free port found" >&2
    return 1
}

# Until COMMAND succeeds, at most SECONDS; a daemon that died meanwhile ends the wait at once.
wait_for() { # SECONDS WHAT COMMAND...
    local seconds=$1 what=$2 pid
    local deadline=$((SECONDS + seconds))
    shift 2
    while [ $SECONDS -lt $deadline ]; do
        "$@" >/dev/null 2>&1 && return 0
        for pid in "${pids[@]}"; do
            kill -0 "$pid" 2>/dev/null || {
                echo "cluster_test: a daemon (process $pid) stopped while waiting for $what" >&2
                return 1
            }
        done
        sleep 0.2
    done
    echo "cluster_test: $what did not happen within $seconds s" >&2
    return 1
}

mkdir -p "$tmp"/{munge,state,spool,log,run}
chmod 700 "$tmp"/munge

# ---- munge: the key the daemons and the commands sign their messages with ----
head -c 1024 /dev/urandom >"$tmp/munge/munge.key"
chmod 400 "$tmp/munge/munge.key"
socket="$tmp/munge/munge.socket"
munged --force --foreground --key-file="$tmp/munge/munge.key" --socket="$socket" \
    --pid-file="$tmp/munge/munged.pid" --seed-file="$tmp/munge/munged.seed" \
    --log-file="$tmp/log/munged.log" >"$tmp/log/munged.out" 2>&1 &
pids+=($!)
wait_for 10 "munged's socket" test -S "$socket"

# ---- slurm.conf: one node, this machine, its usable cores ----
# The controller must be named as this machine calls itself; its address is the loopback's.
host=$(hostname -s)
node=tavlonci
cpus=$(nproc)
cat >"$tmp/slurm.conf" <<CONF
ClusterName=tavlonci
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$socket
StateSaveLocation=$tmp/state
SlurmdSpoolDir=$tmp/spool
SlurmctldPidFile=$tmp/run/slurmctld.pid
SlurmdPidFile=$tmp/run/slurmd.pid
SlurmctldLogFile=$tmp/log/slurmctld.log
SlurmdLogFile=$tmp/log/slurmd.log
SlurmdParameters=config_overrides
ProctrackType=proctrack/pgid
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
MailProg=/bin/true
ReturnToService=2
MinJobAge=600
NodeName=$node NodeAddr=127.0.0.1 NodeHostname=$node CPUs=$cpus State=UNKNOWN
PartitionName=ci Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$tmp/slurm.conf"

slurmctld -D -i -f "$SLURM_CONF" >"$tmp/log/slurmctld.out" 2>&1 &
pids+=($!)
slurmd -D -N "$node" -f "$SLURM_CONF" >"$tmp/log/slurmd.out" 2>&1 &
pids+=($!)
node_idle() { [ "$(timeout 10 sinfo -h -n "$node" -o %T)" = idle ]; }
wait_for 60 "the node coming up idle" node_idle
echo "cluster_test: a one-node cluster of $cpus core(s) up after $((SECONDS - start)) s"

# ---- the run: the array and the merge as submit.sh submits them ----
read -r array merge < <(TAVLON="$tavlon" bash scripts/slurm/submit.sh "$seeds" "$tasks" "$tmp/run")
echo "cluster_test: array job $array ($tasks tasks), merge job $merge"
# The local run plays beside the cluster's tasks, on the same cores, and on all of them once
# the tasks are done.
"$tavlon" simulate --seeds "$seeds" --threads "$cpus" --json >"$tmp/local.json" 2>"$tmp/local.log" &
local_run=$!
jobs_left() {
    local queue
    queue=$(timeout 10 squeue -h -j "$array,$merge") && [ -z "$queue" ]
}
wait_for 600 "the array and the merge ending" jobs_left
wait "$local_run" || {
    echo "cluster_test: the local run failed:" >&2
    cat "$tmp/local.log" >&2
    exit 1
}

state=$(scontrol show job "$merge" | grep -o 'JobState=[A-Z_]*' | head -n 1)
[ "$state" = JobState=COMPLETED ] || {
    echo "cluster_test: the merge job ended with $state" >&2
    scontrol show job "$array" >&2 || true
    exit 1
}
[ -s "$tmp/run/report.html" ] || {
    echo "cluster_test: the merge wrote no report" >&2
    exit 1
}
if ! cmp "$tmp/run/summary.json" "$tmp/local.json"; then
    echo "cluster_test: the merged summary differs from the local run's:" >&2
    diff "$tmp/run/summary.json" "$tmp/local.json" | head -n 40 >&2
    exit 1
fi
echo "cluster_test: the merged summary of $tasks parts equals the local run of seeds $seeds" \
    "($(wc -c <"$tmp/local.json") bytes); $((SECONDS - start)) s in all"
