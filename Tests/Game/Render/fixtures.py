"""The rendering layer's effects and textures, as the game's data has them."""

from pathlib import Path

from Tools.recipes import render_effects


def write(out: Path) -> None:
    for name, contents in render_effects.files().items():
        (out / Path(name).name).write_bytes(contents)
