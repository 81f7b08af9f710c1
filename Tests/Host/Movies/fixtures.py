"""Films for the film decoder and player, and files that are no films."""

from pathlib import Path

import numpy as np
from PIL import Image

from Tools.formats.avi import SOUND_RATE, pack_avi
from Tools.formats.y4m import pack_y4m

WIDTH, HEIGHT = 64, 48
FRAMES = 6
# Top left, top right, bottom left, bottom right; picture k turns them k places.
COLOURS = [(220, 30, 30), (30, 200, 40), (40, 60, 210), (240, 240, 240)]


def quadrants(turn: int) -> np.ndarray:
    picture = np.zeros((HEIGHT, WIDTH, 3), np.uint8)
    half_h, half_w = HEIGHT // 2, WIDTH // 2
    for index, (rows, columns) in enumerate(
        ((slice(0, half_h), slice(0, half_w)), (slice(0, half_h), slice(half_w, None)),
         (slice(half_h, None), slice(0, half_w)), (slice(half_h, None), slice(half_w, None)))):
        picture[rows, columns] = COLOURS[(index + turn) % len(COLOURS)]
    return picture


def write(out: Path) -> None:
    film = pack_y4m([quadrants(k) for k in range(FRAMES)])
    (out / "quadrants.y4m").write_bytes(film)

    # The fourth picture's marker is broken, so the reader stops there; the other film ends inside the third.
    start = film.index(b"FRAME")
    frame = (len(film) - start) // FRAMES
    damaged = bytearray(film)
    damaged[start + 3 * frame:start + 3 * frame + 5] = b"FRAXE"
    (out / "damaged.y4m").write_bytes(bytes(damaged))
    (out / "cut-short.y4m").write_bytes(film[:start + 2 * frame + frame // 2])

    # The same pictures over a tone of 440 Hz at half the full scale, left and right.
    time = np.arange(SOUND_RATE * FRAMES // 25) / SOUND_RATE
    tone = np.rint(0.5 * 32767 * np.sin(2 * np.pi * 440 * time)).astype(np.int16)
    (out / "tone.avi").write_bytes(pack_avi([quadrants(k) for k in range(FRAMES)], np.stack([tone, tone], axis=1)))

    (out / "empty.mp4").write_bytes(b"")
    (out / "notes.txt").write_text("These are the notes of a film, not a film.\n" * 20)
    Image.fromarray(quadrants(0)).save(out / "still.png")
