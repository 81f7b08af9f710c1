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
. "$root/Tests/Drive/Online/service.sh"
cleanup() {
    [ -n "$service" ] && kill "$service" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
cd "$root"
start_service "$dir"
for zone in "$@"; do
    home="$dir/home-$(echo "$zone" | tr / -)"
    started=$(date +%s)
    TZ=$zone SPEEDHALL_HOME=$home "$drive" "$script" >"$dir/out.txt"
    ended=$(date +%s)
    TZ=$zone /usr/bin/python3 "$root/Tests/Drive/Online/check_start.py" "$dir/out.txt" "$SPEEDHALL_SERVICE_LOG" "$zone" \
        "$started" "$ended"
done
