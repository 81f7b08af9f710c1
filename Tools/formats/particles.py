"""Writer of the effect library: a little-endian directory, then the effects as a big-endian stream.

Times are milliseconds, angles degrees, and velocities units per millisecond. A range leaves out its upper end.
"""

import enum
import struct
from collections.abc import Sequence
from dataclasses import dataclass, field

from Tools.formats.binary_stream import BinaryStream, Color, Strings, Vector

Range = tuple[int, int]
Layer = tuple[float, float, float, float, float, float]
"""For quads left, bottom, right, top and two spares; for triangles three texture coordinates."""
Keys = list[tuple[float, ...]]
"""Each key is a fraction of the particle's life, then the value."""

NEVER = (-1, -1)

_TEXTURE_PARAMETER = 2
_INTEGER_VALUE = 1
_FLOAT_VALUE = 5


class Version(enum.IntEnum):
    """Named for what they added."""

    OLDEST = 0x20006
    PARAMETERS = 0x20009
    ATLAS = 0x2000A
    LAYER_COUNT = 0x2000C
    ATTACHED_SCENE = 0x2000D
    TECHNIQUE_INDEX = 0x2000F
    SOUNDS = 0x20010
    FOLLOW_CURVE = 0x20012
    TECHNIQUE_NAME = 0x20013
    NEWEST = 0x20014


class Shape(enum.IntEnum):
    POINT = 0
    BOX = 1
    SPHERE = 2
    RING = 3
    CYLINDER = 4


class Kind(enum.IntEnum):
    ORIENTED_QUAD = 0
    FACING_QUAD = 1
    ALIGNED_QUAD = 2
    ORIENTED_TRIANGLE = 3
    FACING_TRIANGLE = 4
    ALIGNED_TRIANGLE = 5
    MESH = 6


@dataclass
class Zone:
    shape: Shape = Shape.POINT
    centre: Vector = (0, 0, 0)
    size: Vector = (0, 0, 0)  # of a box
    radii: tuple[float, float] = (0, 0)  # inner and outer, of the round shapes
    height: float = 0  # of a cylinder

    def floats(self) -> tuple[float, ...]:
        extents = {Shape.POINT: (), Shape.BOX: self.size, Shape.CYLINDER: (*self.radii, self.height)}
        return (*self.centre, *extents.get(self.shape, self.radii))


@dataclass
class Attractor:
    KIND = 1

    point: Vector
    strength: float  # units per second
    attract: bool = True
    axes: tuple[bool, bool, bool] = (True, True, True)
    window: tuple[float, float] = (0, 1)  # fractions of the life


@dataclass
class Gravity:
    KIND = 2

    acceleration: Vector  # velocity gained each second
    window: Range = (0, 100)  # percent of the life


@dataclass
class Orbit:
    KIND = 3

    centre: Vector
    min_speeds: Vector  # thousandths of a degree per second
    max_speeds: Vector
    window: Range = (0, 100)


@dataclass
class Spin:
    KIND = 4

    speed: Range  # degrees per second
    window: Range = (0, 100)


@dataclass
class Atlas:
    columns: int
    rows: int
    cycle: int


@dataclass
class Sound:
    name: str
    values: tuple[int, int, int] = (0, 0, 0)
    flag: bool = False


@dataclass
class Emitter:
    """The colour, size and velocity curves put the particle's own value in place of those of their first two keys."""

    name: str
    rate: Range  # particles per second
    life: Range

    material: str = "Unlit Textured Blend"
    material_file: str = ""  # empty for a built-in material
    technique: str = "Default"
    technique_index: int = 0  # for the versions before TECHNIQUE_NAME
    parameters: dict[str, str | int | float] = field(default_factory=dict)  # a text is a texture's path
    render_target_mask: int = 0

    zone: Zone = field(default_factory=Zone)
    world_space: bool = True
    interpolate_spawn: bool = False
    velocity: Vector = (0, 0, 0)
    speed_variation: int = 0  # percent
    spread: tuple[int, int, int] = (0, 0, 0)  # about x, y and z
    start_delay: int = 0
    duration: Range = NEVER
    restart_delay: Range = NEVER

    kind: Kind = Kind.FACING_QUAD
    alignment: int = 1  # the axis of the aligned kinds
    orientation: Vector = (0, 0, 0)
    follow_motion: bool = False  # sprites point the way they move on the screen
    size: tuple[float, float] = (1, 1)
    size_variation: int = 0  # percent
    angle: Range = (0, 0)
    colours: tuple[Color, Color] = ((255, 255, 255, 255),) * 2
    atlas: Atlas | None = None
    layers: list[Layer] = field(default_factory=lambda: [(0, 1, 1, 0, 0, 0)])
    rendering_layer: int = 0
    visibility_hook: bool = False

    colour_curve: Keys | None = None
    size_curve: Keys | None = None
    velocity_curve: Keys | None = None
    follow_curve: Keys | None = None  # by default, particles in the emitter's space go with it
    affectors: list[Attractor | Gravity | Orbit | Spin] = field(default_factory=list)

    attached_scene: str = ""
    tag: str = ""  # of mesh particles, their scene file
    sounds: list[Sound] = field(default_factory=list)


