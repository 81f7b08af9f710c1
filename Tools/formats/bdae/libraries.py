"""The table of contents of a scene file, which fills up as objects mention each other."""

import enum
from typing import Protocol

from Tools.formats.bdae.image import Record, Table

VERSION = "0,0,0,884"
_ROOT_SIZE = 0xD4


class Library(enum.IntEnum):
    """The tables of the root record, by their offsets."""

    ANIMATIONS = 0x28
    ANIMATION_CLIPS = 0x3C
    ANIMATION_SETS = 0x44
    CAMERAS = 0x54
    LIGHTS = 0x64
    IMAGES = 0x6C
    EFFECTS = 0x74
    MATERIALS = 0x7C
    GEOMETRIES = 0x84
    CONTROLLERS = 0x8C
    PARTICLE_SYSTEMS = 0x94
    FORCE_FIELDS = 0x9C
    SCREEN_SPRITES = 0xA4
    VISUAL_SCENES = 0xAC
    EXTERNAL_SCENES = 0xB4
    NODE_BINDINGS = 0xBC
    COMMANDS = 0xC4
    SCENE_INSTANCES = 0xCC


class InstanceKind(enum.IntEnum):
    CAMERA = 1
    CONTROLLER = 2
    GEOMETRY = 3
    LIGHT = 4
    VISUAL_SCENE = 6
    PARTICLE_SYSTEM = 9
    NODE = 10
    SCREEN_SPRITE = 11
    FORCE_FIELD = 12
    MODULAR_SKIN = 13
    LOD_MESH_GROUP = 14
    LOD_TREE = 15
    COMMAND = 16


class Entry(Protocol):
    """An object with a record in one of the libraries: a mesh, a material, a controller."""

    LIBRARY: Library
    id: str

    def record(self, libraries: "Libraries") -> Record: ...


class Instance(Protocol):
    """What a node shows."""

    def instance(self, libraries: "Libraries") -> tuple[InstanceKind, object]:
        """The kind and the instance's data."""


class Extension(Protocol):
    """What writes to the libraries as it pleases, such as a file's animation."""

    def write(self, libraries: "Libraries") -> None: ...


class Libraries:
    def __init__(self) -> None:
        self.tables: dict[Library, list] = {library: [] for library in Library}
        self.root_fields: dict[int, object] = {0: VERSION}  # the root record's other fields, by offset
        self._entries: dict[tuple[Library, str], tuple[int, Entry]] = {}

    def index(self, entry: Entry) -> int:
        """The entry's place in its library, to which its first mention adds it."""
        key = entry.LIBRARY, entry.id
        if key not in self._entries:
            table = self.tables[entry.LIBRARY]
            index = len(table)
            self._entries[key] = index, entry
            table.append(None)
            table[index] = entry.record(self)
        index, known = self._entries[key]
        if known is not entry and known != entry:
            raise ValueError(f"two different {entry.LIBRARY.name.lower()} are called {entry.id!r}")
        return index

    def url(self, entry: Entry) -> str:
        """As `index`, for the records that refer to an entry by its id."""
        self.index(entry)
        return "#" + entry.id

    def root(self) -> Record:
        tables = {int(library): Table(records) for library, records in self.tables.items()}
        return Record(size=_ROOT_SIZE, at=tables | self.root_fields)
