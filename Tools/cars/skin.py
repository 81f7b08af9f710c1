"""Draws a car's detail texture: glass, lamps, grilles and seams over the paint.

Its rows hold the hull, the cabin and a strip of plain finishes. Alpha tells Car.frag what a texel is made of: 0 is
matt, a half glossy and 1 painted, and GLASS_ALPHA, which no other finish uses, the glass that the windows' blended
technique lets the cabin show through.
"""

from collections.abc import Sequence

import numpy as np
from PIL import Image, ImageDraw

from Tools.cars.car import PLATE_GLYPHS, rgb
from Tools.cars.surfaces import Cabin, Hull

Finish = tuple[int, int, int, int]
Points = Sequence[tuple[float, float]]

_MATT, _GLOSSY = 0, 128
PAINT = (0, 0, 0, 255)
BLACK = (5, 5, 6, _MATT)
TRIM = (26, 27, 30, 30)
GLOSS_BLACK = (8, 8, 10, 110)
RUBBER = (34, 34, 36, 8)
STEEL = (84, 86, 90, 40)
CHROME = (205, 208, 214, _GLOSSY)
GLASS_ALPHA = 120  # glossy, as the finishes within 10 of it are; Car.frag knows it
_GLASS = (12, 19, 26, GLASS_ALPHA)
_SEAM = (0, 0, 0, 150)
_MESH = (58, 60, 65, _MATT)
_REFLECTOR = (52, 58, 68, _GLOSSY)
_LAMP = (240, 248, 255, _GLOSSY)
_RED_LENS = (110, 4, 8, _GLOSSY)
_RED_LAMP = (255, 30, 24, 90)
_AMBER = (240, 150, 30, _GLOSSY)
_PLATE = (222, 222, 214, 20)
UPHOLSTERY = (150, 128, 104, 12)
CABIN = (74, 74, 80, 16)

# Both halves of a car share the texture, so a number plate is drawn as its left half and mirrored: its letters must
# read the same in a mirror. Each is a polyline, or a few, in a box from -1 to 1 either way, 1 at the top.
_GLYPHS = {
    "A": [[(-1, -1), (0, 1), (1, -1), (0.7, -0.4), (-0.7, -0.4)]],
    "H": [[(-1, 1), (-1, -1), (-1, 0), (1, 0), (1, 1), (1, -1)]],
    "M": [[(-1, -1), (-1, 1), (0, 0), (1, 1), (1, -1)]],
    "T": [[(-1, 1), (1, 1), (0, 1), (0, -1)]],
    "U": [[(-1, 1), (-1, -0.6), (-0.6, -1), (0.6, -1), (1, -0.6), (1, 1)]],
    "V": [[(-1, 1), (0, -1), (1, 1)]],
    "W": [[(-1, 1), (-0.5, -1), (0, 0.3), (0.5, -1), (1, 1)]],
    "X": [[(-1, 1), (1, -1)], [(-1, -1), (1, 1)]],
    "Y": [[(-1, 1), (0, 0), (1, 1), (0, 0), (0, -1)]],
    "0": [[(-1, -1), (-1, 1), (1, 1), (1, -1), (-1, -1)]],
    "8": [[(-1, 0), (-1, 1), (1, 1), (1, -1), (-1, -1), (-1, 0), (1, 0)]],
}
assert set(_GLYPHS) == set(PLATE_GLYPHS)
_PLATE_PLACES = (0.17, 0.115, 0.03)  # of the half's glyphs, read from the plate's edge to its middle

_WIDTH, _HEIGHT = 1024, 512
_HULL_ROWS, _CABIN_ROWS, _FINISH_ROWS = (4, 324), (340, 484), (496, 512)
_OVERSAMPLING = 2
_FINISH_WIDTH = 32


def _rounded(points: Points, share: float) -> np.ndarray:
    """A closed shape with that share of each side given to its corners. Corners on the centre line stay."""
    shape = np.asarray(points, float)
    for cut in (share, 0.25, 0.25):
        cuts = np.where(shape[:, :1] == 0, 0, cut)
        shape = np.stack([shape + (np.roll(shape, step, 0) - shape) * cuts for step in (1, -1)], 1).reshape(-1, 2)
    return shape


