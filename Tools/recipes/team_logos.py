"""The teams' logos: one emblem for each logo that Content/GameData/teams.toml counts, white on a clear ground, so
that the team's two colours show round it. The game data names each picture as the logo's icon."""

import tomllib

import numpy as np
from PIL import Image, ImageDraw

from Tools.formats import texture
from Tools.job import CONTENT, ContentError, Files, Job

TEAMS = CONTENT / "GameData" / "teams.toml"
TEXTURES = "tex_pvx/swf_tex.cvk"
SIZE = 128
# Drawn this many times larger, then reduced, for smooth edges.
SCALE = 4
INK = (0xF4, 0xF6, 0xFA, 255)
SHADOW = (0x07, 0x0B, 0x12, 150)


def icon_name(number: int) -> str:
    """The file that the movies ask for: the menus' host puts the size of the screen before its ending."""
    return f"team_logo_{number}.tga"


def _sized(number: int) -> list[str]:
    stem, ending = icon_name(number).rsplit(".", 1)
    return [f"{stem}.{ending}", f"{stem}_low.{ending}", f"{stem}_high.{ending}"]


# The emblems, on a square of side 1 with its centre at (0.5, 0.5): each a list of polygons.

def _bolt() -> list:
    return [[(0.58, 0.10), (0.28, 0.55), (0.48, 0.55), (0.40, 0.90), (0.72, 0.42), (0.52, 0.42), (0.62, 0.10)]]


def _star() -> list:
    points = []
    for k in range(10):
        radius = 0.40 if k % 2 == 0 else 0.17
        angle = -np.pi / 2 + k * np.pi / 5
        points.append((0.5 + radius * np.cos(angle), 0.53 + radius * np.sin(angle)))
    return [points]


def _chevrons() -> list:
    def chevron(top: float) -> list:
        return [(0.18, top), (0.5, top + 0.20), (0.82, top), (0.82, top + 0.13), (0.5, top + 0.33), (0.18, top + 0.13)]

    return [chevron(0.14), chevron(0.42)]


def _wing() -> list:
    feathers = []
    for k in range(4):
        y = 0.30 + k * 0.12
        feathers.append([(0.16 + k * 0.04, y), (0.86 - k * 0.10, y - 0.10), (0.82 - k * 0.10, y + 0.02),
                         (0.20 + k * 0.04, y + 0.08)])
    return feathers


def _flame() -> list:
    outline = [(0.50, 0.08), (0.64, 0.30), (0.78, 0.24), (0.80, 0.56), (0.70, 0.80), (0.50, 0.90), (0.30, 0.80),
               (0.20, 0.58), (0.26, 0.34), (0.38, 0.44)]
    return [outline]


def _crown() -> list:
    return [[(0.14, 0.30), (0.32, 0.52), (0.50, 0.20), (0.68, 0.52), (0.86, 0.30), (0.78, 0.72), (0.22, 0.72)],
            [(0.22, 0.76), (0.78, 0.76), (0.78, 0.84), (0.22, 0.84)]]


def _flag() -> list:
    squares = [[(0.16, 0.12), (0.22, 0.12), (0.22, 0.90), (0.16, 0.90)]]
    side = 0.14
    for row in range(4):
        for column in range(4):
            if (row + column) % 2 == 0:
                x, y = 0.26 + column * side, 0.16 + row * side
                squares.append([(x, y), (x + side, y), (x + side, y + side), (x, y + side)])
    return squares


def _wheel() -> list:
    teeth = []
    for k in range(8):
        angle = k * np.pi / 4
        c, s = np.cos(angle), np.sin(angle)
        # A tooth: a short bar from the rim outwards.
        corners = [(-0.07, 0.26), (0.07, 0.26), (0.07, 0.42), (-0.07, 0.42)]
        teeth.append([(0.5 + x * c - y * s, 0.5 + x * s + y * c) for x, y in corners])
    # The rim, its opening and the hub: discs as (radius, cut), a cut one clearing what is under it.
    return teeth + [(0.30, False), (0.17, True), (0.08, False)]


EMBLEMS = [_bolt, _star, _chevrons, _wing, _flame, _crown, _flag, _wheel]


def picture(number: int) -> np.ndarray:
    """The emblem of logo `number` (from 1) as RGBA, its shadow a little below it. A shape is a polygon, or a disc
    about the centre given as (radius, cut)."""
    big = SIZE * SCALE
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    pen = ImageDraw.Draw(image)
    shapes = EMBLEMS[(number - 1) % len(EMBLEMS)]()
    for (dx, dy), colour in (((0.01, 0.025), SHADOW), ((0.0, 0.0), INK)):
        for shape in shapes:
            if isinstance(shape, tuple):
                radius, cut = shape
                box = [((0.5 - radius + dx) * big, (0.5 - radius + dy) * big),
                       ((0.5 + radius + dx) * big, (0.5 + radius + dy) * big)]
                pen.ellipse(box, fill=(0, 0, 0, 0) if cut else colour)
            else:
                pen.polygon([((x + dx) * big, (y + dy) * big) for x, y in shape], fill=colour)
    return np.asarray(image.resize((SIZE, SIZE), Image.LANCZOS))


def _count() -> int:
    with TEAMS.open("rb") as file:
        count = tomllib.load(file).get("logos")
    if not isinstance(count, int) or not 1 <= count <= len(EMBLEMS):
        raise ContentError(TEAMS, "logos", f"{count!r} is not a count of logos from 1 to {len(EMBLEMS)}")
    return count


def make() -> Files:
    files = {}
    for number in range(1, _count() + 1):
        encoded = texture.encode(picture(number), mipmaps=False)
        for name in _sized(number):
            files[f"{TEXTURES}/{name}"] = encoded
    return files


def jobs() -> list[Job]:
    return [Job("team-logos", make, (), [TEAMS])]
