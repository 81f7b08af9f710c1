"""What is built beside and over the road: barriers, stands, pits, gantries, signs and lamps."""

from collections.abc import Iterator

import numpy as np

from Tools.tracks.centre_line import LEFT, RIGHT, SIDES, CentreLine, Frame
from Tools.tracks.scenery import tunnels
from Tools.tracks.scenery.quads import Finish, Quads, Stretch, box, panel, place
from Tools.tracks.scenery.textures import BOARD_DISTANCES, Band
from Tools.tracks.track import Building, Track

BUILDING_DEPTH = 24.0
"""Behind the barrier."""

_STEEL = (0.55, 0.57, 0.6)
_DARK = (0.12, 0.12, 0.14)
_FOOTING = -4.0  # Walls reach this far down, wherever the land lies.
_SLOW_RADIUS = 70.0
_BARRIERS = {Band.GUARD_RAIL: (1.0, 12.0), Band.TYRES: (1.1, 9.0), Band.WARM_ADVERTS: (1.25, 14.0), Band.COOL_ADVERTS: (1.25, 14.0)}
"""The height of each kind, and the length of its picture."""
_FENCE_HEIGHT = 4.2
_TIER = (3.2, 2.0)  # Depth and rise of four rows of seats.
_TIERS = 4
_LAMP_SPACING = 42.0
_LAMP_HEIGHT = 12.0
_LAMP_REACH = 4.0
_SHORTEST_SIGNED_STRAIGHT = 120.0


def quads(line: CentreLine, track: Track) -> Iterator[Quads]:
    for side in SIDES:
        yield from _barrier(line, side, track)
    for building in track.buildings:
        stretch = Stretch(line, building.sign, line.between(building.start, building.start + building.length))
        yield from _stand(stretch) if building.kind == "stand" else _pits(stretch, track.look.night)
    yield from _start_gantry(line)
    for number, distance in enumerate(track.bridges):
        yield from _bridge(line, distance, (Band.WARM_ADVERTS, Band.COOL_ADVERTS)[number % 2])
    covered = tunnels.covered(line, track.tunnels)
    for corner in line.corners:
        if not line.at(covered, corner.exit + 20):
            yield from _marshal_post(_behind_barrier(line, corner.exit + 20, corner.side, 2.5))
    if track.look.night:
        for frame, side in _lamp_posts(line, ~covered):
            yield from _lamp(frame, side)


def lamp_targets(line: CentreLine) -> np.ndarray:
    """The middle of each floodlight's pool. The row of pools goes on through tunnels."""
    return np.array([place(frame, (-side * 3 * _LAMP_REACH, 0, 0)) for frame, side in _lamp_posts(line, np.ones(len(line)))])


def braking_boards(line: CentreLine, direction: int) -> Iterator[Quads]:
    """Before the slow corners of a forward (1) or a reversed (-1) race."""
    corners = line.corners[::direction]
    for before, corner in zip(corners[-1:] + corners, corners):
        start, end = (before.exit, corner.entry) if direction > 0 else (before.entry, corner.exit)
        straight = direction * (end - start) % line.length
        if corner.radius >= _SLOW_RADIUS or straight < _SHORTEST_SIGNED_STRAIGHT:
            continue
        for index, metres in enumerate(each for each in BOARD_DISTANCES if each < straight):
            frame = _behind_barrier(line, end - direction * metres, -corner.side, -0.6)
            outline = [(direction * x, y, -0.1 * direction) for x, y in ((1, 1.5), (-1, 1.5), (-1, 2.7), (1, 2.7))]
            yield panel(frame, outline, Band.BOARDS, (index / len(BOARD_DISTANCES), (index + 1) / len(BOARD_DISTANCES)))
            yield from box(frame, (-corner.side * 0.6 - 0.05, 0, -0.05), (-corner.side * 0.6 + 0.05, 2.6, 0.05), tint=_STEEL)


def _behind_barrier(line: CentreLine, distance: float, side: int, behind: float) -> Frame:
    return line.frame(distance, side * (line.at(line.wall[side], distance) + behind))


