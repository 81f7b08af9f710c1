"""The race menus' movies as the game builds them, and the player's effects."""

from pathlib import Path

from Tools.recipes import race_menus
from Tools.recipes.swfplayer_effects import player_files


def write(out: Path) -> None:
    for name, contents in player_files().items():
        (out / name).write_bytes(contents)
    for file_name, root_class, folder in race_menus.RACE_MENUS:
        for name, contents in race_menus.make(file_name, root_class, str(folder)).items():
            (out / Path(name).name).write_bytes(contents)
