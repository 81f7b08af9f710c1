"""Emitters and forces: the particle systems that the engine plays from a scene file.

    smoke = ParticleSystem("pit_smoke", rate=12, life=2.5, size=(1.2, 1.2, 1.2), speed=(0.8, 0.2, 0, 1),
                           shape=Shape.SPHERE, shape_sizes=(0.5,), max_particles=40)
    lift = Wind("pit_draught", strength=0.0006)
    node = Node("pit", [ParticleSystemInstance(smoke, material, forces=["pit_forces"])],
                children=[Node("pit_forces", [lift])])

Force kinds are numbered 0 deflector, 1 gravity, 2 vortex, 3 wind. The offsets of the 400-byte emitter record are
those of the engine's SParticleSystem.
"""

import enum
import struct
from collections.abc import Sequence
from dataclasses import dataclass
from pathlib import Path

from Tools.formats.bdae.effects import Effect, External, Material, Parameter, binding_record, shader_pass
from Tools.formats.bdae.image import Link, Record, Table, floats
from Tools.formats.bdae.libraries import InstanceKind, Libraries, Library
from Tools.formats.bdae.meshes import Mesh

Vector = Sequence[float]

_EMITTER_SIZE = 400


class Shape(enum.IntEnum):
    BOX = 0  # sizes: depth (z), width (x), height (y)
    SPHERE = 1  # radius
    CYLINDER = 2  # radius, height
    POINT = 3
    GAUSSIAN = 4  # standard deviation
    CONE = 5  # sizes in the record's order: radius 1, height, radius 2
    LINE = 6  # length along z
    MESH = 7  # the id of the node whose mesh particles start on


class Renderer(enum.IntEnum):
    QUAD = 0
    MESH = 1
    STRIP = 2


class ForceKind(enum.IntEnum):
    DEFLECTOR = 0
    GRAVITY = 1
    VORTEX = 2
    WIND = 3


