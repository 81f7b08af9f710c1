"""The small economy of the profile tests, whose saves the online save carries, the online texts, and the tracks
that challenges are raced on."""

from pathlib import Path

from Tests.Game.Profile import fixtures as profile
from Tools.formats import game_data, string_packs
from Tools.formats import game_records as r

TEXTS = {
    **profile.TEXTS,
    (0, 82): "Retry",
    (3, 103): "Saved %year%-%month%-%day% %time%: %star_amount% %stars_icon% %cash_amount% %coin_amount% %cars_amount%",
    (3, 104): "Online",
    (3, 105): "Device",
    (6, 170): "Connection error %error_code%",
    (2, 7): "cash",
    (3, 76): "coins",
    (3, 8): "XP",
    (3, 176): "Your account was reset",
}

# Challenges draw among every track but the last; track 9 of the profile fixtures comes first.
CHALLENGE_TRACKS = [r.Track(id=id, value23=1, default_opponents=7) for id in (21, 22)]


def write(out: Path) -> None:
    profile.write(out)
    (out / "data" / "gamedata.lvc").write_bytes(game_data.write(profile.records() + CHALLENGE_TRACKS))
    (out / "data" / "UK.bar").write_bytes(string_packs.write(string_packs.arrange(TEXTS)))
