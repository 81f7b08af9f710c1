"""Writes the files of the GUI demo into a folder: the GUI file of every element kind in each skin, the scene file
of one of the game's cars for its mesh viewer with the cars' effects, and the engine's own shaders and effects, as
loose files.
Usage: python3 -m Tools.gui.demo_files FOLDER
"""

import sys
from pathlib import Path

from Tools import description
from Tools.cars import effects
from Tools.cars.car import Car
from Tools.cars.model import Model
from Tools.gui.gui_file import SKINS, gui_document
from Tools.job import CONTENT
from Tools.recipes.engine_effects import engine_files

CAR = "ashcombe_regent"


def write(folder: Path) -> None:
    folder.mkdir(parents=True, exist_ok=True)
    for skin in SKINS:
        (folder / f"every-kind-{skin}.xml").write_text(gui_document(skin), encoding="utf-8")
    model = Model(CAR, description.load(CONTENT / "Cars" / f"{CAR}.toml", Car))
    (folder / "car.bdae").write_bytes(model.scene_files()[f"{CAR}_hires.bdae"])
    for name, contents in (engine_files() | effects.files()).items():
        (folder / name).parent.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(contents)


def main(argv: list[str]) -> int:
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    write(Path(argv[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