class _Pen:
    """Draws on the hull in its own coordinates, with u counted from the nose or from the tail."""

    def __init__(self, image: Image.Image, hull: Hull, from_tail: bool = False):
        self._image, self._draw = image, ImageDraw.Draw(image)
        self._scale = np.array([_WIDTH / hull.girth * (-1 if from_tail else 1), np.ptp(_HULL_ROWS) / Hull.END]) * _OVERSAMPLING
        self._origin = np.array([_WIDTH * from_tail, _HULL_ROWS[0]]) * _OVERSAMPLING

    def _pixels(self, points: Points) -> list[tuple[float, float]]:
        return [tuple(pixel) for pixel in np.asarray(points) * self._scale + self._origin]

    def shape(self, points: Points, finish: Finish, rounding: float = 0.15) -> None:
        self._draw.polygon(self._pixels(_rounded(points, rounding)), finish)

    def line(self, points: Points, finish: Finish, width: float) -> None:
        self._draw.line(self._pixels(points), finish, max(round(width * self._scale[1]), 1), "curve")

    def disc(self, u: float, v: float, radius: float, finish: Finish) -> None:
        angles = np.linspace(0, 2 * np.pi, 32)
        self._draw.polygon(self._pixels(np.stack([u + radius * np.cos(angles), v + radius * np.sin(angles)], 1)), finish)

    def opening(self, points: Points, frame: Finish = GLOSS_BLACK, slats: bool = False) -> None:
        """A framed air intake, filled with mesh or slats."""
        outline = _rounded(points, 0.15)
        mask = Image.new("1", self._image.size)
        ImageDraw.Draw(mask).polygon(self._pixels(outline), 1)
        left, top, right, bottom = box = mask.getbbox()
        rows, columns = np.ogrid[top:bottom, left:right]
        bars = (rows % 16 < 4) & (columns >= 0) if slats else ((rows + columns) % 14 < 3) | ((rows - columns) % 14 < 3)
        self._image.paste(Image.fromarray(np.where(bars[..., None], _MESH, BLACK).astype(np.uint8)), box, mask.crop(box))
        edge = outline[outline[:, 0] > 0]
        closed = len(edge) == len(outline)
        self.line([*edge, edge[0]] if closed else [points[0], *edge, points[-1]], frame, 0.012)


def _draw_headlights(pen: _Pen, style: str) -> None:
    if style == "swept":
        pen.shape([(0.46, 0.48), (0.86, 0.47), (1.04, 0.56), (1.1, 0.66), (0.62, 0.62)], GLOSS_BLACK)
        pen.line([(0.54, 0.5), (0.85, 0.495), (1.0, 0.565), (1.04, 0.63)], _LAMP, 0.016)
        lamps = [(0.68, 0.56, 0.04), (0.81, 0.57, 0.046)]
    elif style == "blade":
        pen.shape([(0.5, 0.52), (0.9, 0.5), (1.12, 0.68), (0.84, 0.7)], GLOSS_BLACK, 0.06)
        pen.line([(0.6, 0.54), (0.89, 0.53), (1.04, 0.655)], _LAMP, 0.02)
        lamps = [(0.78, 0.6, 0.032), (0.88, 0.625, 0.032)]
    elif style == "round":
        pen.disc(0.76, 0.6, 0.125, CHROME)
        pen.disc(0.76, 0.6, 0.113, GLOSS_BLACK)
        pen.disc(0.76, 0.6, 0.098, _LAMP)
        pen.line([(0.62, 0.39), (0.92, 0.39)], _AMBER, 0.022)
        lamps = [(0.76, 0.6, 0.084)]
    else:
        pen.shape([(0.47, 0.4), (0.95, 0.41), (0.98, 0.57), (0.47, 0.56)], GLOSS_BLACK, 0.08)
        pen.line([(0.91, 0.44), (0.925, 0.54)], _AMBER, 0.03)
        lamps = [(0.61, 0.48, 0.05), (0.78, 0.485, 0.05)]
        for u, v, radius in lamps:
            pen.disc(u, v, radius + 0.013, _LAMP)
    for u, v, radius in lamps:
        pen.disc(u, v, radius, _REFLECTOR)
        pen.disc(u, v, 0.62 * radius, _LAMP)


