# Sourced by the social scenarios, after `drive` (the drive program), `root` (the source tree), `dir` (a temporary
# folder) and `out` (where the screens go) are set: `start_players` starts a reference service, a copy of the game's
# data that is only links beside the deployment's Facebook keys (application `app`), a virtual display for the
# browser engine, and the home after the first race and the first car, played once offline (with SOCIAL_FIRST_HOME
# naming a folder, kept there or taken from there). `play PLAYER SCRIPT...` then runs the scripts joined, with @OUT@
# standing for the player's folder of screens and @USER@ for the Facebook user named by `user`, in the home of that
# player, which starts as a copy of that first one.
# With SOCIAL_KEEP set, the service's folder stays.
. "$root/Tests/Drive/Online/service.sh"
scripts="$root/Tests/Drive/Online/Social"
app=424242
user=
cleanup() {
    [ -n "$service" ] && kill "$service" 2>/dev/null
    [ -n "${display:-}" ] && kill "$display" 2>/dev/null
    [ -n "${SOCIAL_KEEP:-}" ] || rm -rf "$dir"
}
trap cleanup EXIT

start_players() {
    cd "$root"
    start_service "$dir"

    data="$dir/data"
    mkdir "$data"
    for entry in "$SPEEDHALL_DATA"/*; do ln -s "$entry" "$data/"; done
    echo "{\"snsConfig\": {\"iPhone\": {\"Facebook\": {\"appID\": \"$app\"}}}}" >"$data/snsconfig.json"

    Xvfb -displayfd 3 -screen 0 1136x640x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
    display=$!
    tries=0
    until [ -s "$dir/display" ]; do
        tries=$((tries + 1))
        [ "$tries" -lt 100 ] || { echo "no virtual display" >&2; exit 1; }
        sleep 0.1
    done
    export DISPLAY=":$(cat "$dir/display")"

    base="$dir/home-base"
    first="$root/Tests/Drive/RaceTypes/first-car.drive"
    if [ -n "${SOCIAL_FIRST_HOME:-}" ] && [ -d "$SOCIAL_FIRST_HOME" ]; then
        cp -R "$SOCIAL_FIRST_HOME" "$base"
    else
        (cd "$dir" && env -u SPEEDHALL_SERVER SPEEDHALL_DATA=$data SPEEDHALL_HOME=$base "$drive" "$first") \
            >"$dir/first.txt" 2>&1 || { grep -v '^state ' "$dir/first.txt"; echo "the first race failed" >&2; exit 1; }
        [ -z "${SOCIAL_FIRST_HOME:-}" ] || cp -R "$base" "$SOCIAL_FIRST_HOME"
    fi
}

play() {
    player=$1
    shift
    mkdir -p "$out/$player"
    [ -d "$dir/home-$player" ] || cp -R "$base" "$dir/home-$player"
    cat "$@" | sed -e "s|@OUT@|$out/$player|g" -e "s|@USER@|$user|g" >"$dir/script.drive"
    echo "player $player:" $(for script in "$@"; do basename "$script"; done)
    status=0
    (cd "$out/$player" && SPEEDHALL_DATA=$data SPEEDHALL_HOME="$dir/home-$player" "$drive" "$dir/script.drive") \
        >"$out/$player/run.txt" 2>&1 || status=$?
    grep -v '^state ' "$out/$player/run.txt" || true
    [ "$status" -eq 0 ] || { echo "player $player failed" >&2; exit 1; }
}
