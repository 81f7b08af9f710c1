"""Static geometry, from NumPy arrays."""

import enum
from collections.abc import Sequence
from dataclasses import dataclass

import numpy as np
from numpy.typing import ArrayLike

from Tools.formats.bdae.effects import External, Material, binding_record
from Tools.formats.bdae.image import Block, Link, Record, Table, floats
from Tools.formats.bdae.libraries import InstanceKind, Libraries, Library

_COMPONENT_TYPES = [np.dtype(name) for name in ("i1", "u1", "<i2", "<u2", "<i4", "<u4", "<f4")]
_SHORT_RANGE = 32767
# The attributes in the order of a group record's source numbers.
_SLOTS = ["position", "normal", "color0", "color1"] + [f"{name}{i}" for name in ("uv", "binormal", "tangent") for i in range(4)]


class Primitive(enum.IntEnum):
    TRIANGLES = 0
    TRIANGLE_STRIP = 1
    LINES = 2
    LINE_STRIP = 3
    LINE_LOOP = 4


@dataclass(eq=False)
class Group:
    """The part of a mesh that is drawn with one material. Front faces wind counter-clockwise."""

    indices: ArrayLike  # of any shape, into the mesh's vertices
    material: Material | External | None = None
    primitive: Primitive = Primitive.TRIANGLES

    def vertex_range(self) -> tuple[int, int]:
        """The first and the last vertex used."""
        return int(np.min(self.indices)), int(np.max(self.indices))

    def record(self, sources: Sequence[str], vertex_count: int) -> Record:
        first, last = self.vertex_range()
        if first < 0 or last >= vertex_count:
            raise ValueError(f"indices reach from {first} to {last}, but there are {vertex_count} vertices")
        indices = (np.ravel(self.indices) - first).astype("<u4" if last - first + 1 > 0xFFFF else "<u2")
        numbers = np.array([sources.index(slot) if slot in sources else -1 for slot in _SLOTS] + [-1, -1, 0, 0], "i1")
        return Record(self.primitive, 0, 0, numbers, first, last, len(indices), Block(indices), size=72)


@dataclass(frozen=True)
class _Source:
    values: np.ndarray
    scale_offset: np.ndarray | None = None

    @staticmethod
    def of(values: ArrayLike, quantize: bool = False) -> "_Source":
        values = np.asarray(values, "<f4")
        if not quantize:
            return _Source(values)
        low, high = values.min(axis=0), values.max(axis=0)
        offset = (low + high) / 2
        scale = np.where(high > low, (high - low) / (2 * _SHORT_RANGE), 1)
        missing = 3 - values.shape[1]
        stored = np.rint((values - offset) / scale).clip(-_SHORT_RANGE, _SHORT_RANGE).astype("<i2")
        return _Source(stored, floats(scale, [1] * missing, offset, [0] * missing))

    def padded_bytes(self) -> np.ndarray:
        """One row for each vertex, a whole number of words long."""
        rows = np.ascontiguousarray(self.values).view("u1")
        return np.pad(rows, ((0, 0), (0, -rows.shape[1] % 4)))


def _layers(arrays: ArrayLike | None) -> list[np.ndarray]:
    """None, one array of rows, or several."""
    if arrays is None:
        return []
    return [np.asarray(arrays)] if np.ndim(arrays[0]) == 1 else [np.asarray(array) for array in arrays]


def _color_bytes(colors: np.ndarray) -> np.ndarray:
    stored = colors.astype("u1") if colors.dtype.kind in "iu" else np.rint(colors.clip(0, 1) * 255).astype("u1")
    return np.pad(stored, ((0, 0), (0, 4 - stored.shape[1])), constant_values=255)


