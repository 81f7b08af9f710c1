"""Grids of vertices, from which every mesh of a car is put together."""

from collections.abc import Sequence
from dataclasses import dataclass, replace

import numpy as np
from numpy.typing import ArrayLike

from Tools.formats import bdae

_MIRROR = np.array([-1, 1, 1])


@dataclass(frozen=True)
class Patch:
    positions: np.ndarray
    normals: np.ndarray
    uvs: np.ndarray
    light: np.ndarray  # how much of the sky each vertex sees, from 0 to 1
    triangles: np.ndarray

    @staticmethod
    def grid(points: ArrayLike, uvs: ArrayLike, normals: ArrayLike | None = None, light: ArrayLike = 1.0) -> "Patch":
        """From an array of rows of points. It faces along the cross product of its first and its second direction."""
        points = np.asarray(points, float)
        shape = points.shape[:2]
        index = np.arange(np.prod(shape)).reshape(shape)
        a, b, c, d = index[:-1, :-1], index[1:, :-1], index[1:, 1:], index[:-1, 1:]
        triangles = np.stack([a, b, c, a, c, d], -1).reshape(-1, 3)
        positions = points.reshape(-1, 3)
        corners = positions[triangles]
        triangles = triangles[np.linalg.norm(np.cross(corners[:, 1] - corners[:, 0], corners[:, 2] - corners[:, 0]), axis=1) > 1e-9]
        normals = bdae.smooth_normals(positions, triangles) if normals is None else np.reshape(normals, (-1, 3))
        return Patch(positions, normals, np.broadcast_to(uvs, (*shape, 2)).reshape(-1, 2), np.broadcast_to(light, shape).ravel(), triangles)

    def mirrored(self) -> "Patch":
        """The same on the car's other side."""
        return replace(self, positions=self.positions * _MIRROR, normals=self.normals * _MIRROR, triangles=self.triangles[:, ::-1])

    def only(self, chosen: np.ndarray) -> "Patch":
        """With only the triangles that the mask of triangles holds."""
        return replace(self, triangles=self.triangles[chosen])

    def without(self, hole: np.ndarray) -> "Patch":
        """Without the triangles whose three corners the mask of vertices holds."""
        return replace(self, triangles=self.triangles[~hole[self.triangles].all(axis=1)])

    def outside(self, solid: "Patch", margin: float = 0.001) -> "Patch":
        """Without the triangles that lie wholly within a closed convex patch, which hides them from every side."""
        corners = solid.positions[solid.triangles]
        normals = np.cross(corners[:, 1] - corners[:, 0], corners[:, 2] - corners[:, 0])
        normals /= np.linalg.norm(normals, axis=1, keepdims=True)
        depth = np.einsum("vtk,tk->vt", self.positions[:, None] - corners[None, :, 0], normals)
        return self.without((depth < -margin).all(axis=1))

    def moved(self, offset: ArrayLike) -> "Patch":
        return replace(self, positions=self.positions + offset)


def both_sides(patches: Sequence[Patch]) -> list[Patch]:
    return [*patches, *(patch.mirrored() for patch in patches)]


def mesh(name: str, patches: Sequence[Patch], material: bdae.Material) -> bdae.Mesh:
    """One draw call. The colours' red is the light; their blue starts at 0, since the game keeps scratches there.
    Only the vertices that a triangle uses are kept: the renderer shades every vertex in a draw's range."""
    starts = np.cumsum([0] + [len(patch.positions) for patch in patches])
    triangles = np.vstack([patch.triangles + start for patch, start in zip(patches, starts)])
    columns = zip(*((patch.positions, patch.normals, patch.uvs, patch.light) for patch in patches))
    used, triangles = np.unique(triangles, return_inverse=True)
    triangles = triangles.reshape(-1, 3)
    positions, normals, uvs, light = (values[used] for values in map(np.concatenate, columns))
    return bdae.Mesh(f"{name}-mesh", positions, [bdae.Group(triangles, material)], normals, uvs, np.outer(light, (1.0, 0, 0)))
