"""The profile tests' small economy, and the game's own event definitions."""

from pathlib import Path

from Tests.Game.Profile import fixtures as profile
from Tools.recipes import event_parameters


def write(out: Path) -> None:
    profile.write(out)
    for name, data in event_parameters.make(event_parameters.SOURCE).items():
        (out / name).write_bytes(data)
