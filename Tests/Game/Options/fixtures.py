"""The device profiles as they are shipped."""

from pathlib import Path

from Tools.recipes import game_options


def write(out: Path) -> None:
    (shipped,) = game_options.make(game_options.SOURCE).values()
    (out / "GameOptions.json").write_bytes(shipped)
