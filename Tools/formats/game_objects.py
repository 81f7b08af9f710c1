"""Writers of `gol.bin`, which defines the object types, and of the `.lvc` files that place objects in a scene."""

from collections.abc import Sequence
from dataclasses import dataclass, field

from Tools.formats.binary_stream import BinaryStream, Strings

SOUND_TRIGGER_TYPE = 10000
ACHIEVEMENT_TARGET_TYPE = 150000
SPEED_ZONE_TYPE = 150002
CAMERA_ZONE_TYPE = 150010
ROADSIDE_CAMERA_TYPE = 150011

_TYPES_MAGIC = 0x474F
_SCENE_MAGIC = 0x4E56
_VERSION = 3
_END_OF_OBJECTS = -1


@dataclass
class ObjectType:
    """`components` holds one of the `object_components` of each class that the type has, with its defaults."""

    id: int
    name: str
    components: list[object]
    shared: tuple[type, ...] = ()  # The classes whose defaults every object takes as they are.


@dataclass
class PlacedObject:
    """`components` replaces the defaults of the same classes."""

    type: ObjectType
    components: list[object] = field(default_factory=list)


def type_hash(name: str) -> int:
    """The number under which the files name a component class."""
    value = 42
    for byte in name.encode():
        value = value * 13 + byte
    return value & 0x7FFFFFFF


def _begin(magic: int, count: int, strings: Strings) -> BinaryStream:
    stream = BinaryStream(strings)
    stream.write_short(magic)
    stream.write_short(_VERSION)
    stream.write_int(count)
    return stream


def write_types(types: Sequence[ObjectType], strings: Strings = Strings.NARROW_TABLE) -> bytes:
    stream = _begin(_TYPES_MAGIC, len(types), strings)
    offsets = stream.position
    for _ in types:
        stream.write_int(0)
    for index, object_type in enumerate(types):
        stream.patch_int(offsets + 4 * index, stream.position)
        stream.write_int(object_type.id)
        stream.write_short(len(object_type.components))
        stream.write_string(object_type.name)
        for component in object_type.components:
            stream.write_int(type_hash(type(component).__name__))
            stream.write_short(type(component) in object_type.shared)
        for component in object_type.components:
            stream.write(component)
    return stream.finish()


def write_scene(objects: Sequence[PlacedObject], strings: Strings = Strings.NARROW_TABLE) -> bytes:
    stream = _begin(_SCENE_MAGIC, len(objects), strings)
    for placed in objects:
        stream.write_int(placed.type.id)
        own = {type(component): component for component in placed.components}
        for default in placed.type.components:
            if type(default) not in placed.type.shared:
                stream.write(own.pop(type(default), default))
        if own:
            names = ", ".join(kind.__name__ for kind in own)
            raise ValueError(f"objects of type {placed.type.name!r} have no {names} of their own")
    stream.write_int(_END_OF_OBJECTS)
    return stream.finish()
