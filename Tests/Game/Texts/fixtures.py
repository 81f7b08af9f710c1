"""The game's own string packs, as the data build writes them."""

from pathlib import Path

from Tools.recipes import texts


def write(out: Path) -> None:
    for path, data in texts.make().items():
        (out / Path(path).name).write_bytes(data)
