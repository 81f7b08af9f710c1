"""Menu movies on the widget kit, the loading screen, and the player's effects."""

from pathlib import Path

from Tools.menus import haxe
from Tools.recipes import menus
from Tools.recipes.swfplayer_effects import player_files

SOURCES = Path(__file__).parent / "haxe"

MOVIES = {
    "MainMenu.swf": "MainTestMenu",
    "Garage.swf": "GarageTestMenu",
    "FreemiumBar.swf": "BarTestMenu",
    "HUD.swf": "TouchTestMenu",
    "PlayerProfile.swf": "CallbackProbe",
}


def write(out: Path) -> None:
    for name, contents in player_files().items():
        (out / name).write_bytes(contents)
    for name, root in MOVIES.items():
        (out / name).write_bytes(haxe.compile_movie(root, [menus.KIT, SOURCES]))
    for name, contents in menus.make().items():
        (out / Path(name).name).write_bytes(contents)