@dataclass(frozen=True)
class ParticleSystem:
    """An emitter. Times are seconds, angles degrees, distances world units; colours are RGBA bytes."""

    LIBRARY = Library.PARTICLE_SYSTEMS

    id: str
    name: str | None = None  # by default the id; the animated values are found by it
    max_particles: int = 16
    seed: int = 123456789  # 0 draws a new one at every restart
    shape: Shape = Shape.POINT
    shape_sizes: Vector = ()  # in the record's order for the shape: see Shape
    emitter_node: str = ""  # for Shape.MESH
    rate: float = 1.0  # particles per second
    rate_variation: tuple[float, float] = (0.0, 0.0)  # amplitude, frequency (0: random)
    discrete_rate: bool = False
    life: tuple[float, float, float] = (1.0, 0.0, 0.0)  # seconds, variation, frequency
    color: Sequence[int] = (255, 255, 255, 255)
    color_variation: Vector = (0, 0, 0, 0)  # hue in degrees, saturation, value, alpha
    color_variation_frequency: Vector = (0, 0, 0, 0)
    size: Vector = (1, 1, 1)
    size_variation: Vector = (0, 0, 0)
    size_variation_frequency: Vector = (0, 0, 0)
    size_scale: Vector = (1, 1, 1)
    uniform_size_variation: bool = False
    speed: Vector = (0, 0, 0, 1)  # speed, variation, frequency, scale
    direction: Vector = (0, 1, 0)
    direction_variation: Vector = (0, 0, 0)
    direction_variation_frequency: Vector = (0, 0, 0)
    inherit_velocity: float = 0.0
    direction_in_world: bool = False
    rotation_mode: int = 0  # 0 random, 1 given, 2 from the velocity
    align_to_velocity: bool = False
    rotation: Vector = (0, 0, 0)  # degrees, variation, frequency
    spin: Vector = (0, 0, 0, 1)  # degrees per second, variation, frequency, scale
    rotation_axis: Vector = (0, 0, 1)
    rotation_axis_variation: Vector = (0, 0, 0)
    rotation_axis_variation_frequency: Vector = (0, 0, 0)
    rotation_axis_local: bool = False
    pivot: Vector = (0, 0, 0)
    flip: tuple[int, int] = (0, 0)  # -1 at random, 0 never, 1 always; for u and v
    random_motion: Vector = (0, 0, 1, 0, 0)  # speed, variation, scale, change time, randomness
    tiles: tuple[int, int] = (1, 1)
    tile_selection: int = 0  # 0 in turn, 1 a running row, -1 at random
    distances: Vector = (0, 0, 1.8446744e19, 1.8446744e19)  # near clip, near fade, far fade, far clip
    custom_attribute: Vector | None = None
    color_period: float = 0.0
    texture_period: float = 0.0
    sort: int = 1  # 0 none, 1 far to near, 2 oldest first
    lod: tuple[float, float] = (50.0, 500.0)
    interpolate: bool = True
    skip_invisible: bool = True
    scale_with_node: bool = False
    scale_motion_with_node: bool = False
    local_space: bool = False
    renderer: Renderer = Renderer.QUAD
    orientation: int = 0  # how quads and strips turn: 0 to the camera, 3 fixed axes, 4 along the velocity
    orientation_local: bool = False
    orientation_axis: Vector = (0.5, 0, 0)
    orientation_up: Vector = (0, 0.5, 0)
    centre_vertex: bool = False
    particle_mesh: Mesh | None = None  # for Renderer.MESH
    strip_through_particles: bool = True
    trail_length: int = 10
    channels_enabled: bool = True  # the animated scales of size, speed, spin and random motion are used

    def _shape_values(self) -> object:
        if self.shape == Shape.MESH:
            return self.emitter_node
        counts = {Shape.BOX: 3, Shape.CONE: 3, Shape.CYLINDER: 2, Shape.SPHERE: 1, Shape.GAUSSIAN: 1, Shape.LINE: 1}
        count = counts.get(self.shape, 0)
        if len(self.shape_sizes) != count:
            raise ValueError(f"the emitter {self.id!r} of shape {self.shape.name} needs {count} sizes")
        return floats(self.shape_sizes) if count else None

    def _renderer_values(self, libraries: Libraries) -> object:
        match self.renderer:
            case Renderer.QUAD:
                flags = bytes([self.orientation, self.orientation_local, self.centre_vertex, 0])
                return Record(flags, floats(self.orientation_axis, self.orientation_up))
            case Renderer.STRIP:
                head = struct.pack("<hBBB3x", self.trail_length, self.strip_through_particles, self.orientation,
                                   self.orientation_local)
                return Record(head, floats(self.orientation_axis))
            case Renderer.MESH:
                if self.particle_mesh is None:
                    raise ValueError(f"the emitter {self.id!r} draws a mesh but names none")
                return libraries.url(self.particle_mesh)

    def record(self, libraries: Libraries) -> Record:
        red, green, blue, alpha = self.color
        enabled = int(self.channels_enabled)
        fields = {
            8: bytes([self.skip_invisible, self.scale_with_node, self.scale_motion_with_node, 0]),
            12: red << 24 | green << 16 | blue << 8 | alpha,
            16: floats(self.color_variation, self.color_variation_frequency),
            48: (self.max_particles, self.seed, int(self.shape), Link(self._shape_values())),
            64: floats(self.rate, *self.rate_variation),
            76: int(self.discrete_rate),
            80: floats(self.life),
            92: bytes([self.renderer, self.local_space, 0, 0]),
            96: Link(self._renderer_values(libraries)),
            100: floats(self.size, self.size_variation, self.size_variation_frequency, self.size_scale),
            148: bytes([self.uniform_size_variation, enabled, 0, 0]),
            152: floats(self.speed),
            168: bytes([enabled, 0, 0, 0]),
            172: floats(self.direction, self.direction_variation, self.direction_variation_frequency, self.inherit_velocity),
            212: bytes([self.direction_in_world, 0, 0, 0, self.rotation_mode, self.align_to_velocity, 0, 0]),
            220: floats(self.rotation, self.spin),
            248: bytes([enabled, 0, 0, 0, 0, self.rotation_axis_local, 0, 0]),
            256: floats(self.rotation_axis, self.rotation_axis_variation, self.rotation_axis_variation_frequency, self.pivot),
            304: struct.pack("<bbxx", *self.flip),
            308: floats(self.random_motion),
            328: bytes([enabled, 0, 0, 0]),
            332: struct.pack("<BBbx", *self.tiles, self.tile_selection),
            336: floats(self.distances),
            352: bytes([self.custom_attribute is not None, 0, 0, 0]),
            356: floats(self.custom_attribute or (1, 1, 1, 1)),
            372: bytes([enabled, 0, 0, 0]),
            376: floats(self.color_period, self.texture_period),
            384: bytes([self.sort, 0, 0, 0]),
            388: floats(self.lod),
            396: bytes([self.interpolate, 0, 0, 0]),
        }
        return Record(self.id, self.id if self.name is None else self.name, size=_EMITTER_SIZE, at=fields)


