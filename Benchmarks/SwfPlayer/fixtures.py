"""A busy menu for the player's benchmark, its faces and the player's effects."""

import shutil
from pathlib import Path

from Tools.menus import haxe
from Tools.recipes.swfplayer_effects import player_files

FACE = Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")


def write(out: Path) -> None:
    for name, contents in player_files().items():
        (out / name).write_bytes(contents)
    shutil.copyfile(FACE, out / "Arial.ttf")
    (out / "Busy.swf").write_bytes(haxe.compile_movie("Busy", [Path(__file__).parent / "haxe"], haxe.Stage(1024, 768)))
