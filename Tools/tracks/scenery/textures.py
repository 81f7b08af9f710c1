"""The painted textures. Those of the ground tile; the others are atlases."""

import enum
from collections.abc import Callable

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from Tools.tracks.scenery import noise
from Tools.tracks.track import Look, Track

TREE_KINDS = 4
FIRST_CONIFER = 2

_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-BoldOblique.ttf"
_GROUND = (512, 512)
_WIDTH, _HEIGHT = 1024, 128  # Of a band.
_BAND_COUNT = 16
_BAND_MARGIN = 0.04  # Keeps the neighbours out of the smaller mip levels.
_TREE_SIZE = (256, 512)
_WHITE, _BLACK, _RED, _BLUE, _YELLOW = (240, 240, 236), (22, 22, 26), (200, 32, 30), (20, 62, 150), (250, 200, 20)
_SPONSORS = (
    (("KORVANE", _WHITE, _RED), ("Tessaro Tyres", _BLACK, _YELLOW)),
    (("ALTUVIA", _WHITE, _BLUE), ("Brenmoor Oil", (10, 110, 60), _WHITE)),
)


class Band(enum.IntEnum):
    """The rows of the atlas of built things. Each repeats sideways."""

    PLAIN = 0
    CONCRETE = enum.auto()
    GUARD_RAIL = enum.auto()
    TYRES = enum.auto()
    WARM_ADVERTS = enum.auto()
    COOL_ADVERTS = enum.auto()
    BANNER = enum.auto()
    CROWD = enum.auto()
    GARAGES = enum.auto()
    GLAZING = enum.auto()
    FLATS = enum.auto()
    TRUSS = enum.auto()
    BOARDS = enum.auto()
    KERB = enum.auto()
    LAMPS = enum.auto()
    ROOF = enum.auto()

    @property
    def rows(self) -> tuple[float, float]:
        """Its texture coordinates at the bottom and at the top."""
        return (self + 1 - _BAND_MARGIN) / _BAND_COUNT, (self + _BAND_MARGIN) / _BAND_COUNT


BOARD_DISTANCES = (50, 100, 150, 200)
"""`Band.BOARDS` from left to right."""
CHEQUER_SPAN = _HEIGHT / _WIDTH
"""`Band.BANNER` has a square of chequer this wide at either end."""


def asphalt(rng: np.random.Generator, look: Look) -> np.ndarray:
    """Rows run across the road."""
    streaks = noise.fractal(rng, (2, _GROUND[1]), 0.6, 3)[:1]
    shade = 1 + 0.075 * noise.fractal(rng, _GROUND, 0.15) + 0.035 * noise.fractal(rng, _GROUND, 1.1, 2) + 0.022 * streaks
    if not look.wet:
        return shade[..., None] * (0.37, 0.37, 0.375)
    puddles = noise.smoothstep(0.1, 1.8, noise.fractal(rng, _GROUND, 1.5, 2) + 0.4 * streaks)
    return noise.blend(shade[..., None] * (0.29, 0.30, 0.32), np.multiply(look.haze, 0.7), 0.3 * puddles)


def grass(rng: np.random.Generator, look: Look) -> np.ndarray:
    dry = noise.smoothstep(-0.5, 2.5, noise.fractal(rng, _GROUND, 0.9, 3))
    shade = 1 + 0.13 * noise.fractal(rng, _GROUND, 0.35, 6)
    return noise.blend(look.grass, np.multiply(look.grass, (1.4, 1.15, 1.35)), dry) * shade[..., None]


def gravel(rng: np.random.Generator) -> np.ndarray:
    shade = 1 + 0.10 * noise.fractal(rng, _GROUND, 0.2) + 0.035 * noise.fractal(rng, _GROUND, 1.0, 3)
    return shade[..., None] * (0.70, 0.62, 0.48)


def fence() -> Image.Image:
    """One bay, with its post."""
    size = 256
    picture = Image.new("RGBA", (size, size), (150, 155, 160, 0))
    pen = ImageDraw.Draw(picture)
    for x in range(-size, 2 * size, 8):
        for lean in (size, -size):
            pen.line([x, 0, x + lean, size], (150, 155, 160, 110))
    for y in range(3, size, 62):
        pen.line([0, y, size, y], (120, 124, 130, 255), 2)
    pen.rectangle([0, 0, 6, size], (105, 110, 116, 255))
    return picture


