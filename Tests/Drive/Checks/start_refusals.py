"""Starts the game program where it cannot play, as a new player or a busy machine would: with no data folder, an
empty one, one that lacks an archive, and a home that another game is using. Each start must say in one line what is
missing, end with a non-zero status before it opens a window, and leave the player's save byte for byte.

usage: start_refusals.py GAME-PROGRAM DATA-ROOT
"""

import fcntl
import os
import subprocess
import sys
import tempfile
from pathlib import Path

LIMIT_S = 60
SAVE = b"the player's progress, whatever the game makes of it"


def data_without(data_root: Path, folder: Path, missing: str) -> Path:
    """A data folder of links to the real one's files, but for one."""
    for entry in data_root.rglob("*"):
        relative = entry.relative_to(data_root)
        if entry.is_dir() or relative.as_posix() == missing:
            continue
        (folder / relative).parent.mkdir(parents=True, exist_ok=True)
        (folder / relative).symlink_to(entry)
    return folder


def start(program: str, data: Path, home: Path) -> tuple[int, list[str]]:
    env = dict(os.environ, SPEEDHALL_DATA=str(data), SPEEDHALL_HOME=str(home), SDL_VIDEODRIVER="offscreen",
               SDL_AUDIODRIVER="dummy")
    result = subprocess.run([program], env=env, capture_output=True, text=True, timeout=LIMIT_S)
    return result.returncode, result.stderr.splitlines()


def check(name: str, program: str, data: Path, home: Path, expected: list[str]) -> list[str]:
    save = home / "Documents" / "profile1.sav"
    save.parent.mkdir(parents=True, exist_ok=True)
    save.write_bytes(SAVE)
    status, lines = start(program, data, home)
    failures = []
    if status == 0:
        failures.append(f"{name}: the game ran on (status 0)")
    if len(lines) != 1 or not all(text in lines[0] for text in expected):
        failures.append(f"{name}: expected one line with {expected}, got {lines}")
    if save.read_bytes() != SAVE or sorted(p.name for p in save.parent.iterdir() if p.name != "game.lock") != [
        save.name
    ]:
        failures.append(f"{name}: the save's folder changed: {sorted(p.name for p in save.parent.iterdir())}")
    return failures


def main() -> int:
    program, data_root = sys.argv[1], Path(sys.argv[2])
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        (scratch / "empty").mkdir()
        without_cars = data_without(data_root, scratch / "partial", "data/cars.cvk")
        cases = [
            ("no data folder", scratch / "none", [str(scratch / "none"), "no game data", "./run"]),
            ("empty data folder", scratch / "empty", [str(scratch / "empty"), "no game data", "./run"]),
            ("an archive missing", without_cars, [str(without_cars), "data/cars.cvk", "./run"]),
        ]
        for name, data, expected in cases:
            failures += check(name, program, data, scratch / ("home-" + name.replace(" ", "-")), expected)

        # Another game holds the home as the game itself would, with a record lock on its lock file.
        home = scratch / "home-in-use"
        (home / "Documents").mkdir(parents=True)
        with open(home / "Documents" / "game.lock", "a") as lock:
            fcntl.lockf(lock, fcntl.LOCK_EX)
            failures += check("home in use", program, data_root, home, ["in use by another game", str(os.getpid())])
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
