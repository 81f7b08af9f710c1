"""Takes a screenshot from the pause menu in a fresh home and checks that the photo album holds it: one PNG file of
the race as it was, wider than high, without the white flash that follows the capture.

usage: photo_album.py DRIVE-PROGRAM SCRIPT
"""

import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image, ImageStat

# The flash turns the screen white; a race picture is far darker on average.
FLASHED_BRIGHTNESS = 230
# A picture of a race has detail: its brightest and darkest pixels lie far apart.
LEAST_CONTRAST = 100


def main() -> int:
    program, script = sys.argv[1:3]
    home = Path(tempfile.mkdtemp())
    try:
        run = subprocess.run([program, script], env=dict(os.environ, SPEEDHALL_HOME=str(home)), capture_output=True,
                             text=True, check=False)
        if run.returncode != 0:
            print(run.stdout, run.stderr, sep="\n")
            return 1
        photos = sorted((home / "Documents" / "Photos").glob("*.png"))
        if [photo.name for photo in photos] != ["speedhall_1.png"]:
            print(f"expected one photo, speedhall_1.png, found {[photo.name for photo in photos]}")
            return 1
        with Image.open(photos[0]) as picture:
            grey = picture.convert("L")
            low, high = grey.getextrema()
            brightness = ImageStat.Stat(grey).mean[0]
            print(f"photo: {picture.width} x {picture.height}, brightness {brightness:.0f}, contrast {high - low}")
            ok = picture.width > picture.height > 0 and high - low >= LEAST_CONTRAST
            return 0 if ok and brightness < FLASHED_BRIGHTNESS else 1
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
