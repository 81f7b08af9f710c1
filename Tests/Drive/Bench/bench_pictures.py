"""Plays the bench's race under the drive program and compares its three pictures (the grid, the race and the far
camera) with the references beside this file, so that a change cannot quietly drop scenery, cars or effects. The
pictures are compared at a quarter of their size in each direction: a difference that shows as a share of the small
picture's pixels that moved by more than a few levels, or as a mean difference, fails.

usage: bench_pictures.py DRIVE-PROGRAM [--update]
  --update  writes the references from this run instead (pictures/NAME.png), for a change that is meant to show
"""

import subprocess
import sys
import tempfile
from pathlib import Path

import numpy
from PIL import Image

HERE = Path(__file__).resolve().parent
SCRIPT = HERE / "pictures.drive"
REFERENCES = HERE / "pictures"
NAMES = ("grid", "race", "far")
SIZE = (1136, 640)
SCALE = 4
# A pixel of the small picture that moved by more than this many levels in a channel counts as changed.
CHANGED_LEVELS = 16
# At most this share of the small picture may change: the farthest car of the race picture covers 0.1 % of it.
CHANGED_SHARE = 0.0004
# The mean of all channels' differences, in levels.
MEAN_LEVELS = 1.5


def small(path: Path) -> Image.Image:
    with Image.open(path) as picture:
        return picture.convert("RGB").reduce(SCALE)


def compare(name: str, picture: Image.Image, reference: Image.Image) -> bool:
    if picture.size != reference.size:
        print(f"{name}: {picture.size} against the reference's {reference.size}")
        return False
    difference = numpy.abs(numpy.asarray(picture, dtype=numpy.int16) - numpy.asarray(reference, dtype=numpy.int16))
    pixels = difference.shape[0] * difference.shape[1]
    changed = int(numpy.count_nonzero(difference.max(axis=2) > CHANGED_LEVELS))
    share = changed / pixels
    mean = float(difference.mean())
    ok = share <= CHANGED_SHARE and mean <= MEAN_LEVELS
    print(f"{name}: {changed} of {pixels} pixels changed by over {CHANGED_LEVELS} levels ({share:.3%}, at most "
          f"{CHANGED_SHARE:.2%}), mean difference {mean:.2f} levels (at most {MEAN_LEVELS}): {'ok' if ok else 'FAILED'}")
    return ok


def main() -> int:
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] != "--update"):
        print(__doc__)
        return 2
    program = str(Path(sys.argv[1]).resolve())
    update = len(sys.argv) == 3
    with tempfile.TemporaryDirectory() as folder:
        # The script names its pictures; they go to this run's folder.
        script = Path(folder) / SCRIPT.name
        script.write_text(SCRIPT.read_text().replace("screenshot ", f"screenshot {folder}/"))
        run = subprocess.run([program, "--size", f"{SIZE[0]}x{SIZE[1]}", str(script)], capture_output=True, text=True,
                             check=False)
        if run.returncode != 0:
            print(run.stdout, run.stderr, sep="\n")
            return 1
        ok = True
        for name in NAMES:
            picture = small(Path(folder) / f"{name}.png")
            reference = REFERENCES / f"{name}.png"
            if update:
                REFERENCES.mkdir(exist_ok=True)
                picture.save(reference, optimize=True)
                print(f"{name}: written to {reference}")
            elif not reference.exists():
                print(f"{name}: no reference {reference}; write them with --update")
                ok = False
            else:
                with Image.open(reference) as stored:
                    ok = compare(name, picture, stored.convert("RGB")) and ok
        return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
