"""Nodes, and what they can show besides plain meshes."""

import enum
import math
from collections.abc import Sequence
from dataclasses import dataclass

import numpy as np

from Tools.formats.bdae.effects import Material, binding_record
from Tools.formats.bdae.image import Link, Record, Table, floats
from Tools.formats.bdae.libraries import Instance, InstanceKind, Libraries, Library
from Tools.formats.bdae.meshes import Mesh

Vector = Sequence[float]

_CURVE_CONTROLLER = 3


def axis_angle(axis: Vector, radians: float) -> tuple[float, ...]:
    """A rotation as nodes take it: the quaternion x, y, z, w."""
    return (*np.divide(axis, np.linalg.norm(axis)) * math.sin(radians / 2), math.cos(radians / 2))


def instance_table(instances: Sequence[Instance], libraries: Libraries) -> Table:
    return Table([Record(kind, Link(data)) for kind, data in (each.instance(libraries) for each in instances)])


@dataclass(frozen=True)
class Billboard:
    """Turns a node's `front` to the camera, about its parent's position."""

    front: Vector = (0, 0, 1)
    up: Vector = (0, 1, 0)
    about_up_only: bool = False
    parallel_to_screen: bool = False

    def record(self) -> Record:
        return Record(2 * self.about_up_only, 2 * self.parallel_to_screen, floats(self.front, self.up))


@dataclass(eq=False)
class Node:
    id: str
    instances: Sequence[Instance] = ()
    children: Sequence["Node"] = ()
    position: Vector = (0, 0, 0)
    rotation: Vector = (0, 0, 0, 1)
    scale: Vector = (1, 1, 1)
    name: str | None = None  # by default the id, as is the scope id
    scope_id: str | None = None
    visible: bool = True
    billboard: Billboard | None = None
    extra: object = None  # any field of a record, for the application

    def record(self, libraries: Libraries) -> Record:
        return Record(
            self.id,
            self.id if self.name is None else self.name,
            self.id if self.scope_id is None else self.scope_id,
            floats(self.position, self.rotation, self.scale),
            self.visible,
            Table([child.record(libraries) for child in self.children]),
            instance_table(self.instances, libraries),
            Link(self.extra),
            Link(self.billboard and self.billboard.record()),
            size=80,
        )


@dataclass(frozen=True)
class Camera:
    LIBRARY = Library.CAMERAS

    id: str
    fovy: float = math.radians(60)
    aspect_ratio: float = 16 / 9
    near: float = 0.1
    far: float = 1000.0
    half_height: float | None = None  # makes the view orthographic
    up: Vector = (0, 1, 0)
    direction: Vector = (0, 0, -1)
    target: str | None = None  # the id of a node to follow

    def record(self, libraries: Libraries) -> Record:
        lens = floats(self.half_height or self.fovy, self.aspect_ratio, self.near, self.far, self.up, self.direction)
        return Record(self.id, bool(self.half_height), lens, f"#{self.target}" if self.target else "", size=52)

    def instance(self, libraries: Libraries) -> tuple[InstanceKind, Record]:
        return InstanceKind.CAMERA, Record(None, libraries.url(self))


class LightKind(enum.IntEnum):
    AMBIENT = 0
    POINT = 1
    SPOT = 2
    DIRECTIONAL = 3


@dataclass(frozen=True)
class Light:
    """Shaders get the Z axis of its node as its direction."""

    LIBRARY = Library.LIGHTS

    id: str
    kind: LightKind = LightKind.DIRECTIONAL
    color: Sequence[int] = (255, 255, 255, 255)
    intensity: float = 1.0
    attenuation: Vector = (1, 0, 0)  # constant, linear, quadratic
    cone: tuple[float, float] = (0, 45)  # inner and outer angle in degrees
    falloff: float = 2.0
    layer: int = 0

    def record(self, libraries: Libraries) -> Record:
        parameters = Link(floats(self.attenuation, self.cone, self.falloff))
        return Record(self.id, 0, self.kind, bytes([*self.color, 255][:4]), float(self.intensity), at={44: parameters})

    def instance(self, libraries: Libraries) -> tuple[InstanceKind, Record]:
        return InstanceKind.LIGHT, Record(None, libraries.url(self), self.layer)


@dataclass(frozen=True)
class ScreenSprite:
    """A quad of a fixed size on the screen, such as a flare."""

    LIBRARY = Library.SCREEN_SPRITES

    id: str
    material: Material
    width: float
    height: float
    spin_rate: float = 0.0  # half turns for each 50 units of distance
    spin_offset: float = 0.0  # radians

    def record(self, libraries: Libraries) -> Record:
        return Record(self.id, self.id, floats(self.width, self.height, self.spin_rate, self.spin_offset), size=36)

    def instance(self, libraries: Libraries) -> tuple[InstanceKind, Record]:
        return InstanceKind.SCREEN_SPRITE, Record(None, libraries.url(self), 0, Table([binding_record(self.material, libraries)]))


@dataclass(frozen=True)
class NodeInstance:
    """A copy of a node of this file, or of a file in or below its directory."""

    node: str
    file: str | None = None

    def instance(self, libraries: Libraries) -> tuple[InstanceKind, Record]:
        return InstanceKind.NODE, Record(self.file, "#" + self.node)


@dataclass(frozen=True)
class Command:
    """A shape that carries an instruction for the application."""

    LIBRARY = Library.COMMANDS

    id: str
    mesh: Mesh
    command: str
    argument: str = ""

    def record(self, libraries: Libraries) -> Record:
        return Record(self.id, libraries.url(self.mesh), self.command, self.argument, size=32)

    def instance(self, libraries: Libraries) -> tuple[InstanceKind, Record]:
        return InstanceKind.COMMAND, Record(libraries.index(self))


@dataclass(frozen=True)
class LodCurve:
    """The limits between levels of detail: rising distances, or with `by_area` falling areas on the screen."""

    LIBRARY = Library.CONTROLLERS

    id: str
    thresholds: Sequence[float]
    hysteresis: float = 0.0
    by_area: bool = False

    def record(self, libraries: Libraries) -> Record:
        levels = len(self.thresholds) + 1
        curve = Record(self.by_area, levels, Link(floats(self.thresholds, 0)), Link(floats([self.hysteresis] * levels)))
        return Record(_CURVE_CONTROLLER, self.id, Link(curve))


@dataclass(frozen=True)
class LodMeshes:
    """One mesh for each level of a curve, the finest first."""

    curve: LodCurve
    levels: Sequence[Instance]

    def instance(self, libraries: Libraries) -> tuple[InstanceKind, Record]:
        return InstanceKind.LOD_MESH_GROUP, Record(libraries.url(self.curve), instance_table(self.levels, libraries))


@dataclass(frozen=True)
class LodTree:
    """A coarse node that gives way to finer trees. The top one names its curve and the file that holds it."""

    node: Node
    children: Sequence["LodTree"] = ()
    further_nodes: Sequence[Node] = ()  # shown together with the children
    curve_file: str = ""
    curve: str = ""

    def instance(self, libraries: Libraries) -> tuple[InstanceKind, Record]:
        further = Table([node.record(libraries) for node in self.further_nodes])
        children = instance_table(self.children, libraries)
        return InstanceKind.LOD_TREE, Record(self.curve_file, "#" + self.curve, self.node.record(libraries), further, children, size=108)
