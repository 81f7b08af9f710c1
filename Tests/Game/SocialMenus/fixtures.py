"""The menu tests' movies with a currency bar whose pop-ups and friends list report what they are told, and the
online tests' game data and texts, with the social log-in's texts."""

from pathlib import Path

from Tests.Game.Menus import fixtures as menu_fixtures
from Tests.Game.Online import fixtures as online_fixtures
from Tools.formats import string_packs
from Tools.menus import haxe
from Tools.recipes import menus

TEXTS = {
    **online_fixtures.TEXTS,
    (3, 0): "OK",
    (3, 218): "Connected!",
    (3, 432): "Logging in",
    (3, 430): "Go on with this account?",
    (3, 435): "Link another account?",
    (3, 431): "Error %error_code%",
    (3, 227): "Online save: %star_amount% stars %stars_icon%, %cash_amount% cash, %coin_amount% coins",
    (4, 22): "Yes",
    (4, 23): "No",
}


def write(out: Path) -> None:
    menu_fixtures.write(out)
    online_fixtures.write(out)
    (out / "data" / "UK.bar").write_bytes(string_packs.write(string_packs.arrange(TEXTS)))
    sources = [menus.KIT, menu_fixtures.SOURCES, Path(__file__).parent / "haxe"]
    (out / "FreemiumBar.swf").write_bytes(haxe.compile_movie("SocialBarProbe", sources))