def _draw_grille(pen: _Pen, style: str) -> None:
    if style == "mouth":
        pen.opening([(0, 0.1), (0.4, 0.1), (0.54, 0.25), (0.38, 0.43), (0, 0.44)], CHROME, slats=True)
        pen.opening([(0.6, 0.09), (0.95, 0.09), (0.97, 0.3), (0.68, 0.24)])
    elif style == "intakes":
        pen.opening([(0, 0.06), (0.4, 0.06), (0.28, 0.29), (0, 0.29)])
        pen.opening([(0.47, 0.07), (0.96, 0.07), (0.98, 0.36), (0.37, 0.32)], slats=True)
    elif style == "wide":
        pen.opening([(0, 0.39), (0.52, 0.39), (0.52, 0.56), (0, 0.56)])
        pen.opening([(0, 0.07), (0.58, 0.07), (0.48, 0.27), (0, 0.27)])
        pen.opening([(0.66, 0.1), (0.92, 0.1), (0.92, 0.24), (0.62, 0.24)], slats=True)
    else:
        pen.opening([(0, 0.1), (0.3, 0.1), (0.44, 0.4), (0.38, 0.54), (0, 0.54)], CHROME)
        pen.opening([(0.45, 0.08), (0.93, 0.08), (0.95, 0.31), (0.57, 0.27)], slats=True)
    pen.disc(0, 0.62, 0.03, CHROME)


def _draw_tail(pen: _Pen, style: str, plate: str) -> None:
    pen.shape([(0, -0.05), (0.95, -0.05), (0.8, 0.16), (0.6, 0.21), (0, 0.21)], TRIM)
    for u in (0.07, 0.21, 0.35):
        pen.line([(u, 0), (u, 0.15)], BLACK, 0.025)
    pen.line([(0.68, 0.25), (0.86, 0.255)], _RED_LENS, 0.02)
    pen.shape([(0, 0.245), (0.33, 0.245), (0.37, 0.385), (0, 0.385)], _SEAM)
    pen.shape([(0, 0.265), (0.23, 0.265), (0.23, 0.365), (0, 0.365)], _PLATE, 0.04)
    for u, glyph in zip(_PLATE_PLACES, plate):
        for strokes in _GLYPHS[glyph]:
            pen.line(np.multiply(strokes, (0.018, 0.028)) + (u, 0.315), TRIM, 0.01)

    if style == "bar":
        pen.shape([(0, 0.45), (0.8, 0.43), (1.04, 0.52), (1.02, 0.58), (0, 0.57)], GLOSS_BLACK, 0.08)
        pen.line([(0, 0.535), (0.97, 0.54)], _RED_LAMP, 0.028)
        pen.line([(0.5, 0.48), (0.8, 0.475), (0.96, 0.535)], _RED_LAMP, 0.022)
    elif style == "round":
        pen.shape([(0, 0.43), (0.84, 0.41), (0.86, 0.6), (0, 0.59)], GLOSS_BLACK, 0.1)
        for u in (0.5, 0.7):
            for radius, finish in ((0.072, _RED_LAMP), (0.047, _RED_LENS), (0.02, _RED_LAMP)):
                pen.disc(u, 0.505, radius, finish)
    else:
        pen.shape([(0.33, 0.55), (0.44, 0.44), (0.88, 0.43), (1.1, 0.55), (0.9, 0.585)], GLOSS_BLACK)
        pen.shape([(0.37, 0.545), (0.46, 0.455), (0.87, 0.445), (1.05, 0.545), (0.9, 0.57)], _RED_LENS)
        pen.line([(0.44, 0.535), (0.98, 0.545), (0.85, 0.475), (0.56, 0.48)], _RED_LAMP, 0.02)
    pen.disc(0, 0.615, 0.022, CHROME)


