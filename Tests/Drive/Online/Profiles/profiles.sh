#!/bin/sh
# Two named players, Ann (A) and Ben (B), and the other players' profiles as the menus open them. Both take a name
# after their first race; A's challenge reaches B, who races A's run and opens A's profile from the race's ranking.
# A's rating board names both, and Ben's row opens his whole profile. Then a third player passes both on the board,
# and after a restart A's board shows how far each row moved. Last, A founds a team, whose badge shows its logo.
# The screens are kept in OUT (a temporary folder by default).
# usage: profiles.sh DRIVE_PROGRAM [OUT [SERVICE_OPTION...]]
set -eu
drive=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$(dirname "$0")/../../../.." && pwd)
here="$root/Tests/Drive/Online/Profiles"
two="$root/Tests/Drive/Online/TwoPlayers"
screens=${2:-}
shift $(($# < 2 ? $# : 2))
. "$root/Tests/Drive/Online/service.sh"
serve_players "$screens" "$@"

# play PLAYER NAME SCRIPT...: one start of the game in the player's home, the scripts run one after the other.
play() {
    player=$1
    name=$2
    shift 2
    mkdir -p "$out/$player"
    cat "$@" | sed -e "s|@OUT@|$out/$player|g" -e "s|@NAME@|$name|g" >"$dir/script.drive"
    echo "player $player:" $(for script in "$@"; do basename "$script"; done)
    status=0
    (cd "$out/$player" && SPEEDHALL_HOME="$dir/home-$player" "$drive" "$dir/script.drive") >"$out/$player/run.txt" 2>&1 ||
        status=$?
    cat "$out/$player/run.txt" >>"$out/$player/log.txt"
    grep -v '^state ' "$out/$player/run.txt" || true
    [ "$status" -eq 0 ] || { echo "player $player failed" >&2; exit 1; }
}

play b "Ben Hart" "$here/first-car.drive" "$here/name.drive"
play a "Ann Lee" "$here/first-car.drive" "$here/name.drive" "$two/a-challenges.drive" "$two/race-challenge.drive"
play b "Ben Hart" "$two/b-answers.drive" "$two/race-challenge.drive" "$here/b-rival.drive"
play a "Ann Lee" "$here/a-board.drive"

# A third player, whose account this service does not hold, rises above both on the rating board.
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 - "$dir/state.db" <<'PY'
import sys, time
from Service import gameweb, leaderboards, state
with state.State(sys.argv[1]).transaction() as db:
    leaderboards.put_own_entry(db, gameweb.BOARD, 999999, "cara:999999", "Cara Diaz", 1400, int(time.time()),
                               fields={"_gold": "3", "_silver": "1", "_bronze": "0"})
PY
play a "Ann Lee" "$here/a-board-again.drive"
play a "Ann Lee" "$root/Tests/Drive/Online/Team/a-founds.drive"
echo "the players saw each other's profiles"
