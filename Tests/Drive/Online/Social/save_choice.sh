#!/bin/sh
# A Facebook user with a game of her own online, and two players who switch to her Facebook user: each is asked
# whether to go on with her account, then which game to keep, shown with her game's figures. Ben keeps the online
# game and plays hers from then on; Cal keeps his own, after first declining the warning that this cannot be undone,
# and her Facebook user joins his account while her game stays in hers. The pop-ups' screens are kept in OUT (a
# temporary folder by default).
# usage: save_choice.sh DRIVE_PROGRAM [OUT]
set -eu
drive=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$(dirname "$0")/../../../.." && pwd)
dir=$(mktemp -d)
out=${2:-$dir/out}
. "$root/Tests/Drive/Online/Social/players.sh"
start_players

# Ann's account is made the game's way; then its online game is hers: the first home's, with her own figures.
user="Ann Lee"
play ann "$scripts/links.drive"
PYTHONPATH="$root" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$scripts/check_save_choice.py" seed "$dir/state.db" \
    "$base/Documents/profile1.sav"

user="Ben Hart"
play ben "$scripts/links.drive"
play ben "$scripts/switch-account.drive" "$scripts/takes-online.drive"
user="Cal Moss"
play cal "$scripts/links.drive"
play cal "$scripts/switch-account.drive" "$scripts/keeps-device.drive"
PYTHONPATH="$root" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$scripts/check_save_choice.py" check "$dir/state.db"
