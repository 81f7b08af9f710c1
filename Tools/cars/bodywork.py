"""The left half of a body as patches: the hull with its arches cut out, the cabin, and what is bolted on."""

from dataclasses import dataclass, replace

import numpy as np
from numpy.typing import ArrayLike

from Tools.cars import skin as finishes
from Tools.cars.patches import Patch
from Tools.cars.skin import Skin
from Tools.cars.surfaces import Cabin, Hull, smoothstep
from Tools.cars.wheels import TYRE_WIDTH, lathe


@dataclass(frozen=True)
class Detail:
    """How finely a body is divided."""

    end_steps: int  # round the nose, and round the tail
    arch_steps: int
    door_steps: int
    hull_rows: tuple[float, ...]
    cabin_steps: int  # for each of windscreen, roof and rear window
    cabin_rows: tuple[float, ...]
    wheel_segments: int
    fitting_steps: int = 0  # round the mirrors and the exhausts; none of either when 0
    dash_steps: int = 8  # round the edges of the dashboard, for a level that shows its interior
    seat_steps: int = 6  # round the edges of its seats
    spoiler_steps: int = 5  # across the spoiler; a model seen from afar gives its blade a plainer section too


_ARCH_ROWS_END = 0.65  # The hull's rows below this one crowd together over an arch.
_GLOW_LIFT = 0.006  # m


def _stations(hull: Hull, detail: Detail) -> tuple[np.ndarray, np.ndarray]:
    """The u of each column of the hull, and the v at which it begins."""
    angles = np.linspace(0, np.pi, detail.arch_steps + 1)
    heights = hull.size.wheel_radius + hull.arch_radius * np.sin(angles)
    front, rear = (hull.u_at(axle + hull.arch_radius * np.cos(angles)) for axle in hull.axles)
    gap = 0.004
    spans = [
        (0, front[0] - gap, detail.end_steps),
        (front[-1] + gap, rear[0] - gap, detail.door_steps),
        (rear[-1] + gap, hull.girth, detail.end_steps),
    ]
    columns = [(u, 0.0) for start, end, steps in spans for u in np.linspace(start, end, steps + 1)]
    columns += [(u, hull.v_at(u, y)) for arch in (front, rear) for u, y in zip(arch, heights)]
    return np.transpose(sorted(columns))


def _hull(cabin: Cabin, skin: Skin, detail: Detail, opening: bool) -> list[Patch]:
    """The outside, then the floor and the wheel wells. With `opening` the deck has a hole under the glass, through
    which the interior shows."""
    hull = cabin.hull
    u, start = (values[:, None] for values in _stations(hull, detail))
    rows = np.array(detail.hull_rows)
    v = rows + np.minimum(start, _ARCH_ROWS_END - 0.01) * np.maximum(1 - rows / _ARCH_ROWS_END, 0)
    u = np.broadcast_to(u, v.shape)
    points = hull.point(u, v)
    outside = Patch.grid(points, skin.hull_uv(u, v), hull.normal(u, v), 0.68 + 0.32 * smoothstep(0, 0.45, v))
    if opening:
        outside = outside.without(((v > Hull.WALL) & cabin.covers(points[..., 0], points[..., 2])).ravel())

    edge = points[:, 0]
    well = np.column_stack([np.minimum(edge[:, 0], hull.half_width - TYRE_WIDTH - 0.06), edge[:, 1:]])
    floor = np.column_stack([well[:, 0], hull.point(u[:, 0], 0.0)[:, 1], well[:, 2]])
    return [outside, Patch.grid(np.stack([floor * (0, 1, 1), floor, well, edge], 1), skin.finish_uv(finishes.BLACK))]


def _cabin(cabin: Cabin, skin: Skin, detail: Detail) -> Patch:
    places = np.interp(np.linspace(0, 3, 3 * detail.cabin_steps + 1), range(4), cabin.hull.body.cabin)
    u, v = np.meshgrid(places, detail.cabin_rows, indexing="ij")
    return Patch.grid(cabin.point(u, v), skin.cabin_uv(u, v), cabin.normal(u, v))


