"""The test menus of the menu tests, with a probe in the multiplayer slot whose named clips report what they are told."""

from pathlib import Path

from Tools.menus import haxe
from Tools.recipes import menus
from Tools.recipes.swfplayer_effects import player_files

MENU_SOURCES = Path(__file__).parent.parent / "Menus" / "haxe"
SOURCES = Path(__file__).parent / "haxe"

MOVIES = {
    "MainMenu.swf": "MainTestMenu",
    "Garage.swf": "GarageTestMenu",
    "FreemiumBar.swf": "BarTestMenu",
    "HUD.swf": "TouchTestMenu",
}


def write(out: Path) -> None:
    for name, contents in player_files().items():
        (out / name).write_bytes(contents)
    for name, root in MOVIES.items():
        (out / name).write_bytes(haxe.compile_movie(root, [menus.KIT, MENU_SOURCES]))
    (out / "MultiPlayer.swf").write_bytes(haxe.compile_movie("HubProbe", [menus.KIT, MENU_SOURCES, SOURCES]))
    for name, contents in menus.make().items():
        (out / Path(name).name).write_bytes(contents)
