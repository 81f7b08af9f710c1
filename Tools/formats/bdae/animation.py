"""The animation of a scene file. Times are milliseconds.

    spin = Channel("Wheel", Target.ROTATION_ANGLE, [0, 1000], [0, 2 * math.pi], default=(1, 0, 0))
    lift = Channel("Door", Target.POSITION, [0, 500, 1000], [(0, 0, 0), (0, 2, 0), (0, 0, 0)])
    animation = Animation([spin, lift], clips=[Clip("open", 0, 500)], events=[(250, "play_sound(door)")])
    Scene(nodes, extensions=[animation]).pack()
"""

import enum
from collections.abc import Mapping, Sequence
from dataclasses import dataclass, field

import numpy as np
from numpy.typing import ArrayLike

from Tools.formats.bdae.image import Block, Link, Record, Table, floats
from Tools.formats.bdae.libraries import Libraries, Library

MOTION_NODE = "Ombrel_MotionNode-node"  # channels of this target move the root node, by root motion
FRAME_MS = 1000 / 30

_SHARED_TIMES_FIELD = 0x14
_RANGE_FIELD = 0x1C
_EVENTS_OR_PACKAGE_FIELD = 0x30
_SEGMENTS_FIELD = 0x34
_FLAGS_FIELD = 0x38
_RELATIVE_FLAG = 1
_STREAMED_FLAG = 2
_SHARED_KEYS_LAYOUT = 2
_BYTE_VALUES = 1
_FLOAT_VALUES = 6
_ALL_COMPONENTS = 15


class Target(enum.IntEnum):
    POSITION = 1
    POSITION_X = 2
    POSITION_Y = 3
    POSITION_Z = 4
    ROTATION = 5
    ROTATION_ANGLE = 9  # radians about the axis that is given as the default
    SCALE = 10
    SCALE_X = 11
    SCALE_Y = 12
    SCALE_Z = 13
    CAMERA_FOVY = 14
    CAMERA_MAGY = 15
    CAMERA_NEAR = 16
    CAMERA_FAR = 17
    MORPH_WEIGHT = 18
    LIGHT_COLOR = 19
    LIGHT_INTENSITY = 20
    VISIBILITY = 24
    MATERIAL_PARAMETER = 114
    TEXTURE_OFFSET_U = 115
    TEXTURE_OFFSET_V = 116
    TEXTURE_ROTATION = 117  # degrees
    TEXTURE_SCALE_U = 118
    TEXTURE_SCALE_V = 119


_TRANSFORMS = range(Target.POSITION, Target.SCALE_Z + 1)
_UNBOUND = 0  # a record that is found by its id, such as an emitter's named values
_EMITTER_VALUES = [*range(32, 78), *range(88, 99)]  # an emitter's parameters, which animation targets reach
_QUANTISABLE = {*_TRANSFORMS, _UNBOUND, *_EMITTER_VALUES}
_TEXTURE_TRANSFORMS = range(Target.TEXTURE_OFFSET_U, Target.TEXTURE_SCALE_V + 1)
_FAMILIES = [range(1, 5), range(5, 10), range(10, 14), _TEXTURE_TRANSFORMS]  # each is one channel to the engine
_NEED_DEFAULT = {2, 3, 4, 6, 7, 8, 9, 11, 12, 13}


class TimeEncoding(enum.IntEnum):
    FRAMES_8 = 1
    FRAMES_16 = 3
    MILLISECONDS = 4

    def encode(self, times: ArrayLike) -> np.ndarray:
        dtype = {1: "u1", 3: "<u2", 4: "<i4"}[self]
        rounded = np.rint(np.divide(times, self._unit))
        if np.any(rounded != rounded.astype(dtype)) or np.any(np.diff(rounded) < 0):
            raise ValueError(f"the key times {times} do not rise, or do not fit {self.name}")
        return rounded.astype(dtype)

    def decode(self, stored: np.ndarray) -> np.ndarray:
        return stored * self._unit

    @property
    def _unit(self) -> float:
        return 1 if self == TimeEncoding.MILLISECONDS else FRAME_MS


