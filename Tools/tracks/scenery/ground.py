"""What lies between the barriers: the road with its paint, the kerbs and the run-off."""

from collections.abc import Iterator

import numpy as np

from Tools.formats.collision import Surface
from Tools.tracks import markers
from Tools.tracks.centre_line import LEFT, SIDES, CentreLine
from Tools.tracks.circuit import Circuit, Strip
from Tools.tracks.scenery.quads import UP, Finish, Quads, Stretch, rectangle_uvs
from Tools.tracks.scenery.terrain import GRASS_REPEAT
from Tools.tracks.scenery.textures import CHEQUER_SPAN, Band

_ASPHALT_REPEAT = (6.0, 12.0)  # Across and along.
_KERB_REPEAT = 6.0
_LINE_WIDTH = 0.25
_PAINT_LIFT = 0.015
_MOWN_STRIPES = (1.08, 0.94)
_VERGE = (7.0, -2.5)  # How far behind the barrier the ground has dropped how much, to meet the land.
_MARKED_SLOTS = 24
_LOOSE_FINISHES = {Surface.GRASS: Finish.GRASS, Surface.SAND: Finish.GRAVEL, Surface.MUD: Finish.GRAVEL}


def quads(circuit: Circuit) -> Iterator[Quads]:
    line = circuit.line
    for strip in circuit.strips(beyond_wall=0.3):
        yield from _road(line) if strip.name == "road" else _roadside(line, strip)
    for side in SIDES:
        stretch = Stretch(line, side)
        corners = stretch.between(stretch.edge(line.wall[side] + 0.3), stretch.edge(line.wall[side] + _VERGE[0], _VERGE[1]))
        yield Quads(Finish.GRASS, corners, corners[..., ::2] / GRASS_REPEAT)
    yield from _start_markings(line)


def _road(line: CentreLine) -> Iterator[Quads]:
    inner, lap = line.road_edge - _LINE_WIDTH, Stretch(line, LEFT)
    uvs = lap.uvs(_ASPHALT_REPEAT[1], 0, 2 * inner.mean() / _ASPHALT_REPEAT[0])[..., ::-1]
    yield Quads(Finish.ASPHALT, lap.between(lap.edge(-inner), lap.edge(inner)), uvs)
    for side in SIDES:
        stretch = Stretch(line, side)
        yield Quads(Finish.PAINT, stretch.between(stretch.edge(inner), stretch.edge(line.road_edge)), _middle_of(Band.PLAIN), 0.9)


def _middle_of(band: Band) -> np.ndarray:
    """One texel, which no mip level mixes with the next band."""
    return np.array([0.5, np.mean(band.rows)])


def _roadside(line: CentreLine, strip: Strip) -> Iterator[Quads]:
    side = int(np.sign(strip.left[0]))
    near, far = np.sort(np.abs([strip.left, strip.right]), axis=0)
    for surface in dict.fromkeys(strip.surface):
        stretch = Stretch(line, side, np.array([each is surface for each in strip.surface]))
        corners = stretch.between(stretch.edge(near), stretch.edge(far))
        if surface is Surface.APRON:
            middle = _middle_of(Band.KERB)[1]
            yield Quads(Finish.PAINT, corners, stretch.uvs(_KERB_REPEAT, middle - 0.005, middle + 0.005), 0.92)
        elif surface is Surface.GRASS:
            stripe = np.take(_MOWN_STRIPES, stretch.ends.min(axis=1) // 6 % 2)
            yield Quads(Finish.GRASS, corners, corners[..., ::2] / GRASS_REPEAT, stripe[:, None, None])
        else:
            finish = _LOOSE_FINISHES.get(surface, Finish.ASPHALT)
            yield Quads(finish, corners, corners[..., ::2] / _ASPHALT_REPEAT[0], 1.0 if finish is Finish.GRAVEL else 1.2)


def _start_markings(line: CentreLine) -> Iterator[Quads]:
    def patch(distances: tuple[float, float], left: float, right: float, uvs: np.ndarray) -> Quads:
        corners = [line.frame(distances[end], offset).position for end, offset in ((0, left), (0, right), (1, right), (1, left))]
        return Quads(Finish.PAINT, np.array([corners]) + _PAINT_LIFT * UP, uvs, 0.9)

    edge, white = line.road_edge[0], _middle_of(Band.PLAIN)
    cuts = np.linspace(edge, -edge, round(edge) + 1)
    for left, right in zip(cuts, cuts[1:]):
        yield patch((-1.0, 1.0), left, right, rectangle_uvs(0, CHEQUER_SPAN, *Band.BANNER.rows))
    for slot in list(markers.grid_slots(line).values())[-_MARKED_SLOTS:]:
        nearest = np.argmin(np.linalg.norm(line.position - slot.position, axis=1))
        apart = slot.position - line.position[nearest]
        front, offset = line.distance[nearest] + apart @ line.forward[nearest] + 2.7, apart @ line.level_left[nearest]
        yield patch((front, front + 0.25), offset + 1.4, offset - 1.4, white)
        for left in (offset + 1.4, offset - 1.25):
            yield patch((front - 1.4, front), left, left - 0.15, white)