@dataclass
class Effect:
    name: str
    emitter: list[Emitter]


def pack(effects: Sequence[Effect], version: int = Version.NEWEST, strings: Strings = Strings.NARROW_TABLE) -> bytes:
    """The library file. What `version` has no place for is left out."""
    writer = _RecordWriter(strings, version)
    directory = b""
    for effect in effects:
        name = effect.name.encode()
        directory += struct.pack(f"<I{len(name)}sI", len(name), name, writer.position)
        writer.write_effect(effect)
    block = writer.finish()
    return struct.pack("<3I", version, 0, len(effects)) + directory + struct.pack("<I", len(block)) + block


class _RecordWriter(BinaryStream):
    def __init__(self, strings: Strings, version: int):
        super().__init__(strings)
        self._version = version

    def write_effect(self, effect: Effect) -> None:
        self.write_string(effect.name)
        self.write_int(len(effect.emitter))
        for emitter in effect.emitter:
            self.write_string(emitter.name)
            self._material(emitter)
            self._emission(emitter)
            self._appearance(emitter)
            self._layers(emitter)
            self._extras(emitter)
            self._changes(emitter)

    def _ints(self, *values: int) -> None:
        for value in values:
            self.write_int(value)

    def _floats(self, *values: float) -> None:
        for value in values:
            self.write_float(value)

    def _bytes(self, *values: int) -> None:
        for value in values:
            self.write_byte(value)

    def _keys(self, keys: Keys, components: int) -> None:
        self.write_int(len(keys))
        for key in keys:
            if len(key) != 1 + components:
                raise ValueError(f"the key {key} needs a time and {components} values")
            self._floats(*key)

    def _material(self, emitter: Emitter) -> None:
        self.write_string(emitter.material_file)
        self.write_string(emitter.material)
        if self._version >= Version.TECHNIQUE_NAME:
            self.write_string(emitter.technique)
        elif self._version >= Version.TECHNIQUE_INDEX:
            self.write_int(emitter.technique_index)

        if self._version < Version.PARAMETERS:
            self.write_string(next((value for value in emitter.parameters.values() if isinstance(value, str)), ""))
            return
        self._ints(len(emitter.parameters), emitter.render_target_mask)
        for name, value in emitter.parameters.items():
            self.write_string(name)
            self._ints(*{str: (_TEXTURE_PARAMETER, 0), int: (0, _INTEGER_VALUE), float: (0, _FLOAT_VALUE)}[type(value)])
            self.write(value)

    def _emission(self, emitter: Emitter) -> None:
        self.write_int(emitter.zone.shape)
        self._floats(*emitter.zone.floats())
        if self._version >= Version.ATTACHED_SCENE:
            self.write_string(emitter.attached_scene)
        self.write_byte(emitter.world_space)
        self._floats(*emitter.velocity)
        self._ints(emitter.speed_variation, *emitter.rate, *emitter.duration, *emitter.restart_delay, emitter.start_delay)
        about_x, about_y, about_z = emitter.spread
        self._ints(about_y, about_x, about_z)
        self.write_byte(emitter.interpolate_spawn)

    def _appearance(self, emitter: Emitter) -> None:
        self._bytes(emitter.visibility_hook, emitter.kind)
        self.write_int(emitter.alignment)
        self._floats(*emitter.size, *emitter.orientation)
        self.write_int(emitter.size_variation)
        for red, green, blue, alpha in emitter.colours:
            self._bytes(alpha, red, green, blue)
        self._ints(*emitter.life, *emitter.angle)

    def _layers(self, emitter: Emitter) -> None:
        if self._version >= Version.ATLAS:
            atlas = emitter.atlas or Atlas(1, 1, 1)
            self._bytes(emitter.atlas is not None, atlas.columns, atlas.rows)
            self.write_int(atlas.cycle)
        if self._version >= Version.LAYER_COUNT:
            self.write(emitter.layers, list[Layer])
        else:
            self._floats(*emitter.layers[0])

    def _extras(self, emitter: Emitter) -> None:
        self.write_byte(emitter.follow_motion)
        self.write_int(emitter.rendering_layer)
        self.write_string(emitter.tag)
        if self._version >= Version.SOUNDS:
            self.write(emitter.sounds, list[Sound])

    def _changes(self, emitter: Emitter) -> None:
        for keys, components in ((emitter.colour_curve, 4), (emitter.size_curve, 2), (emitter.velocity_curve, 3)):
            self.write_byte(keys is not None)
            if keys is not None:
                self._keys(keys, components)

        self.write_int(len(emitter.affectors))
        for affector in emitter.affectors:
            self.write_int(affector.KIND)
            self.write(affector)

        if self._version >= Version.FOLLOW_CURVE:
            for channel in (emitter.follow_curve or [(0, not emitter.world_space)], [], []):
                self._keys(channel, 1)
