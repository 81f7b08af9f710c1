"""The engine's own data as loose files, which every test device mounts."""

from pathlib import Path

from Tools.recipes.engine_effects import engine_files


def write(out: Path) -> None:
    for name, contents in engine_files().items():
        (out / name).parent.mkdir(parents=True, exist_ok=True)
        (out / name).write_bytes(contents)