def pod(centre: ArrayLike, radii: ArrayLike, uv: np.ndarray, steps: int = 8, light: float = 1.0) -> Patch:
    """A box with well-rounded edges."""
    along, around = np.meshgrid(np.linspace(0, np.pi, steps * 3 // 4 + 1), np.linspace(0, 2 * np.pi, steps + 1), indexing="ij")
    sphere = np.stack([np.cos(along), np.sin(along) * np.cos(around), np.sin(along) * np.sin(around)], -1)
    return Patch.grid(centre + np.sign(sphere) * np.abs(sphere) ** 0.7 * radii, uv, sphere, light)


def _plate(corners: ArrayLike, uv: np.ndarray, thickness: float = 0.014) -> list[Patch]:
    """An upright quadrilateral along the car. Seen from the left its corners run anticlockwise."""
    ring = np.array(corners, float)
    outer = ring + (thickness, 0, 0)
    closed = [0, 1, 2, 3, 0]
    faces = outer[[[0, 3], [1, 2]]], ring[[[0, 1], [3, 2]]], np.stack([ring[closed], outer[closed]], 1)
    return [Patch.grid(face, uv) for face in faces]


def _aerofoil(leading_edge: np.ndarray, chord: float, lift: float, uv: np.ndarray, plain: bool = False) -> Patch:
    """A blade behind points that run outwards, closed at its tip. A `plain` one has a section of four corners."""
    if plain:
        outline = [(0, 0), (0.6, 0.4 * lift + 0.01), (1, lift), (0.5, -0.03), (0, 0)]
    else:
        outline = [(0, 0), (0.2, 0.014), (0.6, 0.4 * lift + 0.01), (1, lift), (0.97, lift - 0.03), (0.5, -0.03), (0, 0)]
    back, up = np.transpose(outline)
    section = np.stack([0 * back, up, -chord * back], -1)
    tip = leading_edge[-1] + (0.012, 0.3 * lift, -chord / 2) + 0 * section
    return Patch.grid([*(leading_edge[:, None] + section), tip], uv)


def _spoiler(cabin: Cabin, skin: Skin, detail: Detail) -> list[Patch]:
    hull, span = cabin.hull, np.linspace(0, 1, detail.spoiler_steps + 1)
    plain = detail.spoiler_steps < 5
    black = skin.finish_uv(finishes.TRIM)
    match hull.body.spoiler:
        case "lip":
            return [_aerofoil(hull.point(hull.girth - 0.8 * span, Hull.WALL) + (0, -0.008, 0.05), 0.16, 0.055, black, plain)]
        case "roof":
            edge = cabin.point(hull.body.cabin[2] - 0.01, 1 - span * (0.97 - Cabin.EDGE))
            return [_aerofoil(edge, 0.26, -0.015, black if hull.body.black_roof else skin.finish_uv(finishes.PAINT), plain)]
        case "wing":
            x, z = hull.half_width - 0.14, 0.42 - hull.half_length
            deck = float(hull.top(0.42, z))
            y = deck + 0.18
            post = [(0.42, deck - 0.04, z + 0.06), (0.42, deck - 0.04, z - 0.1), (0.42, y + 0.01, z - 0.19), (0.42, y, z - 0.08)]
            end = [(x, y - 0.05, z + 0.02), (x, y - 0.05, z - 0.3), (x, y + 0.09, z - 0.35), (x, y + 0.04, z)]
            blade = _aerofoil(np.array([(0, y, z), (x - 0.01, y, z), (x, y, z)]), 0.3, 0.05, black, plain)
            return [blade, *_plate(post, black), *_plate(end, skin.finish_uv(finishes.PAINT))]
    return []


def exhaust_position(hull: Hull) -> np.ndarray:
    return hull.point(hull.girth - 0.52, 0.13) + (0, 0, -0.035)


def _fittings(cabin: Cabin, skin: Skin, steps: int) -> list[Patch]:
    hull = cabin.hull
    z = float(hull.z_at(cabin.start)) - 0.6
    mirror = np.array([hull.half_width_at(z) + 0.02, hull.top(hull.half_width, z) + 0.075, z])
    housing_finish = finishes.GLOSS_BLACK if hull.body.black_roof else finishes.PAINT
    housing = pod(mirror, (0.095, 0.052, 0.05), skin.finish_uv(housing_finish), steps)
    glass = pod(mirror + (0, 0, -0.03), (0.08, 0.04, 0.026), skin.finish_uv(finishes.STEEL), steps)
    parts = [
        housing,
        glass.outside(housing),  # Most of the glass lies within the housing.
        pod(mirror + (-0.09, -0.05, 0), (0.08, 0.03, 0.025), skin.finish_uv(finishes.TRIM), 4),
    ]
    for profile, finish in (([(-0.16, 0.046), (0, 0.046), (0, 0.035)], finishes.CHROME), ([(0, 0.035), (-0.01, 0)], finishes.BLACK)):
        pipe = lathe(profile, steps + 2, skin.finish_uv(finish))  # Its mouth faces a camera behind the car.
        backwards = np.array([(0, 0, -1), (0, 1, 0), (1, 0, 0)])
        pipe = replace(pipe, positions=pipe.positions @ backwards, normals=pipe.normals @ backwards)
        parts += [pipe.moved(exhaust_position(hull) + (offset, 0, 0)) for offset in (-0.05, 0.05)]
    return parts


def half_body(cabin: Cabin, skin: Skin, detail: Detail, glass: bool = True, opening: bool = False) -> list[Patch]:
    """Without `glass` the cabin is left out, for a model whose windows are a part of their own; with `opening` the
    deck is open under them, for a model whose glass shows its interior."""
    fittings = _fittings(cabin, skin, detail.fitting_steps) if detail.fitting_steps else []
    windows = [_cabin(cabin, skin, detail)] if glass else []
    return [*_hull(cabin, skin, detail, opening), *windows, *_spoiler(cabin, skin, detail), *fittings]


def half_windows(cabin: Cabin, skin: Skin, detail: Detail) -> list[Patch]:
    """The cabin, whose glass cracks."""
    return [_cabin(cabin, skin, detail)]


def single_windows(cabin: Cabin, skin: Skin, detail: Detail) -> dict[str, Patch]:
    """The cabin of `half_windows` in the pieces that crack one by one: the windscreen with the roof, the rear window,
    and the side, each split where the grid's rows and columns meet."""
    whole = _cabin(cabin, skin, detail)
    places = np.interp(np.linspace(0, 3, 3 * detail.cabin_steps + 1), range(4), cabin.hull.body.cabin)
    u, v = (values.ravel() for values in np.meshgrid(places, detail.cabin_rows, indexing="ij"))
    centre_u, centre_v = u[whole.triangles].mean(axis=1), v[whole.triangles].mean(axis=1)
    side = centre_v < Cabin.EDGE
    rear = ~side & (centre_u > cabin.hull.body.cabin[2])
    return {"front": whole.only(~side & ~rear), "rear": whole.only(rear), "side": whole.only(side)}


def lamp_cover(hull: Hull, skin: Skin, at_tail: bool) -> Patch:
    """A skin just above the lamps of one corner, which shines when they are on."""
    columns = hull.girth - np.linspace(1.1, 0, 12) if at_tail else np.linspace(0.46, 1.12, 9)
    rows = np.linspace(0.4, 0.61, 4) if at_tail else np.linspace(0.41, 0.73, 6)
    u, v = np.meshgrid(columns, rows, indexing="ij")
    return Patch.grid(hull.point(u, v) + _GLOW_LIFT * hull.normal(u, v), skin.hull_uv(u, v))
