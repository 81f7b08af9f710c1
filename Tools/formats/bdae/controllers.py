"""Meshes that deform: morphs, skins, and figures of interchangeable skins. A node shows each as it shows a mesh."""

from collections.abc import Sequence
from dataclasses import dataclass

import numpy as np
from numpy.typing import ArrayLike

from Tools.formats.bdae.image import Block, Link, Record, Table, floats
from Tools.formats.bdae.libraries import InstanceKind, Libraries, Library
from Tools.formats.bdae.meshes import Group, Mesh, mesh_instance_record

_SKIN_CONTROLLER = 0
_MORPH_CONTROLLER = 1
_MAX_INFLUENCES = 4
_MAX_JOINTS = 256
_INFLUENCE = np.dtype([("weight", "<f4"), ("vertex", "<u2"), ("reserved", "<u2")])


def _controller_instance(controller: "Morph | Skin", libraries: Libraries) -> tuple[InstanceKind, Record]:
    materials = [group.material for group in controller.groups]
    return InstanceKind.CONTROLLER, mesh_instance_record(libraries, libraries.url(controller), materials, controller.layer)


@dataclass(eq=False)
class Morph:
    """Blends the positions and normals of meshes that have the base's vertices and groups."""

    LIBRARY = Library.CONTROLLERS

    id: str
    base: Mesh
    targets: Sequence[Mesh]
    weights: Sequence[float] | None = None  # at rest; by default 0
    relative: bool = False  # the targets are offsets from the base, not shapes
    layer: int = 0

    @property
    def groups(self) -> Sequence[Group]:
        return self.base.groups

    def record(self, libraries: Libraries) -> Record:
        ranges = [group.vertex_range() for group in self.groups]
        if any([group.vertex_range() for group in target.groups] != ranges for target in self.targets):
            raise ValueError(f"a target of the morph {self.id!r} does not match its base")
        targets = Table([libraries.index(target) for target in self.targets])
        weights = Table(list(floats(np.zeros(len(self.targets)) if self.weights is None else self.weights)))
        return Record(_MORPH_CONTROLLER, self.id, Link(Block(Record(libraries.url(self.base), self.relative, 0, 0, targets, weights))))

    instance = _controller_instance


@dataclass(eq=False)
class Skin:
    """Moves each vertex with up to four joints. Matrices are 4x4 arrays for column vectors."""

    LIBRARY = Library.CONTROLLERS

    id: str
    source: Mesh | Morph
    joints: Sequence[str]  # the scope ids of nodes
    bind_poses: ArrayLike  # the world matrix of each joint when the mesh is at rest
    joint_indices: ArrayLike  # for each vertex a row of indices into `joints`,
    weights: ArrayLike  # and a row of their weights
    bind_shape: ArrayLike | None = None  # the world matrix of the mesh at rest
    joint_boxes: bool = True  # otherwise the mesh is bounded by the positions of its joints alone
    layer: int = 0

    @property
    def groups(self) -> Sequence[Group]:
        return self.source.groups

    def record(self, libraries: Libraries) -> Record:
        indices, weights = np.asarray(self.joint_indices), np.asarray(self.weights, "<f4")
        fits = len(self.joints) <= _MAX_JOINTS and 0 <= indices.min() and indices.max() < len(self.joints)
        if not fits or indices.shape != weights.shape or weights.shape[1] > _MAX_INFLUENCES:
            raise ValueError(f"the skin {self.id!r} cannot hold its influences")
        bind_shape = np.identity(4) if self.bind_shape is None else np.asarray(self.bind_shape)
        to_joints = np.linalg.inv(self.bind_poses) @ bind_shape

        stream = np.hstack([np.pad(indices.astype("u1"), ((0, 0), (0, _MAX_INFLUENCES - indices.shape[1]))), weights.copy().view("u1")])
        lists = [Table([self._influences(group, joint) for joint in range(len(self.joints))]) for group in self.groups]
        data = Record(
            len(self.joints),
            Link(floats(to_joints.swapaxes(1, 2))),
            floats(bind_shape.T),
            libraries.url(self.source),
            Table(self.joints),
            Block(stream),
            Block(lists),
            self.joint_boxes,
            Link(self._boxes(to_joints) if self.joint_boxes else None),
            0,
            weights.shape[1],
            size=140,
        )
        return Record(_SKIN_CONTROLLER, self.id, Link(Block(data)))

    def _weights_of(self, joint: int) -> np.ndarray:
        return np.where(np.equal(self.joint_indices, joint), self.weights, 0).sum(axis=1)

    def _influences(self, group: Group, joint: int) -> Table:
        first, last = group.vertex_range()
        if last - first > 0xFFFF:
            raise ValueError(f"a group of the skin {self.id!r} has too many vertices")
        weights = self._weights_of(joint)[first : last + 1]
        return Table(np.array([(weights[vertex], vertex, 0) for vertex in np.flatnonzero(weights)], _INFLUENCE))

    def _shapes(self) -> np.ndarray:
        """The positions at rest and, for a morph, with each target at its full weight."""
        if isinstance(self.source, Mesh):
            return np.array([self.source.positions])
        base = np.asarray(self.source.base.positions)
        return np.array([base] + [target.positions + base * self.source.relative for target in self.source.targets])

    def _boxes(self, to_joints: np.ndarray) -> np.ndarray:
        """In the space of each joint, the box around the vertices that it moves."""
        limit = np.finfo("f4").max
        boxes = []
        for joint, matrix in enumerate(to_joints):
            points = self._shapes()[:, self._weights_of(joint) != 0].reshape(-1, 3) @ matrix[:3, :3].T + matrix[:3, 3]
            boxes.append(floats(points.min(axis=0, initial=limit), points.max(axis=0, initial=-limit)))
        return floats(*boxes)

    instance = _controller_instance


@dataclass(frozen=True)
class Category:
    """One slot of a modular figure."""

    name: str
    options: Sequence[Skin]
    default: Skin | None = None

    def record(self, libraries: Libraries) -> Record:
        options = Table([Record(kind, Link(data)) for kind, data in (option.instance(libraries) for option in self.options)])
        return Record(self.name, libraries.url(self.default) if self.default else "", options)


@dataclass(frozen=True)
class ModularSkin:
    categories: Sequence[Category]
    layer: int = 0

    def instance(self, libraries: Libraries) -> tuple[InstanceKind, Record]:
        return InstanceKind.MODULAR_SKIN, Record(Table([category.record(libraries) for category in self.categories]), 0, 0, self.layer)
