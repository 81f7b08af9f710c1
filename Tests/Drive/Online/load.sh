#!/bin/sh
# Online clients by the score against one reference service, beside players racing in the game: starts a service,
# the drive processes (each a new player's first race and online log-in, in a home of its own), and the load
# program at once; prints the load program's figures and checks what the service kept once everyone is done.
# usage: load.sh LOAD_PROGRAM CLIENTS ROUNDS [DRIVE_PROGRAM [PLAYERS]], e.g. `load.sh online_load 50 10 drive 2`
set -eu
load=$1
clients=$2
rounds=$3
drive=${4:+$(cd "$(dirname "$4")" && pwd)/$(basename "$4")}
players=${5:-2}
root=$(cd "$(dirname "$0")/../../.." && pwd)
dir=$(mktemp -d)
. "$root/Tests/Drive/Online/service.sh"
cleanup() {
    [ -n "$service" ] && kill "$service" 2>/dev/null
    [ -n "${LOAD_KEEP:-}" ] || rm -rf "$dir"
}
trap cleanup EXIT
cd "$root"
start_service "$dir"

drivers=
if [ -n "$drive" ]; then
    for player in $(seq 1 "$players"); do
        mkdir -p "$dir/player-$player"
        (cd "$dir/player-$player" &&
            SPEEDHALL_HOME="$dir/home-$player" "$drive" "$root/Tests/Drive/Online/TwoPlayers/first-car.drive") \
            >"$dir/player-$player/run.txt" 2>&1 &
        drivers="$drivers $!"
    done
fi

status=0
"$load" "$clients" "$rounds" "$SPEEDHALL_SERVICE_LOG" >"$dir/figures.json" || status=$?
cat "$dir/figures.json"
for pid in $drivers; do
    wait "$pid" || { echo "a drive process failed:" >&2; tail -n 20 "$dir"/player-*/run.txt >&2; status=1; }
done
[ "$status" -eq 0 ] || { echo "the load run failed" >&2; tail -n 20 "$dir/service.err" >&2; exit 1; }

/usr/bin/python3 "$root/Tests/Drive/Online/load_check.py" "$dir/state.db" "$dir/figures.json"
