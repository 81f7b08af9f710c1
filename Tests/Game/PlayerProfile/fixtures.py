"""The menu tests' movies with a probe in the player-profile slot whose clip reports what it is told, and in career/
the bundled game data."""

from pathlib import Path

from Tests.Game.Menus import fixtures as menu_fixtures
from Tools.menus import haxe
from Tools.recipes import game_data, menus


def write(out: Path) -> None:
    menu_fixtures.write(out)
    sources = [menus.KIT, menu_fixtures.SOURCES, Path(__file__).parent / "haxe"]
    (out / "PlayerProfile.swf").write_bytes(haxe.compile_movie("ProfileProbe", sources))
    career = out / "career"
    career.mkdir(exist_ok=True)
    (career / "gamedata.lvc").write_bytes(game_data.make()["data/other.cvk/gamedata.lvc"])
