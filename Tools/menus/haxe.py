"""Compiles Haxe sources into movies for the SWF player.

usage: python3 -m Tools.menus.haxe ROOT_CLASS OUT.swf SOURCE_FOLDER...
"""

import subprocess
import sys
import tempfile
from collections.abc import Sequence
from dataclasses import dataclass
from pathlib import Path

from Tools.job import CONTENT, ContentError
from Tools.menus.link import LinkError, link

BOOT = CONTENT / "Menus" / "boot"
"""Our part of Haxe's standard library. A recipe lists it among its inputs."""


@dataclass(frozen=True)
class Stage:
    width: int = 1024
    height: int = 768
    frame_rate: int = 30
    background: int = 0x000000


def compile_movie(root_class: str, sources: Sequence[Path], stage: Stage = Stage(), options: Sequence[str] = ()) -> bytes:
    """A movie whose root clip is an instance of `root_class`, which extends MovieClip and keeps all its methods.

    `sources` are class paths, and `options` further arguments for the compiler. Raises ContentError.
    """
    return _build(root_class, sources, stage, [root_class, "--macro", f"keep('{root_class}')", *options], root_class)


def compile_program(main_class: str, sources: Sequence[Path]) -> bytes:
    """A movie whose entry script calls the static `main` of `main_class`. Raises ContentError."""
    return _build(main_class, sources, Stage(), ["--main", main_class], None)


def _build(name: str, sources: Sequence[Path], stage: Stage, options: list[str], root_class: str | None) -> bytes:
    folders = [BOOT, *(folder.absolute() for folder in sources)]
    _note_inputs(folders)
    with tempfile.TemporaryDirectory() as work:
        output = Path(work) / "movie.swf"
        command = ["haxe", *(argument for folder in folders for argument in ("-cp", str(folder)))]
        command += ["--swf", str(output), "-dce", "full", "--macro", "boot.Checks.install()"]
        command += ["--swf-header", f"{stage.width}:{stage.height}:{stage.frame_rate}:{stage.background:06X}"]
        result = subprocess.run(command + options, capture_output=True, text=True, cwd=work)
        if result.returncode != 0:
            raise ContentError(name, "", result.stderr.strip())
        try:
            return link(output.read_bytes(), root_class)
        except LinkError as error:
            raise ContentError(name, "the player cannot run", f"\n{error}") from None


def _note_inputs(folders: list[Path]) -> None:
    """The build learns a test fixture's inputs from the files that Python opens, and cannot see the compiler's."""
    for folder in folders:
        for source in folder.rglob("*.hx"):
            source.open("rb").close()


if __name__ == "__main__":
    try:
        Path(sys.argv[2]).write_bytes(compile_movie(sys.argv[1], [Path(folder) for folder in sys.argv[3:]]))
    except ContentError as failure:
        sys.exit(str(failure))