def _barrier(line: CentreLine, side: int, track: Track) -> Iterator[Quads]:
    kinds, fenced = np.full(len(line), Band.GUARD_RAIL), np.zeros(len(line), dtype=bool)
    for number, corner in enumerate(line.corners):
        if corner.side != side:
            kinds[line.between(corner.entry - 50, corner.exit + 40)] = (Band.COOL_ADVERTS, Band.WARM_ADVERTS)[number % 2]
            if corner.radius < _SLOW_RADIUS:
                kinds[line.between(corner.entry, (corner.entry + corner.exit) / 2)] = Band.TYRES
    for building in track.buildings:
        if building.sign == side:
            before = line.between(building.start - 20, building.start + building.length + 20)
            kinds[before] = Band.WARM_ADVERTS if building.kind == "stand" else Band.COOL_ADVERTS
            fenced |= before

    for band, (height, repeat) in _BARRIERS.items():
        stretch = Stretch(line, side, kinds == band)
        yield stretch.wall((0, 0), (0, height), band, repeat)
        if band is not Band.GUARD_RAIL:
            yield stretch.wall((0, height), (0.4, height), Band.CONCRETE)
            yield stretch.wall((0.4, height), (0.4, -0.3), Band.CONCRETE)
    stretch = Stretch(line, side, fenced)
    edges = (stretch.edge(line.wall[side] + 0.2, height) for height in (1.2, _FENCE_HEIGHT))
    yield Quads(Finish.FENCE, stretch.between(*edges), stretch.uvs(4.0, 0.99, 0.0))


def _frames(stretch: Stretch) -> list[Frame]:
    """At the barrier, where its pieces meet. The first and the last are its two ends."""
    line = stretch.line
    samples, uses = np.unique(stretch.ends % len(line), return_counts=True)
    ordered = [*samples[uses == 1][:1], *samples[uses > 1], *samples[uses == 1][1:]]
    return [_behind_barrier(line, line.distance[sample], stretch.side, 0) for sample in ordered]


def _gables(stretch: Stretch, outline: list[tuple[float, float]], band: Band, **surface: object) -> Iterator[Quads]:
    frames = _frames(stretch)
    for frame in (frames[0], frames[-1]):
        yield panel(frame, [(stretch.side * behind, height, 0) for behind, height in outline], band, **surface)


def _stand(stretch: Stretch) -> Iterator[Quads]:
    front = (4.0, 2.4)
    steps = [tuple(np.add(front, np.multiply(_TIER, tier))) for tier in range(_TIERS + 1)]
    back, top = steps[-1]
    eaves, ridge = (3.0, top + 4.6), (back, top + 2.8)
    yield stretch.wall((front[0], _FOOTING), front, Band.CONCRETE)
    for tier, (low, high) in enumerate(zip(steps, steps[1:])):
        yield stretch.wall(low, high, Band.CROWD, 36.0, tint=1 - 0.11 * tier)
    yield stretch.wall((back, top), ridge, Band.ROOF, 16.0, tint=0.5)
    yield stretch.wall((back, top), (back, _FOOTING), Band.CONCRETE)
    yield stretch.wall(ridge, eaves, Band.ROOF, 32.0, tint=1.25)
    yield stretch.wall(eaves, (eaves[0], eaves[1] + 1.4), Band.COOL_ADVERTS, 18.0)
    yield stretch.wall((eaves[0], eaves[1] + 1.4), (back, ridge[1] + 0.4), Band.ROOF, 32.0)
    yield from _gables(stretch, [(front[0], _FOOTING), (back, _FOOTING), (back, top + 0.8), (front[0], front[1] + 0.8)], Band.CONCRETE)
    for frame in _frames(stretch):
        x = stretch.side * steps[1][0]
        yield from box(frame, (x - 0.14, steps[1][1], -0.14), (x + 0.14, eaves[1] - 0.4, 0.14), tint=0.9)


