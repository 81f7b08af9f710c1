"""A whole scene file."""

import io
import zipfile
from collections.abc import Mapping, Sequence
from dataclasses import dataclass, field

from Tools.formats.bdae import image
from Tools.formats.bdae.image import Link, Record, Table
from Tools.formats.bdae.libraries import Entry, Extension, InstanceKind, Libraries, Library
from Tools.formats.bdae.nodes import Node

_UP_AXIS_FIELD = 0x0C


@dataclass
class Scene:
    nodes: Sequence[Node] = ()
    name: str = "Scene"
    up_axis: str = "y"
    entries: Sequence[Entry] = ()  # written first and in this order, whether or not a node leads to them
    extensions: Sequence[Extension] = ()
    external_scenes: Sequence[str] = ()  # files that are built, hidden, into this one
    node_bindings: Mapping[str, str] = field(default_factory=dict)  # as an external scene: own node id -> new parent's id

    def pack(self) -> bytes:
        libraries = Libraries()
        libraries.root_fields[_UP_AXIS_FIELD] = "xyz".index(self.up_axis)
        for entry in self.entries:
            libraries.index(entry)
        if self.nodes:
            nodes = Table([node.record(libraries) for node in self.nodes])
            libraries.tables[Library.VISUAL_SCENES].append(Record(self.name, self.name, nodes))
            libraries.tables[Library.SCENE_INSTANCES].append(Record(InstanceKind.VISUAL_SCENE, Link(Record(None, "#" + self.name))))
        libraries.tables[Library.EXTERNAL_SCENES] += self.external_scenes
        libraries.tables[Library.NODE_BINDINGS] += self.node_bindings.items()
        for extension in self.extensions:
            extension.write(libraries)
        return image.pack(libraries.root())


def pack_variants(plain: bytes | None = None, quantized: bytes | None = None) -> bytes:
    """A zipped scene file, from which the engine takes the variant that suits its driver."""
    variants = {"little_endian_not_quantized.bdae": plain, "little_endian_quantized.bdae": quantized}
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        for name, contents in variants.items():
            if contents is not None:
                archive.writestr(zipfile.ZipInfo(name), contents)  # stored, so that blocks can be read in place
    return buffer.getvalue()