@dataclass(eq=False)
class Mesh:
    """Arrays with one row for each vertex. A node shows a mesh as it is, or through a MeshInstance.

    `uvs`, `tangents` and `binormals` are one array or up to four; `colors` one or two, as RGB or RGBA, either
    floats from 0 to 1 or integers from 0 to 255. Keep the vertices of a group together: it spans all between them.
    """

    LIBRARY = Library.GEOMETRIES

    id: str
    positions: ArrayLike
    groups: Sequence[Group]
    normals: ArrayLike | None = None
    uvs: ArrayLike | None = None
    colors: ArrayLike | None = None
    tangents: ArrayLike | None = None
    binormals: ArrayLike | None = None
    quantize: bool = False  # stores positions and texture coordinates as 16-bit integers

    def _sources(self) -> dict[str, _Source]:
        sources = {"position": _Source.of(self.positions, self.quantize)}
        sources |= {f"uv{i}": _Source.of(layer, self.quantize) for i, layer in enumerate(_layers(self.uvs))}
        sources |= {"normal": _Source.of(layer) for layer in _layers(self.normals)}
        sources |= {f"color{i}": _Source(_color_bytes(layer)) for i, layer in enumerate(_layers(self.colors))}
        sources |= {f"tangent{i}": _Source.of(layer) for i, layer in enumerate(_layers(self.tangents))}
        sources |= {f"binormal{i}": _Source.of(layer) for i, layer in enumerate(_layers(self.binormals))}
        for name, source in sources.items():
            if name not in _SLOTS or len(source.values) != len(self.positions) or not np.isfinite(source.values).all():
                raise ValueError(f"the mesh {self.id!r} cannot hold its {name} array")
        return sources

    def record(self, libraries: Libraries) -> Record:
        named = self._sources()
        sources = list(named.values())
        columns = [source.padded_bytes() for source in sources]
        offsets = np.cumsum([0] + [column.shape[1] for column in columns]).tolist()
        stride = offsets.pop()
        positions = np.asarray(self.positions)
        data = Record(
            0,
            len(positions),
            Table([stride] * len(sources)),
            Table(offsets),
            Table([_COMPONENT_TYPES.index(source.values.dtype) for source in sources]),
            Table([source.values.shape[1] for source in sources]),
            Table([Link(source.scale_offset) for source in sources]),
            Block(np.hstack(columns)),
            0,
            Table([group.record(list(named), len(positions)) for group in self.groups]),
            floats(positions.min(axis=0), positions.max(axis=0)),
            size=104,
        )
        return Record(self.id, 0, 0, Link(Block(data)))

    def instance(self, libraries: Libraries) -> tuple[InstanceKind, Record]:
        return MeshInstance(self).instance(libraries)


def mesh_instance_record(
    libraries: Libraries, url: str, materials: Sequence[Material | External], layer: int = 0, visible: bool = True, file: str | None = None
) -> Record:
    """The data of a geometry or controller instance, with one material for each group."""
    if any(material is None for material in materials):
        raise ValueError(f"a group of {url} has no material")
    return Record(file, url, 0, Table([binding_record(material, libraries) for material in materials]), layer, visible)


@dataclass(eq=False)
class MeshInstance:
    mesh: Mesh | External
    materials: Sequence[Material | External] | None = None  # by default those of the mesh's groups
    layer: int = 0
    visible: bool = True

    def instance(self, libraries: Libraries) -> tuple[InstanceKind, Record]:
        file, url = (self.mesh.file, self.mesh.url) if isinstance(self.mesh, External) else (None, libraries.url(self.mesh))
        materials = [group.material for group in self.mesh.groups] if self.materials is None else self.materials
        return InstanceKind.GEOMETRY, mesh_instance_record(libraries, url, materials, self.layer, self.visible, file)


def smooth_normals(positions: ArrayLike, triangles: ArrayLike) -> np.ndarray:
    """For each vertex the mean normal of its triangles, weighted by their areas."""
    positions, triangles = np.asarray(positions, float), np.reshape(triangles, (-1, 3))
    a, b, c = positions[triangles.T]
    normals = np.zeros_like(positions)
    np.add.at(normals, triangles, np.cross(b - a, c - a)[:, np.newaxis])
    lengths = np.linalg.norm(normals, axis=1, keepdims=True)
    return normals / np.where(lengths > 0, lengths, 1)


def merge(id: str, meshes: Sequence[Mesh]) -> Mesh:
    """One mesh from triangle meshes with the same attributes, with one group for each material."""
    parts: dict[str | None, list[tuple[Mesh, Group]]] = {}
    for mesh in meshes:
        for group in mesh.groups:
            key = group.material.url if isinstance(group.material, External) else group.material and group.material.id
            parts.setdefault(key, []).append((mesh, group))

    groups, picks, vertex_count = [], [], 0
    for members in parts.values():
        indices = []
        for mesh, group in members:
            used, renumbered = np.unique(np.ravel(group.indices), return_inverse=True)
            indices.append(renumbered + vertex_count)
            picks.append((mesh, used))
            vertex_count += len(used)
        groups.append(Group(np.concatenate(indices), members[0][1].material))

    def gather(attribute: str) -> list[np.ndarray] | None:
        rows = [[layer[used] for layer in _layers(getattr(mesh, attribute))] for mesh, used in picks]
        if attribute == "colors":
            rows = [list(map(_color_bytes, layers)) for layers in rows]
        return [np.concatenate(layer) for layer in zip(*rows, strict=True)] or None

    normals = gather("normals")
    layered = {name: gather(name) for name in ("uvs", "colors", "tangents", "binormals")}
    return Mesh(id, gather("positions")[0], groups, normals and normals[0], **layered, quantize=meshes[0].quantize)
