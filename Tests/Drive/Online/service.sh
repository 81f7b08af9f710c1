# Sourced by the drive scripts that play against the reference service: `start_service DIR [OPTION...]` starts a
# service of its own on a free port with its state in DIR and the further options (`--latency 1:2`), waits for the
# settings it prints, and exports them (SPEEDHALL_SERVER and the rest). `service` holds its process id, for the
# caller's clean-up to end it.
service=
start_service() {
    folder=$1
    shift
    PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -m Service --port 0 --state "$folder/state.db" "$@" >"$folder/settings" \
        2>"$folder/service.err" &
    service=$!
    tries=0
    until grep -q SPEEDHALL_SERVICE_LOG "$folder/settings" 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -lt 300 ] || { cat "$folder/service.err"; echo "the service did not start" >&2; exit 1; }
        sleep 0.1
    done
    set -a
    . "$folder/settings"
    set +a
}

# serve_players OUT [OPTION...], after `root` is set: a temporary folder `dir`, removed at exit with the service; the
# screens in `out` (OUT, or a folder in `dir` when OUT is empty); and a service started there with the options, from
# the source tree.
serve_players() {
    dir=$(mktemp -d)
    out=${1:-$dir/out}
    shift
    trap stop_players EXIT
    cd "$root"
    start_service "$dir" "$@"
}
stop_players() {
    [ -n "$service" ] && kill "$service" 2>/dev/null
    rm -rf "$dir"
}
