"""The components of scene objects. A class's name gives its type hash; its fields stand in stored order."""

from dataclasses import dataclass, field

from Tools.formats.binary_stream import Color, Vector


@dataclass
class Base:
    """Where an object is placed. An object without one is dropped."""

    enabled: bool = True
    id: int = 0  # Within its layer.
    position: Vector = (0.0, 0.0, 0.0)
    rotation: Vector = (0.0, 0.0, 0.0)  # Euler angles in degrees.
    scale: Vector = (1.0, 1.0, 1.0)
    visible: bool = True


@dataclass
class Mesh:
    file_name: str = ""  # A scene file; empty for none.
    flag: bool = False  # Loads it with loading option 64.


@dataclass
class CarMesh:
    """A parked car."""

    car_name: str = ""
    value: int = 0  # The paint that the car is shown in.


@dataclass
class Effect:
    effect_name: str = ""
    flag: bool = False


@dataclass
class Script:
    script_name: str = ""  # The text of its Lua script; empty for none.


@dataclass
class FilterNode:
    node_name: str = ""
    weight: float = 0.0


@dataclass
class AnimationFilter:
    nodes: list[FilterNode] = field(default_factory=list)


@dataclass
class SkeletalAnimation:
    string1: str = ""  # The animation library.
    string2: str = ""  # The clip played at first.
    float_: float = 0.0  # The speed of that clip.
    flag1: bool = False  # That clip loops.
    flag2: bool = False  # Plays through a mixer.
    flag3: bool = False  # Blends between clips.
    flag4: bool = False
    string3: str = ""  # A scene file.
    filters: list[AnimationFilter] = field(default_factory=list)
    flag5: bool = False


@dataclass
class FunctionalAnimation:
    """Moves the object's mesh between two points."""

    from_: Vector = (0.0, 0.0, 0.0)
    to: Vector = (0.0, 0.0, 0.0)
    animation_type: int = 0
    interpolation: int = 0  # One less than the animator's value.
    duration: float = 0.0  # s


@dataclass
class ParamFloat:
    value: float = 0.0


@dataclass
class CameraZoneData:
    """A camera placement that a trigger box switches to."""

    camera_id: int = 0  # Id of the object whose trigger box is the zone.
    value1: int = 0  # The kind of camera.
    flag1: bool = False  # The camera keeps its target.
    flag2: bool = False  # The view is chosen at random.
    value2: int = 0  # The view, 0 to 4.
    float_: float = 0.0  # The zone's own value.


@dataclass
class PreviewCamera(CameraZoneData):
    pass


@dataclass
class RaceEndCamera(CameraZoneData):
    pass


@dataclass
class SpeedZoneFilter:
    """Replaces a speed zone's values for one tier or one car."""

    key: int = 0  # The tier (0 for all) or the car id.
    exclude: bool = False
    speed_factor: float = 1.0
    target_speed: float = -1.0  # Negative for none.
    zone_value: int = 0


@dataclass
class SpeedZoneInfo:
    """Changes the target speed of computer drivers within the object's box."""

    float1: float = 1.0  # Multiplies the car's speed factor.
    float2: float = -1.0  # The target speed; negative for none.
    value1: int = 0  # Handed to the car as its braking count.
    flag1: bool = False  # Changes neither speed nor factor.
    flag2: bool = False  # A car has this flag when all the zones around it do.
    variant: int = 0  # Driving direction: 0 both, 1 forward, 2 reversed.
    value2: int = 0  # The tier of the cars it applies to; 0 for all.
    tier_filters: list[SpeedZoneFilter] = field(default_factory=list)
    car_filters: list[SpeedZoneFilter] = field(default_factory=list)


@dataclass
class EditorMesh:
    pass


@dataclass
class EditorObject:
    """Marks an object that exists only in the level editor."""


@dataclass(frozen=True)
class BoxFace:
    value: int = 0
    color: Color = (0, 0, 0, 0)


@dataclass
class BuiltinBox:
    """The extent of a speed zone."""

    size: Vector = (0.0, 0.0, 0.0)
    faces: tuple[BoxFace, BoxFace, BoxFace, BoxFace, BoxFace, BoxFace] = (BoxFace(),) * 6


@dataclass
class BuiltinCollisionBox:
    """The extent of a trigger."""

    size: Vector = (0.0, 0.0, 0.0)
    value1: int = 0
    value2: int = 0
    value3: int = 0
    value4: int = 0
    value5: int = 0
    value6: int = 0
    value7: int = 0


@dataclass
class BuiltinCylinder:
    float1: float = 0.0
    float2: float = 0.0
    flag: bool = False
    value1: int = 0
    color1: Color = (0, 0, 0, 0)
    value2: int = 0
    color2: Color = (0, 0, 0, 0)
    value3: int = 0
    value4: int = 0
    value5: int = 0
    color3: Color = (0, 0, 0, 0)
    color4: Color = (0, 0, 0, 0)


@dataclass
class BuiltinPlane:
    float1: float = 0.0
    float2: float = 0.0
    value: int = 0
    color: Color = (0, 0, 0, 0)


@dataclass
class BuiltinCollisionPlane:
    float1: float = 0.0
    float2: float = 0.0
    value1: int = 0
    value2: int = 0


@dataclass
class CoverPoint:
    float1: float = 0.0
    float2: float = 0.0
    float3: float = 0.0
    float4: float = 0.0
    float5: float = 0.0
    float6: float = 0.0
    flag1: bool = False
    flag2: bool = False
    flag3: bool = False
    flag4: bool = False


@dataclass
class BuiltinCover:
    points: list[CoverPoint] = field(default_factory=list)


@dataclass
class BuiltinEffect:
    string1: str = ""
    value: int = 0
    string2: str = ""
    flag1: bool = False
    flag2: bool = False


@dataclass
class BuiltinGroup:
    flag1: bool = False
    flag2: bool = False


@dataclass
class BuiltinIrradianceVolume:
    float1: float = 0.0
    float2: float = 0.0
    float3: float = 0.0


@dataclass
class BuiltinSkyBox:
    name: str = ""


@dataclass
class BuiltinTerrain:
    value1: int = 0
    value2: int = 0
    value3: int = 0
    value4: int = 0
    float1: float = 0.0
    name: str = ""


@dataclass
class BuiltinColors:
    pass


@dataclass
class BuiltinNavMesh:
    pass


@dataclass
class BuiltinNavMeshAuto:
    pass


@dataclass
class BuiltinNavSpace:
    pass


@dataclass
class BuiltinWaypointBox:
    pass