def trees(rng: np.random.Generator, look: Look) -> Image.Image:
    """`TREE_KINDS` side by side."""
    width, height = _TREE_SIZE
    leaf = np.multiply(look.grass, 255)
    atlas = Image.new("RGBA", (TREE_KINDS * width, height), (*(leaf * 0.5).astype(int), 0))
    for kind, tint in enumerate([(0.95, 1.05, 0.95), (1.25, 1.15, 0.9), (0.6, 0.8, 1.1), (0.7, 0.85, 1.0)]):
        pen, middle = ImageDraw.Draw(atlas), (kind + 0.5) * width
        pen.polygon([(middle - 7, height), (middle + 7, height), (middle, 0.15 * height)], (66, 52, 40, 255))
        for x, y, light in (_crown if kind < FIRST_CONIFER else _boughs)(rng):
            colour = np.clip(leaf * tint * light * rng.uniform(0.82, 1.18), 0, 255).astype(int)
            x, y, radius = middle + np.clip(x, -0.47, 0.47) * width, max(y, 0.02) * height, rng.uniform(1.2, 2.8)
            pen.ellipse([x - radius, y - radius, x + radius, y + radius], (*colour, 255))
    return atlas


def _crown(rng: np.random.Generator) -> np.ndarray:
    """The x, y and brightness of each leaf, back to front: clumps on an egg, each lit from above."""
    clumps = rng.standard_normal((95, 3))
    clumps *= rng.uniform(0.6, 1, (len(clumps), 1)) / np.linalg.norm(clumps, axis=1, keepdims=True)
    leaves = []
    for x, y, z in clumps[np.argsort(clumps[:, 2])]:
        spread = np.clip(rng.standard_normal((130, 2)), -2, 2)
        light = 0.72 - 0.2 * y + 0.16 * z - 0.15 * spread[:, 1]
        leaves.append(np.column_stack([0.37 * x * (1 + 0.2 * y) + 0.045 * spread[:, 0], 0.46 + 0.38 * y + 0.026 * spread[:, 1], light]))
    return np.concatenate(leaves)


def _boughs(rng: np.random.Generator) -> np.ndarray:
    """The same for a conifer: drooping boughs that are lighter at their tips."""
    needles = []
    for y in np.linspace(0.86, 0.03, 210):
        along = rng.uniform(0, 1, 8 + int(50 * y))
        reach = 0.5 * y * np.sin(rng.uniform(-1.6, 1.6)) * rng.uniform(0.7, 1)
        scatter = 0.006 * rng.standard_normal((2, len(along)))
        needles.append(np.column_stack([reach * along + scatter[0], y + 0.07 * y * along + scatter[1], 0.4 + 0.55 * along]))
    return np.concatenate(needles)


