"""The bundled career with the cars' driving data, the game's texts, and the garage and currency bar movies as the
game builds them, with the player's effects."""

from pathlib import Path

from Tools import description
from Tools.cars.car import Car
from Tools.recipes import cars, game_data, garage_menus, pause_menus, texts
from Tools.recipes.swfplayer_effects import player_files


def write(out: Path) -> None:
    career = out / "career"
    career.mkdir(exist_ok=True)
    (career / "gamedata.lvc").write_bytes(game_data.make()["data/other.cvk/gamedata.lvc"])
    for path in cars.descriptions():
        (career / f"{path.stem}.car").write_bytes(description.load(path, Car).physics.to_bytes())

    files = player_files() | garage_menus.make() | pause_menus.make("FreemiumBar.swf", "FreemiumBar", "FreemiumBar")
    for name, contents in files.items():
        (out / Path(name).name).write_bytes(contents)

    strings = out / "strings"
    strings.mkdir(exist_ok=True)
    for name, contents in texts.make().items():
        (strings / Path(name).name).write_bytes(contents)