def _pits(stretch: Stretch, night: bool) -> Iterator[Quads]:
    front, back, floors = 10.0, 21.0, (0.0, 4.4, 5.6, 8.8)
    lane = stretch.between(*(stretch.edge(stretch.line.wall[stretch.side] + behind, 0.02) for behind in (0.4, front)))
    yield Quads(Finish.ASPHALT, lane, lane[..., ::2] / 6, 1.35)
    yield stretch.wall((front, floors[0]), (front, floors[1]), Band.GARAGES, 28.0)
    yield stretch.wall((front, floors[1]), (front - 1.5, floors[1]), Band.PLAIN)
    yield stretch.wall((front - 1.5, floors[1]), (front - 1.5, floors[2]), Band.WARM_ADVERTS, 16.0)
    yield stretch.wall((front, floors[2] - 0.4), (front, floors[3]), Band.GLAZING, 40.0, glows=night)
    yield stretch.wall((front, floors[3]), (front - 2.5, floors[3] + 0.3), Band.ROOF, 32.0)
    yield stretch.wall((front - 2.5, floors[3] + 0.3), (front - 2.5, floors[3] + 0.9), Band.PLAIN)
    yield stretch.wall((front - 2.5, floors[3] + 0.9), (back, floors[3]), Band.ROOF, 32.0)
    yield stretch.wall((back, floors[3]), (back, _FOOTING), Band.CONCRETE)
    yield from _gables(stretch, [(front, _FOOTING), (back, _FOOTING), (back, floors[3]), (front, floors[3] + 0.7)], Band.CONCRETE)

    tower, x = _frames(stretch)[0], stretch.side * (front + back) / 2
    yield from box(tower, (x - 4, _FOOTING, -4), (x + 4, 14, 4), Band.CONCRETE, 12.0, tint=1.15)
    yield from box(tower, (x - 6, 14, -6), (x + 6, 17.5, 6), Band.GLAZING, 40.0, glows=night)
    yield from box(tower, (x - 7, 17.5, -7), (x + 7, 18.1, 7), tint=(0.8, 0.16, 0.14))


def _span(line: CentreLine, distance: float) -> tuple[Frame, float, float]:
    """The middle of the road, and the offsets of the right and the left pier of something that crosses it."""
    return line.frame(distance), *(side * (line.at(line.wall[side], distance) + 1.2) for side in (RIGHT, LEFT))


def _start_gantry(line: CentreLine) -> Iterator[Quads]:
    frame, right, left = _span(line, 0.0)
    for x in (right, left):
        yield from box(frame, (x - 0.5, _FOOTING, -0.6), (x + 0.5, 8.8, 0.6), tint=_STEEL)
    yield from box(frame, (right, 7.2, -0.5), (left, 8.5, 0.5), Band.TRUSS, 10.0)
    yield from box(frame, (-9, 6.8, -0.7), (9, 9.1, 0.7), Band.BANNER, 18.0, glows=True)
    yield from box(frame, (-2.4, 5.7, -0.3), (2.4, 6.8, 0.3), tint=_DARK)
    for x in np.linspace(-1.8, 1.8, 5):
        yield from box(frame, (x - 0.24, 6.0, -0.36), (x + 0.24, 6.5, 0.36), tint=(1.0, 0.1, 0.06), glows=True)


def _bridge(line: CentreLine, distance: float, adverts: Band) -> Iterator[Quads]:
    frame, right, left = _span(line, distance)
    for x in (right - 1.2, left + 1.2):
        yield from box(frame, (x - 1.6, _FOOTING, -2), (x + 1.6, 10, 2), Band.CONCRETE, 12.0)
    yield from box(frame, (right, 6.4, -1.5), (left, 9.2, 1.5), adverts, left - right, tint=1.15)


def _marshal_post(frame: Frame) -> Iterator[Quads]:
    yield from box(frame, (-1.1, _FOOTING, -1.3), (1.1, 1.9, 1.3))
    yield from box(frame, (-1.1, 1.9, -1.3), (1.1, 3.0, 1.3), Band.GLAZING, 26.0)
    yield from box(frame, (-1.4, 3.0, -1.6), (1.4, 3.25, 1.6), tint=(1.0, 0.45, 0.1))


def _lamp_posts(line: CentreLine, allowed: np.ndarray) -> Iterator[tuple[Frame, int]]:
    for number, distance in enumerate(np.linspace(0, line.length, round(line.length / _LAMP_SPACING), endpoint=False)):
        side, distance = SIDES[number % 2], distance + _LAMP_SPACING / 2
        if line.at(allowed, distance):
            yield _behind_barrier(line, distance, side, 0.8), side


def _lamp(frame: Frame, side: int) -> Iterator[Quads]:
    tip = -side * _LAMP_REACH
    yield from box(frame, (-0.13, _FOOTING, -0.13), (0.13, _LAMP_HEIGHT, 0.13), tint=_STEEL)
    yield from box(frame, (min(tip, 0), _LAMP_HEIGHT, -0.1), (max(tip, 0), _LAMP_HEIGHT + 0.2, 0.1), tint=_STEEL)
    yield from box(frame, (tip - 0.9, _LAMP_HEIGHT - 0.45, -0.4), (tip + 0.9, _LAMP_HEIGHT, 0.4), tint=(2.0, 1.9, 1.6), glows=True)
