#!/bin/sh
# Two Facebook friends against one reference service: Ben signs in first, so that his profile is there for Ann; Ann
# signs in through the network's page in the browser engine, sees Ben among her friends, hires him into her crew,
# invites the friends who do not play, and the reward she shared before signing in is posted once; in a race she
# shares a photo with a message through the share screen. The screens of
# the friends lists are kept in OUT (a temporary folder by default).
# usage: social.sh DRIVE_PROGRAM [OUT]
set -eu
drive=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$(dirname "$0")/../../../.." && pwd)
dir=$(mktemp -d)
out=${2:-$dir/out}
. "$root/Tests/Drive/Online/Social/players.sh"
start_players

# The network's users: Ann's friends, who play or not.
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 - "$dir/state.db" <<'PY'
import sys
from Service import facebook, state
db = state.State(sys.argv[1])
ann, ben = facebook.add_user(db, "Ann Lee", "female"), facebook.add_user(db, "Ben Hart")
others = [facebook.add_user(db, name) for name in ("Cara Diaz", "Dan Eko", "Eve Fox")]
facebook.befriend(db, ann, [ben] + others)
PY

user="Ben Hart"
play ben "$scripts/links.drive"
play ann "$scripts/ann.drive" "$scripts/share-photo.drive"
PYTHONPATH="$root" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$scripts/check_social.py" "$dir/state.db" "$app"
