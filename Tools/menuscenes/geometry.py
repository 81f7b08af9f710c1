"""Surfaces of the menu halls as vertex grids, lit once when the files are made.

Positions are in the game's axes: y up, the showroom car facing +x. A surface's triangles wind counter-clockwise seen
from the side its normal points to.
"""

import math
from collections.abc import Iterable, Sequence
from dataclasses import dataclass, field

import numpy as np

from Tools.formats import bdae


@dataclass
class Surface:
    material: str  # Key into the hall's materials.
    positions: np.ndarray  # (n, 3)
    uvs: np.ndarray  # (n, 2)
    normals: np.ndarray  # (n, 3)
    triangles: np.ndarray  # (m, 3)
    glow: Sequence[float] | None = None  # An emitter's own colour, unlit; None for a lit surface.

    def moved(self, offset: Sequence[float]) -> "Surface":
        return Surface(self.material, self.positions + offset, self.uvs, self.normals, self.triangles, self.glow)


def _grid_triangles(columns: int, rows: int) -> np.ndarray:
    """Of a (rows + 1) x (columns + 1) grid of vertices, row by row."""
    index = np.arange((rows + 1) * (columns + 1)).reshape(rows + 1, columns + 1)
    a, b, c, d = index[:-1, :-1], index[:-1, 1:], index[1:, 1:], index[1:, :-1]
    return np.stack([np.stack([a, b, c], -1), np.stack([a, c, d], -1)], -2).reshape(-1, 3)


def patch(material: str, points: np.ndarray, tile: float, glow: Sequence[float] | None = None) -> Surface:
    """A grid of points (rows, columns, 3); the texture repeats every `tile` metres along both directions."""
    rows, columns = points.shape[0] - 1, points.shape[1] - 1
    along_u = np.concatenate([np.zeros((rows + 1, 1)), np.cumsum(np.linalg.norm(np.diff(points, axis=1), axis=-1), axis=1)], 1)
    along_v = np.concatenate([np.zeros((1, columns + 1)), np.cumsum(np.linalg.norm(np.diff(points, axis=0), axis=-1), axis=0)], 0)
    uvs = np.stack([along_u, along_v], -1) / tile
    du = np.gradient(points, axis=1)
    dv = np.gradient(points, axis=0)
    normals = np.cross(du, dv)
    normals /= np.maximum(np.linalg.norm(normals, axis=-1, keepdims=True), 1e-9)
    return Surface(material, points.reshape(-1, 3), uvs.reshape(-1, 2), normals.reshape(-1, 3), _grid_triangles(columns, rows), glow)


def rectangle(material: str, corner: Sequence[float], u: Sequence[float], v: Sequence[float], steps: tuple[int, int],
              tile: float, glow: Sequence[float] | None = None) -> Surface:
    """From `corner` along the edges `u` and `v`; it faces u x v."""
    s = np.linspace(0, 1, steps[0] + 1)[None, :, None]
    t = np.linspace(0, 1, steps[1] + 1)[:, None, None]
    points = np.asarray(corner, float) + s * np.asarray(u, float) + t * np.asarray(v, float)
    return patch(material, points, tile, glow)


def disc(material: str, centre: Sequence[float], radius: float, segments: int, rings: int, tile: float,
         glow: Sequence[float] | None = None) -> Surface:
    """Flat and facing up."""
    angles = np.linspace(0, 2 * math.pi, segments + 1)
    radii = np.linspace(1e-3, radius, rings + 1)
    points = np.asarray(centre, float) + np.stack(
        [radii[:, None] * np.cos(angles)[None], np.zeros((rings + 1, segments + 1)), radii[:, None] * np.sin(angles)[None]], -1)
    surface = patch(material, points, tile, glow)
    surface.uvs = (surface.positions[:, [0, 2]] - np.asarray(centre, float)[[0, 2]]) / tile
    return surface


def band(material: str, centre: Sequence[float], radius: float, bottom: float, top: float, segments: int,
         glow: Sequence[float] | None = None, tile: float = 1.0) -> Surface:
    """The outside of an upright ring."""
    angles = np.linspace(0, 2 * math.pi, segments + 1)
    heights = np.array([bottom, top])
    points = np.asarray(centre, float) + np.stack(
        [np.broadcast_to(radius * np.cos(angles), (2, segments + 1)), np.broadcast_to(heights[:, None], (2, segments + 1)),
         np.broadcast_to(-radius * np.sin(angles), (2, segments + 1))], -1)
    return patch(material, points, tile, glow)


