#!/bin/sh
# Runs a drive script against a reference service of its own, under each time zone given, and checks what the
# service saw and what the game took from it.
# usage: against-service.sh DRIVE_PROGRAM SCRIPT TZ...
set -eu
drive=$1
script=$2
shift 2
root=$(cd "$(dirname "$0")/../../.." && pwd)
dir=$(mktemp -d)
service=
cleanup() {
    [ -n "$service" ] && kill "$service" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
cd "$root"
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -m Service --port 0 --state "$dir/state.db" >"$dir/settings" 2>"$dir/service.err" &
service=$!
tries=0
until grep -q SPEEDHALL_SERVICE_LOG "$dir/settings" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || { cat "$dir/service.err"; echo "the service did not start" >&2; exit 1; }
    sleep 0.1
done
set -a
. "$dir/settings"
set +a
for zone in "$@"; do
    home="$dir/home-$(echo "$zone" | tr / -)"
    started=$(date +%s)
    TZ=$zone SPEEDHALL_HOME=$home "$drive" "$script" >"$dir/out.txt"
    ended=$(date +%s)
    TZ=$zone /usr/bin/python3 "$root/Tests/Drive/Online/check_start.py" "$dir/out.txt" "$SPEEDHALL_SERVICE_LOG" "$zone" \
        "$started" "$ended"
done
