"""The main menu as the game builds it, beside the currency bar, a probe that calls the main menu's callbacks for
the tests, the fonts, in strings/ the game's texts and in career/ the bundled game data with the cars' physics files."""

from pathlib import Path

from Tools import description
from Tools.cars.car import Car
from Tools.menus import haxe
from Tools.recipes import cars, fonts, game_data, main_menu, menus, pause_menus, texts
from Tools.recipes.swfplayer_effects import player_files


def write(out: Path) -> None:
    for name, contents in {**player_files(), **main_menu.make(), **fonts.make()}.items():
        target = out / name if name.startswith("data/fonts/") else out / Path(name).name
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(contents)
    strings = out / "strings"
    strings.mkdir(exist_ok=True)
    for name, contents in texts.make().items():
        (strings / Path(name).name).write_bytes(contents)
    for name, contents in pause_menus.make("FreemiumBar.swf", "FreemiumBar", "FreemiumBar").items():
        (out / Path(name).name).write_bytes(contents)
    (out / "PlayerProfile.swf").write_bytes(haxe.compile_movie("MainMenuProbe", [menus.KIT, Path(__file__).parent / "haxe"]))

    career = out / "career"
    career.mkdir(exist_ok=True)
    (career / "gamedata.lvc").write_bytes(game_data.make()["data/other.cvk/gamedata.lvc"])
    for source in cars.descriptions():
        (career / f"{source.stem}.car").write_bytes(description.load(source, Car).physics.to_bytes())
