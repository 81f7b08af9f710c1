"""A film of three seconds, long enough for the skip buttons to fade while it plays."""

from pathlib import Path

import numpy as np

from Tools.formats.y4m import pack_y4m

WIDTH, HEIGHT = 64, 48
FRAMES = 75  # at 25 a second


def write(out: Path) -> None:
    pictures = []
    for k in range(FRAMES):
        picture = np.zeros((HEIGHT, WIDTH, 3), np.uint8)
        picture[:, :] = (40 + 2 * k, 90, 160)
        picture[: HEIGHT // 2, : WIDTH // 2] = (230, 200, 30)  # the top left marks the right way up
        pictures.append(picture)
    (out / "film.y4m").write_bytes(pack_y4m(pictures))