def _draw_flank(pen: _Pen, hull: Hull) -> None:
    front, rear = hull.u_at([hull.front_axle - hull.arch_radius, hull.rear_axle + hull.arch_radius])
    pen.line([(0, 0.005), (hull.girth, 0.005)], TRIM, 0.075)
    hinge = front + 0.14
    edges = [(front + rear) / 2 + 0.2, rear + 0.2] if hull.body.doors == 4 else [min(hinge + 1.2, rear - 0.1)]
    edges = [rear - 0.55] if hull.body.side_intake else edges
    pen.line([(hinge + 0.05, 0.72), (hinge, 0.5), (hinge, 0.14), (hinge + 0.06, 0.09), (edges[-1] - 0.2, 0.09)], _SEAM, 0.008)
    for edge in edges:
        pen.line([(edge - 0.2, 0.09), (edge - 0.08, 0.18), (edge, 0.45), (edge, 0.72)], _SEAM, 0.008)
        pen.line([(edge - 0.24, 0.49), (edge - 0.08, 0.492)], _SEAM, 0.03)
        pen.line([(edge - 0.24, 0.505), (edge - 0.08, 0.507)], CHROME, 0.014)
    if hull.body.side_intake:
        pen.opening([(rear - 0.42, 0.14), (rear - 0.2, 0.16), (rear - 0.04, 0.52), (rear - 0.5, 0.5), (rear - 0.3, 0.38)])
    else:
        pen.line([(front + 0.02, 0.44), (front + 0.12, 0.445)], GLOSS_BLACK, 0.03)


def _draw_bonnet(pen: _Pen, hull: Hull) -> None:
    cowl = float(hull.u_at(hull.z_at(hull.body.cabin[0])))
    pen.line([(0, 0.7), (0.5, 0.7), (0.9, 0.78), (1.2, 0.81), (cowl + 0.3, 0.79)], _SEAM, 0.007)
    if hull.body.bonnet_vents:
        pen.opening([(1.1, 0.92), (1.42, 0.89), (1.48, 1.02), (1.14, 1.03)])


def _stripes(hull: Hull, x: np.ndarray) -> np.ndarray:
    return (np.abs(x - 0.135) < 0.095) & (hull.body.stripes is not None)


def _cabin_texels(cabin: Cabin, stripe: Finish) -> np.ndarray:
    hull, body = cabin.hull, cabin.hull.body
    u = np.linspace(cabin.start, cabin.end, _WIDTH * _OVERSAMPLING)[None]
    v = np.linspace(0, 1, np.ptp(_CABIN_ROWS) * _OVERSAMPLING)[:, None]
    x, y, z = np.moveaxis(cabin.point(u, v), -1, 0)
    edge_x, edge_y, _ = np.moveaxis(cabin.point(u, Cabin.EDGE), -1, 0)

    def inside(*distances: np.ndarray) -> np.ndarray:
        """Metres within all of some borders, with rounded corners."""
        return -0.012 * np.logaddexp.reduce([-distance / 0.012 for distance in np.broadcast_arrays(*distances)])

    def behind(place: float) -> np.ndarray:
        return (u - place) * hull.size.length

    above_sill = y - hull.top(x, z)
    side = inside(above_sill - 0.005, edge_y - y - 0.04, z - hull.z_at(body.side_glass_end) - 0.8 * np.abs(above_sill - 0.07))
    side = np.where(v < Cabin.EDGE, side, -1)
    from_pillar = np.where(v > Cabin.EDGE, edge_x - x - 0.04, -1)
    windscreen = inside(from_pillar, -behind(body.cabin[1]) - 0.03)
    rear_foot = np.minimum(0.25 * (cabin.end - body.cabin[2]) * hull.size.length, 0.22)
    rear = inside(from_pillar - 0.03, behind(body.cabin[2]) - 0.05, -behind(cabin.end) - rear_foot)
    pillar = np.abs(z - hull.z_at(0.45 * body.cabin[1] + 0.55 * body.side_glass_end - 0.02 * (body.doors - 2)) + 0.2 * above_sill) < 0.04

    texels = np.full((*x.shape, 4), PAINT, np.uint8)
    if body.black_roof:
        texels[np.broadcast_to(behind(body.cabin[2]) < 0.1, x.shape)] = GLOSS_BLACK
    texels[_stripes(hull, x)] = stripe
    glass = np.maximum(side, np.maximum(windscreen, rear))
    texels[glass > -0.012] = BLACK
    if body.grille in ("mouth", "shield"):
        texels[side > -0.012] = CHROME
    texels[glass > 0] = GLOSS_BLACK
    texels[(glass > 0.016) & ~(pillar & (side > 0))] = _GLASS
    return texels


