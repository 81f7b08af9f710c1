"""The small economy of the profile tests, whose saves the online save carries, and the online texts."""

from pathlib import Path

from Tests.Game.Profile import fixtures as profile
from Tools.formats import string_packs

TEXTS = {
    **profile.TEXTS,
    (0, 82): "Retry",
    (3, 103): "Saved %year%-%month%-%day% %time%: %star_amount% %stars_icon% %cash_amount% %coin_amount% %cars_amount%",
    (3, 104): "Online",
    (3, 105): "Device",
    (6, 170): "Connection error %error_code%",
}


def write(out: Path) -> None:
    profile.write(out)
    (out / "data" / "UK.bar").write_bytes(string_packs.write(string_packs.arrange(TEXTS)))
