#!/bin/sh
# Two Facebook friends against one reference service: Ben signs in first, so that his profile is there for Ann; Ann
# signs in through the network's page in the browser engine, sees Ben among her friends, hires him into her crew,
# invites the friends who do not play, and the reward she shared before signing in is posted once. The screens of
# the friends lists are kept in OUT (a temporary folder by default).
# usage: social.sh DRIVE_PROGRAM [OUT]
# With SOCIAL_KEEP set, the service's folder stays. With SOCIAL_FIRST_HOME naming a folder, the home after the first race is kept there, or taken from there.
set -eu
drive=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$(dirname "$0")/../../../.." && pwd)
scripts="$root/Tests/Drive/Online/Social"
dir=$(mktemp -d)
out=${2:-$dir/out}
. "$root/Tests/Drive/Online/service.sh"
cleanup() {
    [ -n "$service" ] && kill "$service" 2>/dev/null
    [ -n "${display:-}" ] && kill "$display" 2>/dev/null
    [ -n "${SOCIAL_KEEP:-}" ] || rm -rf "$dir"
}
trap cleanup EXIT
cd "$root"
start_service "$dir"

# The network's application, and the friends who do not play.
app=424242
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 - "$dir/state.db" "$app" <<'PY'
import sys
from Service import facebook, state
db = state.State(sys.argv[1])
ann, ben = facebook.add_user(db, "Ann Lee", "female"), facebook.add_user(db, "Ben Hart")
others = [facebook.add_user(db, name) for name in ("Cara Diaz", "Dan Eko", "Eve Fox")]
facebook.befriend(db, ann, [ben] + others)
PY

# The deployment's keys, beside a copy of the game's data that is only links.
data="$dir/data"
mkdir "$data"
for entry in "$SPEEDHALL_DATA"/*; do ln -s "$entry" "$data/"; done
echo "{\"snsConfig\": {\"iPhone\": {\"Facebook\": {\"appID\": \"$app\"}}}}" >"$data/snsconfig.json"

# The browser engine draws on a display of its own.
Xvfb -displayfd 3 -screen 0 1136x640x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
display=$!
tries=0
until [ -s "$dir/display" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { echo "no virtual display" >&2; exit 1; }
    sleep 0.1
done
export DISPLAY=":$(cat "$dir/display")"

# The first race and the first car, once and offline: each player's home starts as a copy of that one, and signs in
# online for the first time in its own run.
base="$dir/home-base"
first="$root/Tests/Drive/RaceTypes/first-car.drive"
if [ -n "${SOCIAL_FIRST_HOME:-}" ] && [ -d "$SOCIAL_FIRST_HOME" ]; then
    cp -R "$SOCIAL_FIRST_HOME" "$base"
else
    (cd "$dir" && env -u SPEEDHALL_SERVER SPEEDHALL_DATA=$data SPEEDHALL_HOME=$base "$drive" "$first") >"$dir/first.txt" \
        2>&1 || { grep -v '^state ' "$dir/first.txt"; echo "the first race failed" >&2; exit 1; }
    [ -z "${SOCIAL_FIRST_HOME:-}" ] || cp -R "$base" "$SOCIAL_FIRST_HOME"
fi

play() {
    player=$1
    shift
    mkdir -p "$out/$player"
    [ -d "$dir/home-$player" ] || cp -R "$base" "$dir/home-$player"
    cat "$@" | sed "s|@OUT@|$out/$player|g" >"$dir/script.drive"
    echo "player $player:" $(for script in "$@"; do basename "$script"; done)
    status=0
    (cd "$out/$player" && SPEEDHALL_DATA=$data SPEEDHALL_HOME="$dir/home-$player" "$drive" "$dir/script.drive") \
        >"$out/$player/run.txt" 2>&1 || status=$?
    grep -v '^state ' "$out/$player/run.txt" || true
    [ "$status" -eq 0 ] || { echo "player $player failed" >&2; exit 1; }
}

play ben "$scripts/ben.drive"
play ann "$scripts/ann.drive"
PYTHONPATH="$root" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$scripts/check_social.py" "$dir/state.db" "$app"
