"""Runs a test folder's fixtures.py, whose `write(out)` fills a folder with the files that its tests read.

usage: python3 -m Tools.fixtures SCRIPT OUT
"""

import runpy
import shutil
import sys
from pathlib import Path

from Tools.job import PROJECT


def main(script: Path, out: Path) -> None:
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)

    read: set[Path] = set()

    def note_opened_file(event: str, arguments: tuple) -> None:
        if event == "open" and isinstance(arguments[0], (str, Path)):
            read.add(Path(arguments[0]).absolute())

    sys.addaudithook(note_opened_file)
    sys.path.insert(0, str(script.parent))
    runpy.run_path(str(script))["write"](out)

    # The build runs the script again when one of the project's files that it used, or one beside it, has changed.
    modules = {Path(module.__file__) for module in sys.modules.values() if getattr(module, "__file__", None)}
    beside = {path for path in script.parent.rglob("*") if path.suffix not in (".cpp", ".h", ".pyc")}
    folders = [PROJECT / "Tools", PROJECT / "Content", PROJECT / "Tests", script.parent]
    used = [path for path in read | modules | beside if path.is_file() and any(map(path.is_relative_to, folders))]
    stamp = out.with_suffix(".stamp")
    out.with_suffix(".d").write_text(f"{stamp}: " + " ".join(str(path).replace(" ", "\\ ") for path in sorted(used)) + "\n")
    stamp.touch()


if __name__ == "__main__":
    main(Path(sys.argv[1]), Path(sys.argv[2]))
