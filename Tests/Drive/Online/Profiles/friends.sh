#!/bin/sh
# Two Facebook friends, Ann and Ben, who both sign in: Ann's friends' screen lists Ben beside her. Each row opens the
# explorer, a friend's profile (604) or her own (605); each row of the friends' board opens the player-profile screen.
# The screens are kept in OUT (a temporary folder by default).
# usage: friends.sh DRIVE_PROGRAM [OUT]
set -eu
drive=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$(dirname "$0")/../../../.." && pwd)
dir=$(mktemp -d)
out=${2:-$dir/out}
. "$root/Tests/Drive/Online/Social/players.sh"
start_players

PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 - "$dir/state.db" <<'PY'
import sys
from Service import facebook, state
db = state.State(sys.argv[1])
ann, ben = facebook.add_user(db, "Ann Lee", "female"), facebook.add_user(db, "Ben Hart")
facebook.befriend(db, ann, [ben])
PY

user="Ben Hart"
play ben "$scripts/links.drive"
user="Ann Lee"
play ann "$scripts/links.drive" "$root/Tests/Drive/Online/Profiles/a-friends.drive"
echo "the friends opened each other's profiles"