@dataclass(eq=False)
class Channel:
    """The keys of one property of a node, camera, light, morph or material, which is named by its id.

    Values of type uint8 stay bytes, as colours of materials need; so do those of a light's colour.
    """

    target: str
    kind: Target | int
    times: Sequence[float]
    values: ArrayLike  # one number or row for each time
    default: ArrayLike | None = None  # the whole value where the keys hold one component, or an angle's axis
    parameter: str | None = None  # of a material
    component: int | None = None  # of a material parameter that is animated in part
    index: int = 0  # of a morph's target
    step: bool = False
    bits: int | None = None  # 8 or 16 quantises a node's transform, an emitter's value or a record found by its id
    record_id: str | None = None  # the id that the engine looks the record up by, such as an emitter's named values

    def rows(self) -> np.ndarray:
        as_bytes = self.kind == Target.LIGHT_COLOR or getattr(self.values, "dtype", None) == np.uint8
        return np.asarray(self.values, "u1" if as_bytes else "<f4").reshape(len(self.times), -1)

    def stored_rows(self) -> np.ndarray:
        if self.bits is None:
            return self.rows()
        scale, bias = self._scale_and_bias()
        return np.rint((self.rows() - bias) / scale).astype(f"<i{self.bits // 8}")

    def _scale_and_bias(self) -> tuple[np.ndarray, np.ndarray]:
        if self.kind not in _QUANTISABLE or self.rows().dtype == np.uint8 or self.bits not in (8, 16):
            raise ValueError(f"a channel of {self.target!r} cannot be quantised to {self.bits} bits")
        low, high = self.rows().min(axis=0), self.rows().max(axis=0)
        return np.where(high > low, (high - low) / (2**self.bits - 2), 1), (low + high) / 2

    def quantization_record(self) -> Record | None:
        return self.bits and Record(self.bits // 16, *(Link(floats(vector)) for vector in self._scale_and_bias()))

    def defaults_record(self) -> Record | None:
        default = (0, 0, 0, 1, 1) if self.default is None and self.kind in _TEXTURE_TRANSFORMS else self.default
        if default is None:
            if self.kind in _NEED_DEFAULT or self.component is not None:
                raise ValueError(f"a channel of {self.target!r} needs a default value")
            return None
        mask = _ALL_COMPONENTS if self.component is None else 1 << self.component
        return Record(mask, len(default), Link(np.asarray(default, self.rows().dtype)))

    def channel_record(self) -> Record:
        return Record(self.target, int(self.kind), self.parameter if self.kind >= Target.MATERIAL_PARAMETER else self.index)

    def sampler_record(self, encoding: TimeEncoding, times_buffer: int, values_buffer: int) -> Record:
        row = self.stored_rows()[0]
        value_type = _BYTE_VALUES if row.dtype == np.uint8 else _FLOAT_VALUES
        layout = np.array([0, row.nbytes], "<u2")
        return Record(not self.step, encoding, 0, times_buffer, value_type, len(row), values_buffer, layout)

    def property_key(self) -> tuple:
        """Equal for the channels that the engine takes for one."""
        family = next((family.start for family in _FAMILIES if self.kind in family), self.kind)
        return self.target, family, self.index, self.parameter if self.kind == Target.MATERIAL_PARAMETER else None


@dataclass(frozen=True)
class Clip:
    name: str
    start: int
    end: int
    reference: int | None = None  # the pose that relative playback is measured from; by default the start

    def record(self) -> Record:
        return Record(self.name, int(self.start), int(self.end), int(self.start if self.reference is None else self.reference))


def _set_events_or_package(libraries: Libraries, record: Record) -> None:
    if _EVENTS_OR_PACKAGE_FIELD in libraries.root_fields:
        raise ValueError("a file holds either events or one animation package")
    libraries.root_fields[_EVENTS_OR_PACKAGE_FIELD] = Link(record)


@dataclass
class Animation:
    """All the animation of one file. Without clips it plays from its first key to its last."""

    channels: Sequence[Channel]
    clips: Sequence[Clip] = ()
    events: Sequence[tuple[float, str]] = ()
    encoding: TimeEncoding = TimeEncoding.MILLISECONDS
    segment_length: int | None = None  # streams the keys in pieces of this length; otherwise they load with the file
    relative: bool = False  # the values are differences, for additive blending

    def write(self, libraries: Libraries) -> None:
        times = [time for channel in self.channels for time in channel.times] or [time for time, _ in self.events] or [0]
        start = round(min([*times, *(clip.start for clip in self.clips)]))
        end = round(max([*times, *(clip.end for clip in self.clips)]))
        libraries.tables[Library.ANIMATIONS] += [self._record(number, group) for number, group in enumerate(self._groups())]
        libraries.tables[Library.ANIMATION_CLIPS] += [clip.record() for clip in sorted(self.clips, key=lambda c: c.name.encode())]
        libraries.root_fields |= {
            _SHARED_TIMES_FIELD: self._shares_times(),
            _RANGE_FIELD: (start, end),
            _SEGMENTS_FIELD: Link(Table(self._segments(start, end))),
            _FLAGS_FIELD: _RELATIVE_FLAG * self.relative | _STREAMED_FLAG * bool(self.segment_length),
        }
        if self.events:
            _set_events_or_package(libraries, self._event_track())

    def _groups(self) -> list[list[Channel]]:
        """The channels of each record: the components of one texture transform share a record."""
        groups: dict[tuple, list[Channel]] = {}
        for channel in self.channels:
            group = groups.setdefault(channel.property_key(), [])
            if group and (channel.kind not in _TEXTURE_TRANSFORMS or channel.parameter != group[0].parameter):
                raise ValueError(f"two channels of {channel.target!r} overlap, and only the first would play")
            group.append(channel)
        return list(groups.values())

    def _shares_times(self) -> bool:
        return len({(tuple(channel.times), channel.step) for channel in self.channels}) == 1

    def _buffers_of(self, channel: Channel) -> tuple[int, int]:
        """The numbers of the buffers with a channel's times and with its values."""
        number = self.channels.index(channel)
        return (0, number + 1) if self._shares_times() else (2 * number, 2 * number + 1)

    def _record(self, number: int, group: Sequence[Channel]) -> Record:
        samplers = [channel.sampler_record(self.encoding, *self._buffers_of(channel)) for channel in group]
        channels = Table([channel.channel_record() for channel in group])
        first = group[0]
        return Record(first.record_id or f"{first.target}-{number}", 0, Link(samplers), channels, 0, Link(first.defaults_record()), Link(first.quantization_record()))

    def _segments(self, start: int, end: int) -> list[Record]:
        starts = list(range(start, end, self.segment_length)) if self.segment_length and end > start else [start]
        return [
            Record(first, after - 1, Block(self._key_data(first, after), embedded=not self.segment_length))
            for first, after in zip(starts, [*starts[1:], end + 1])
        ]

    def _key_data(self, start: int, end: int) -> Record:
        """The keys from `start` to `end`, with the nearest ones outside so that every time between can be interpolated."""
        buffers: dict[int, np.ndarray] = {}
        for channel in self.channels:
            stored = self.encoding.encode(channel.times)
            times = self.encoding.decode(stored)
            keys = slice(max(np.searchsorted(times, start, "right") - 1, 0), np.searchsorted(times, end, "left") + 1)
            buffers |= zip(self._buffers_of(channel), (stored[keys], channel.stored_rows()[keys]))
        table = [Record(buffer.nbytes, Link(buffer)) for _, buffer in sorted(buffers.items())]
        return Record(_SHARED_KEYS_LAYOUT if self._shares_times() else 0, Link(table or None))

    def _event_track(self) -> Record:
        names: dict[float, list[str]] = {}
        for time, name in sorted(self.events, key=lambda event: event[0]):
            names.setdefault(time, []).append(name)
        times = self.encoding.encode(list(names))
        return Record(self.encoding, 0, len(times), Link(times), Table([Table(each) for each in names.values()]))


@dataclass(frozen=True)
class AnimationSet:
    """Scene files beside this one whose animations play on the same targets; "" is this file itself."""

    LIBRARY = Library.ANIMATION_SETS

    id: str
    files: Sequence[str]
    keep_unbound_channels: bool = False

    def record(self, libraries: Libraries) -> Record:
        return Record(self.id, self.keep_unbound_channels, Table(self.files), size=48)


@dataclass(frozen=True)
class Dictionary:
    """Leads names to (library alias, clip name). One with a parent changes some of the parent's entries."""

    name: str
    clips: Mapping[str, tuple[str, str]]
    parent: str | None = None

    def record(self) -> Record:
        return Record(self.name, self.parent, Table([(name, *self.clips[name]) for name in sorted(self.clips, key=str.encode)]))


@dataclass
class Package:
    set: AnimationSet
    aliases: Mapping[str, str]  # to the files of the set
    dictionaries: Sequence[Dictionary]
    controllers: Mapping[str, tuple[int, Record]] = field(default_factory=dict)  # the type and the blend space

    def write(self, libraries: Libraries) -> None:
        libraries.index(self.set)
        dictionaries = Table([dictionary.record() for dictionary in self.dictionaries])
        controllers = Table([Record(name, kind, Link(space)) for name, (kind, space) in self.controllers.items()])
        _set_events_or_package(libraries, Record(self.set.id, 0, Table(list(self.aliases.items())), dictionaries, 0, 0, controllers))
