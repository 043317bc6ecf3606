# Sourced by the set-up, play and test scripts: what a login shell would give them, for a
# start from an empty environment (cron, `env -i`, a bare container). A variable already set
# is left alone.
# (bash makes up a PATH of its own, with "." in it, but does not hand it to the programs it
# starts: cmake then cannot find its own modules.)
if [ -z "$(printenv PATH)" ]; then
    export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
fi
if [ -z "${HOME:-}" ]; then
    HOME="$(getent passwd "$(id -u)" | cut -d: -f6)"
    export HOME="${HOME:-/}"
fi