class Skin:
    """The texture, and where things lie on it."""

    def __init__(self, cabin: Cabin):
        self._cabin, self._hull = cabin, cabin.hull
        self.rim = (*rgb(self._hull.body.rim_colour), _GLOSSY)
        self.calliper = (*rgb(self._hull.body.calliper_colour), _GLOSSY)
        self._finishes = [PAINT, BLACK, TRIM, GLOSS_BLACK, RUBBER, STEEL, CHROME, self.rim, self.calliper, UPHOLSTERY, CABIN]

    @staticmethod
    def _uv(along: np.ndarray, up: np.ndarray, rows: tuple[int, int]) -> np.ndarray:
        # Half a texel's margin keeps the nose from being filtered with the tail.
        return np.stack(np.broadcast_arrays(np.clip(along, 0.5 / _WIDTH, 1 - 0.5 / _WIDTH), (rows[0] + up * np.ptp(rows)) / _HEIGHT), -1)

    def hull_uv(self, u: np.ndarray, v: np.ndarray) -> np.ndarray:
        return self._uv(u / self._hull.girth, v / Hull.END, _HULL_ROWS)

    def cabin_uv(self, u: np.ndarray, v: np.ndarray) -> np.ndarray:
        return self._uv((u - self._cabin.start) / (self._cabin.end - self._cabin.start), v, _CABIN_ROWS)

    def finish_uv(self, finish: Finish) -> np.ndarray:
        return self._uv((self._finishes.index(finish) + 0.5) * _FINISH_WIDTH / _WIDTH, 0.5, _FINISH_ROWS)

    def _hull_texels(self, stripe: Finish) -> np.ndarray:
        hull = self._hull
        u = np.linspace(0, hull.girth, _WIDTH * _OVERSAMPLING)[None]
        v = (np.arange(_HULL_ROWS[1] * _OVERSAMPLING)[:, None] / _OVERSAMPLING - _HULL_ROWS[0]) / np.ptp(_HULL_ROWS) * Hull.END
        texels = np.full((v.size, u.size, 4), PAINT, np.uint8)
        if hull.body.stripes:
            texels[_stripes(hull, hull.point(u, v)[..., 0])] = stripe
        # What is left of the deck under the glass is the cabin's trim. Row by row, since the outline test is wide.
        for row in np.flatnonzero(v[:, 0] > Hull.WALL):
            x, _, z = np.moveaxis(hull.point(u[0], v[row, 0]), -1, 0)
            texels[row, self._cabin.covers(x, z)] = CABIN
        image = Image.fromarray(texels)
        pen = _Pen(image, hull)
        _draw_flank(pen, hull)
        _draw_bonnet(pen, hull)
        _draw_grille(pen, hull.body.grille)
        _draw_headlights(pen, hull.body.headlights)
        _draw_tail(_Pen(image, hull, from_tail=True), hull.body.tail_lights, hull.body.plate)
        return np.asarray(image)

    def texels(self) -> np.ndarray:
        stripe = (*rgb(self._hull.body.stripes or "#000000"), _GLOSSY)
        gap = (_CABIN_ROWS[0] - _HULL_ROWS[1]) // 2
        hull, cabin = self._hull_texels(stripe), _cabin_texels(self._cabin, stripe)
        bands = []
        for band, margins in ((hull, (0, gap)), (cabin, (gap, _FINISH_ROWS[0] - _CABIN_ROWS[1]))):
            reduced = band.reshape(-1, _OVERSAMPLING, _WIDTH, _OVERSAMPLING, 4).mean((1, 3), np.float32)
            bands.append(np.pad(reduced, (margins, (0, 0), (0, 0)), "edge"))
        finishes = np.resize(self._finishes, (_WIDTH // _FINISH_WIDTH, 4)).repeat(_FINISH_WIDTH, 0)
        bands.append(np.tile(finishes, (np.ptp(_FINISH_ROWS), 1, 1)))
        return np.rint(np.vstack(bands)).astype(np.uint8)
