"""What a recipe is written with: jobs, the project's folders, and errors in content files."""

from collections.abc import Callable, Mapping, Sequence
from dataclasses import dataclass
from pathlib import Path

PROJECT = Path(__file__).resolve().parent.parent
CONTENT = PROJECT / "Content"

Files = Mapping[str, bytes]
"""Contents by path below the data root. "data/Cars.cvk/a.bdae" is the entry "a.bdae" of the pak "data/Cars.cvk"."""


@dataclass(frozen=True)
class Job:
    """A step of the data build: `make(*args)` returns the files, the same bytes each time.

    It runs again when its arguments, its inputs, or the Tools modules that `make`'s module imports have changed.
    """

    name: str
    make: Callable[..., Files]
    args: tuple = ()
    inputs: Sequence[Path] = ()  # files, or folders for all below them


class ContentError(Exception):
    """A mistake in a content file. It fails the build with one line that names the file and the field."""

    def __init__(self, file: Path | str, field: str, reason: str):
        super().__init__(file, field, reason)

    def __str__(self) -> str:
        return ": ".join(str(part) for part in self.args if part)