def box(material: str, low: Sequence[float], high: Sequence[float], tile: float, glow: Sequence[float] | None = None,
        bottom: bool = False) -> list[Surface]:
    """Its five faces that can be seen, or six."""
    (x0, y0, z0), (x1, y1, z1) = low, high
    faces = [
        rectangle(material, (x0, y1, z1), (x1 - x0, 0, 0), (0, 0, z0 - z1), (1, 1), tile, glow),  # top
        rectangle(material, (x0, y0, z1), (x1 - x0, 0, 0), (0, y1 - y0, 0), (1, 1), tile, glow),  # +z
        rectangle(material, (x1, y0, z0), (x0 - x1, 0, 0), (0, y1 - y0, 0), (1, 1), tile, glow),  # -z
        rectangle(material, (x1, y0, z1), (0, 0, z0 - z1), (0, y1 - y0, 0), (1, 1), tile, glow),  # +x
        rectangle(material, (x0, y0, z0), (0, 0, z1 - z0), (0, y1 - y0, 0), (1, 1), tile, glow),  # -x
    ]
    if bottom:
        faces.append(rectangle(material, (x0, y0, z0), (x1 - x0, 0, 0), (0, 0, z1 - z0), (1, 1), tile, glow))
    return faces


@dataclass(frozen=True)
class Lamp:
    """A light hanging from the ceiling; it lights what lies below within its reach."""

    position: Sequence[float]
    colour: Sequence[float] = (1.0, 0.97, 0.92)
    strength: float = 1.0
    reach: float = 9.0  # m at which it has faded to a tenth
    downward: float = 0.0  # 0 throws light all round; towards 1 a spot that points down


@dataclass
class Lighting:
    ambient: Sequence[float]
    lamps: list[Lamp] = field(default_factory=list)
    sky: Sequence[float] = (0.0, 0.0, 0.0)  # From above, for what faces up.
    occluders: list[tuple[Sequence[float], float, float]] = field(default_factory=list)
    """Soft round shadows on the floor: centre, radius and darkness."""

    def light(self, positions: np.ndarray, normals: np.ndarray) -> np.ndarray:
        light = np.broadcast_to(np.asarray(self.ambient, float), positions.shape).copy()
        light += np.clip(normals[:, 1:2], 0, 1) * np.asarray(self.sky, float)
        for lamp in self.lamps:
            offset = np.asarray(lamp.position, float) - positions
            distance = np.linalg.norm(offset, axis=1, keepdims=True)
            towards = offset / np.maximum(distance, 1e-6)
            facing = np.clip((normals * towards).sum(axis=1, keepdims=True), 0, 1)
            fade = 1.0 / (1.0 + 9.0 * (distance / lamp.reach) ** 2)
            cone = (1 - lamp.downward) + lamp.downward * np.clip(towards[:, 1:2], 0, 1) ** 4
            light += lamp.strength * facing * fade * cone * np.asarray(lamp.colour, float)
        for centre, radius, darkness in self.occluders:
            flat = np.hypot(positions[:, 0] - centre[0], positions[:, 2] - centre[2])
            low = positions[:, 1] < centre[1] + 0.3
            shade = 1 - darkness * np.exp(-((flat / radius) ** 2)) * low
            light *= shade[:, None]
        return light


def vertex_colours(surface: Surface, lighting: Lighting) -> np.ndarray:
    """What the scenery shader takes: half of the light, so that it can also brighten."""
    if surface.glow is not None:
        light = np.broadcast_to(np.asarray(surface.glow, float), surface.positions.shape)
    else:
        light = lighting.light(surface.positions, surface.normals)
    return np.clip(light / 2.0, 0.0, 1.0)


def mesh(name: str, surfaces: Iterable[Surface], materials: dict[str, bdae.Material], lighting: Lighting) -> bdae.Mesh:
    """One mesh with a group for each material, in the order they first appear."""
    by_material: dict[str, list[Surface]] = {}
    for surface in surfaces:
        by_material.setdefault(surface.material, []).append(surface)
    positions, uvs, colours, groups, count = [], [], [], [], 0
    for key, parts in by_material.items():
        triangles = []
        for part in parts:
            positions.append(part.positions)
            uvs.append(part.uvs)
            colours.append(vertex_colours(part, lighting))
            triangles.append(part.triangles + count)
            count += len(part.positions)
        groups.append(bdae.Group(np.concatenate(triangles), materials[key]))
    return bdae.Mesh(f"{name}-mesh", np.concatenate(positions), groups, uvs=np.concatenate(uvs), colors=np.concatenate(colours))


def floor_triangles(surfaces: Iterable[Surface]) -> Iterable[tuple[tuple, tuple, tuple]]:
    """The triangles of surfaces for the collision file, in world coordinates."""
    for surface in surfaces:
        for a, b, c in surface.triangles:
            yield tuple(surface.positions[a].tolist()), tuple(surface.positions[b].tolist()), tuple(surface.positions[c].tolist())
