"""The menu tests' movies, with a probe in the multiplayer slot whose named clips report what they are told."""

from pathlib import Path

from Tests.Game.Menus import fixtures as menu_fixtures
from Tools.menus import haxe
from Tools.recipes import menus


def write(out: Path) -> None:
    menu_fixtures.write(out)
    sources = [menus.KIT, menu_fixtures.SOURCES, Path(__file__).parent / "haxe"]
    (out / "MultiPlayer.swf").write_bytes(haxe.compile_movie("HubProbe", sources))