def atlas(rng: np.random.Generator, track: Track) -> np.ndarray:
    night = track.look.night
    painters: dict[Band, tuple[tuple, Callable[[ImageDraw.ImageDraw], None] | None]] = {
        Band.PLAIN: (_WHITE, None),
        Band.CONCRETE: ((188, 186, 180), lambda pen: _uprights(pen, 4, 4, (110, 108, 104))),
        Band.GUARD_RAIL: ((40, 48, 34), _guard_rail),
        Band.TYRES: (_BLACK, _tyres),
        Band.WARM_ADVERTS: (_WHITE, lambda pen: _panels(pen, _SPONSORS[0])),
        Band.COOL_ADVERTS: (_WHITE, lambda pen: _panels(pen, _SPONSORS[1])),
        Band.BANNER: (_BLACK, lambda pen: _banner(pen, track.name.upper())),
        Band.CROWD: ((60, 64, 76), lambda pen: _crowd(pen, rng)),
        Band.GARAGES: ((214, 214, 210), _garages),
        Band.GLAZING: ((226, 228, 230), lambda pen: _windows(pen, rng, (24, 1), (0.05, 0.16), 0.9 * night)),
        Band.FLATS: ((44, 44, 54) if night else (190, 182, 170), lambda pen: _windows(pen, rng, (32, 4), (0.16, 0.26), 0.45 * night)),
        Band.TRUSS: ((44, 48, 54), _truss),
        Band.BOARDS: (_WHITE, lambda pen: _panels(pen, [(str(metres), _BLACK, _WHITE) for metres in BOARD_DISTANCES])),
        Band.KERB: (_WHITE, lambda pen: _uprights(pen, 2, _WIDTH // 4, _RED)),
        Band.LAMPS: ((50, 50, 50), lambda pen: _uprights(pen, 2, _WIDTH // 4, _WHITE)),
        Band.ROOF: ((216, 219, 224), lambda pen: _uprights(pen, 16, 8, (150, 154, 162))),
    }
    bands = []
    for band in Band:
        background, paint = painters[band]
        picture = Image.new("RGB", (_WIDTH, _HEIGHT), background)
        if paint:
            paint(ImageDraw.Draw(picture))
        grime = 0.97 + 0.025 * noise.fractal(rng, (_HEIGHT, _WIDTH), 0.8, 4)
        bands.append(np.asarray(picture, np.float32) / 255 * grime[..., None])
    return np.concatenate(bands)


def _uprights(pen: ImageDraw.ImageDraw, count: int, width: int, colour: tuple) -> None:
    for x in range(0, _WIDTH, _WIDTH // count):
        pen.rectangle([x, 0, x + width - 1, _HEIGHT], colour)


def _guard_rail(pen: ImageDraw.ImageDraw) -> None:
    _uprights(pen, 4, 14, (96, 98, 102))
    beam = 34
    for top in (0, 38, 76):
        for y in range(beam):
            grey = int(172 + 48 * np.sin(4 * np.pi * y / beam + 0.6))
            pen.line([0, top + y, _WIDTH, top + y], (grey, grey + 3, grey + 7))
    _uprights(pen, 4, 3, (104, 106, 110))


def _tyres(pen: ImageDraw.ImageDraw) -> None:
    for stack, x in enumerate(range(0, _WIDTH, 64)):
        for y in range(0, _HEIGHT, 26):
            pen.rounded_rectangle([x + 1, y + 1, x + 62, y + 23], 9, (_RED, _WHITE, (48, 48, 52), (48, 48, 52))[stack // 2 % 4])


def _text(pen: ImageDraw.ImageDraw, text: str, middle: float, room: float, colour: tuple) -> None:
    size = 96
    size = min(size, int(size * room / ImageFont.truetype(_FONT, size).getlength(text)))
    pen.text((middle, _HEIGHT / 2), text, colour, ImageFont.truetype(_FONT, size), "mm")


def _panels(pen: ImageDraw.ImageDraw, panels: list[tuple[str, tuple, tuple]]) -> None:
    width = _WIDTH // len(panels)
    for index, (text, ink, paper) in enumerate(panels):
        pen.rectangle([index * width, 0, (index + 1) * width, _HEIGHT], paper)
        _text(pen, text, (index + 0.5) * width, 0.84 * width, ink)


def _chequer(pen: ImageDraw.ImageDraw, left: int, right: int) -> None:
    side = _HEIGHT // 4
    for x in range(left, right, side):
        for y in range(0, _HEIGHT, side):
            pen.rectangle([x, y, x + side - 1, y + side - 1], _WHITE if (x + y) // side % 2 else _BLACK)


def _banner(pen: ImageDraw.ImageDraw, name: str) -> None:
    pen.rectangle([0, 0, _WIDTH, _HEIGHT], _BLUE)
    _chequer(pen, 0, _HEIGHT)
    _chequer(pen, _WIDTH - _HEIGHT, _WIDTH)
    _text(pen, name, _WIDTH / 2, _WIDTH - 3 * _HEIGHT, _WHITE)


def _crowd(pen: ImageDraw.ImageDraw, rng: np.random.Generator) -> None:
    shirts = [_WHITE, _WHITE, _RED, _BLUE, _YELLOW, _BLACK, (90, 140, 200), (60, 120, 70), (150, 150, 156), (220, 120, 40)]
    skins = [(232, 186, 156), (200, 148, 112), (126, 86, 62)]
    aisle, block = 22, _WIDTH // 2
    for y in range(0, _HEIGHT, 32):
        pen.rectangle([0, y + 22, _WIDTH, y + 31], (44, 72, 132))
        for seat in range(0, _WIDTH, 14):
            if seat % block > aisle and rng.random() < 0.85:
                x, top = seat + rng.integers(-2, 3), y + rng.integers(0, 5)
                pen.rounded_rectangle([x, top + 8, x + 11, top + 24], 3, shirts[rng.integers(len(shirts))])
                pen.ellipse([x + 3, top, x + 9, top + 8], skins[rng.integers(len(skins))])
    _uprights(pen, 2, aisle, (176, 174, 168))


def _garages(pen: ImageDraw.ImageDraw) -> None:
    for bay, colour in enumerate((_RED, _BLUE, _YELLOW, (10, 110, 60))):
        left, right = bay * 256 + 24, bay * 256 + 232
        pen.rectangle([left, 14, right, 28], colour)
        pen.rectangle([left, 32, right, _HEIGHT], (30, 32, 38))
        for y in range(32, 60 if bay % 2 else _HEIGHT, 8):
            pen.rectangle([left, y, right, y + 6], (150, 156, 164))


def _windows(pen: ImageDraw.ImageDraw, rng: np.random.Generator, grid: tuple[int, int], frame: tuple[float, float], lit: float) -> None:
    width, height = _WIDTH / grid[0], _HEIGHT / grid[1]
    for column, row in np.ndindex(grid):
        glass = np.multiply((255, 226, 160) if rng.random() < lit else (40, 60, 84), rng.uniform(0.7, 1))
        corners = [column + frame[0], row + frame[1], column + 1 - frame[0], row + 1 - frame[1]]
        pen.rectangle(np.multiply(corners, [width, height] * 2).tolist(), tuple(glass.astype(int)))


def _truss(pen: ImageDraw.ImageDraw) -> None:
    steel = (196, 200, 206)
    pen.line([(x, _HEIGHT * (x // _HEIGHT % 2)) for x in range(0, _WIDTH + 1, _HEIGHT)], steel, 14)
    for y in (8, _HEIGHT - 8):
        pen.line([0, y, _WIDTH, y], steel, 24)