@dataclass(frozen=True)
class ParticleSystemInstance:
    """An emitter at its node, drawn with a material; `forces` names the nodes whose force nodes act on it."""

    system: ParticleSystem
    material: Material | External
    layer: int = 0
    forces: Sequence[str] = ()

    def instance(self, libraries: Libraries) -> tuple[InstanceKind, Record]:
        bindings = Table([binding_record(self.material, libraries)])
        forces = Table([f"#{node}" for node in self.forces])
        return InstanceKind.PARTICLE_SYSTEM, Record(None, libraries.url(self.system), Link(None), bindings, self.layer, forces)


@dataclass(frozen=True)
class _Force:
    """A force of a node. Its frame is the node's: Z is the force's axis and the deflector's normal."""

    LIBRARY = Library.FORCE_FIELDS
    KIND = ForceKind.GRAVITY

    id: str

    def values(self) -> object:
        raise NotImplementedError

    def record(self, libraries: Libraries) -> Record:
        absolute = getattr(self, "absolute", False)
        return Record(self.id, self.id, bytes([self.KIND, absolute, 0, 0]), Link(self.values()))

    def instance(self, libraries: Libraries) -> tuple[InstanceKind, Record]:
        return InstanceKind.FORCE_FIELD, Record(None, libraries.url(self))


@dataclass(frozen=True)
class Deflector(_Force):
    KIND = ForceKind.DEFLECTOR

    bounce: float = 1.0
    bounce_variation: float = 0.0
    scatter: float = 0.0
    friction: float = 0.0
    motion_transfer: float = 0.0
    width: float = 1.0
    height: float = 1.0
    absolute: bool = False

    def values(self) -> object:
        return floats(self.bounce, self.bounce_variation, self.scatter, self.friction, self.motion_transfer,
                      self.width, self.height)


@dataclass(frozen=True)
class Gravity(_Force):
    KIND = ForceKind.GRAVITY

    strength: float = 0.0  # thousands of units per second squared
    attenuation: float = 0.0
    radial: bool = False
    absolute: bool = False

    def values(self) -> object:
        return Record(floats(self.strength, self.attenuation), int(self.radial))


@dataclass(frozen=True)
class Vortex(_Force):
    KIND = ForceKind.VORTEX

    axial_strength: float = 0.0
    axial_damping: float = 0.0
    tangential_gain: float = 0.0
    tangential_radius: float = 0.0
    orbit_speed: float = 0.0
    attraction_radius: float = 0.0
    centripetal: bool = False
    clockwise: bool = False
    absolute: bool = False

    def values(self) -> object:
        return Record(
            floats(self.axial_strength, 0, 0, self.axial_damping, self.tangential_gain, self.tangential_radius, 0, 0,
                   self.orbit_speed, self.attraction_radius, 0, 0),
            bytes([self.centripetal, self.clockwise, 0, 0]),
        )


@dataclass(frozen=True)
class Wind(_Force):
    KIND = ForceKind.WIND

    strength: float = 0.0  # thousands of units per second
    attenuation: float = 0.0
    radial: bool = False
    turbulence: float = 0.0
    turbulence_scale: float = 0.0
    absolute: bool = False

    def values(self) -> object:
        return Record(floats(self.strength, self.attenuation), int(self.radial),
                      floats(self.turbulence, self.turbulence_scale, 0))


def particle_effect(shader: Path, blend: str = "alpha") -> Effect:
    """The effect that particles are drawn with: the vertex colour times the texture, tested against depth but not
    written to it, and seen from both sides. `shader` names the unlit shader pair."""
    pass_ = shader_pass(shader, "TEXTURED", blend=blend, depth="test", cull=False)
    return Effect(f"particles-{blend}", {"Default": pass_}, [Parameter("Texture")])
