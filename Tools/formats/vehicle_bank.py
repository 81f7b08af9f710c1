"""Writes vehicle-sound banks (.tnvs): recorded segments, and configurations that arrange them by rpm and load."""

import struct
from collections.abc import Iterable, Sequence
from dataclasses import dataclass
from enum import IntEnum

import numpy as np

VERSIONS = ("0.0.1", "0.0.2", "0.0.3")
_NAME_BYTES = 32
_CHUNK_HEADER_BYTES = 8


class Codec(IntEnum):
    RAW = 0
    WAV = 1
    IMA_ADPCM = 2
    MS_ADPCM = 3
    MUSEPACK = 4
    VORBIS = 5
    NATIVE = 6


class Loading(IntEnum):
    STREAM_FROM_FILE = 0
    STREAM_FROM_MEMORY = 1
    DECODE_WHOLE = 2


class Fade(IntEnum):
    LINEAR = 0
    SINE = 1
    SILENT = 2


class Input(IntEnum):
    RPM = 0
    LOAD = 1


class Target(IntEnum):
    GAIN = 0
    PITCH = 1


@dataclass(frozen=True, eq=False)
class Segment:
    """Mono audio. Sounds that name the same object share its bytes in the bank."""

    data: bytes
    rate: int  # Hz
    samples: int
    codec: Codec = Codec.RAW
    loading: Loading = Loading.DECODE_WHOLE

    @staticmethod
    def raw(signal: np.ndarray, rate: int, loading: Loading = Loading.DECODE_WHOLE) -> "Segment":
        """From samples within -1..1."""
        pcm = np.round(np.clip(signal, -1, 1) * 32767).astype("<i2")
        return Segment(pcm.tobytes(), rate, len(pcm), Codec.RAW, loading)


@dataclass(frozen=True)
class Envelope:
    input: Input
    target: Target
    points: Sequence[tuple[float, float]]  # by rising x
    cosine: bool = False


@dataclass(frozen=True)
class LayerSound:
    name: str
    segment: Segment
    reference_rpm: int
    window: tuple[int, int, int, int]  # rpm: low, end of the fade-in, start of the fade-out, high
    fade_in: Fade = Fade.SINE
    fade_out: Fade = Fade.SINE
    loop: bool = True
    stop_outside_range: bool = False
    pitch_follows_rpm: bool = True


@dataclass(frozen=True)
class Layer:
    name: str
    sounds: Sequence[LayerSound]
    envelopes: Sequence[Envelope] = ()
    gain: float = 1.0
    wobbles: bool = False


@dataclass(frozen=True)
class Clutch:
    """Plays one of its segments at each change of gear."""

    segments: Sequence[Segment]
    gain: float = 1.0
    no_repeat: int = 0


@dataclass(frozen=True)
class TurboDump:
    """Plays when the boost, which is the loudness that the named layer's envelopes give, drops off the throttle."""

    segments: Sequence[Segment]  # from the gentlest
    layer: str
    minimum_level: float = 0.3
    minimum_drop: float = 0.05
    gain: float = 1.0


@dataclass(frozen=True)
class Start:
    """Plays first, and holds the layers back for its duration."""

    segment: Segment
    duration: float  # s
    gain: float = 1.0

    @property
    def segments(self) -> Sequence[Segment]:
        return [self.segment]


Event = Clutch | TurboDump | Start


@dataclass(frozen=True)
class Configuration:
    name: str
    layers: Sequence[Layer]
    minimum_rpm: int
    maximum_rpm: int
    idle_rpm: int
    events: Sequence[Event] = ()
    neutral_gear: int = -1
    engage_gear: int = 1
    load_smoothing: float = 0.8
    load_scale: float = 1.0  # of 1400 rpm/s
    wobble_rate: float = 0.0  # Hz
    wobble_depth: float = 0.0
    gain: float = 1.0


def _name(text: str) -> bytes:
    if len(text.encode()) >= _NAME_BYTES:
        raise ValueError(f"the name {text!r} is longer than {_NAME_BYTES - 1} bytes")
    return text.encode().ljust(_NAME_BYTES, b"\0")


def _ints(*values: int) -> bytes:
    return struct.pack(f"<{len(values)}i", *values)


def _floats(*values: float) -> bytes:
    return struct.pack(f"<{len(values)}f", *values)


def _counted(records: Iterable[bytes]) -> bytes:
    records = list(records)
    return _ints(len(records)) + b"".join(records)


def _settings(pairs: Iterable[tuple[int, float]]) -> bytes:
    return _counted(_ints(key) + _floats(value) for key, value in pairs)


def _chunk(tag: bytes, payload: bytes) -> bytes:
    return tag + _ints(len(payload)) + payload


class _Writer:
    def __init__(self, version: str):
        self.version = version
        self.segment_ids: dict[Segment, int] = {}

    def segment_id(self, segment: Segment) -> int:
        return self.segment_ids.setdefault(segment, len(self.segment_ids))

    def segment_table(self) -> bytes:
        records, offset = [], 0
        for segment, number in self.segment_ids.items():
            size = len(segment.data)
            records.append(_ints(number, segment.codec, segment.rate, offset, size, segment.samples, segment.loading))
            offset += size
        return _chunk(b"Segm", _counted(records))

    def event(self, number: int, event: Event, layers: Sequence[Layer]) -> bytes:
        count = len(event.segments)
        match event:
            case Clutch():
                kind, rest = 0, _settings([(1, count), (2, event.no_repeat)])
            case TurboDump():
                thresholds = [(3, step / count) for step in range(count + 1)]
                layer = [layer.name for layer in layers].index(event.layer)
                limits = [(4, event.minimum_level), (5, event.minimum_drop), (6, layer)]
                kind, rest = 1, _settings([(1, count), *thresholds, *limits])
            case Start():
                kind, rest = 2, _ints(0, 0) + _floats(event.duration)
        return _ints(kind, number) + _name(type(event).__name__) + _floats(event.gain) + rest

    def layer(self, number: int, layer: Layer) -> bytes:
        envelopes = (
            _ints(index)
            + _name(f"{envelope.input.name} {envelope.target.name}")
            + _ints(envelope.input, envelope.target)
            + _counted(_ints(envelope.cosine) + _floats(x, y) for x, y in envelope.points)
            for index, envelope in enumerate(layer.envelopes)
        )
        return _ints(number) + _name(layer.name) + _floats(layer.gain) + _counted(envelopes)

    def layer_sound(self, layer: int, sound: LayerSound) -> bytes:
        low, fade_in_end, fade_out_start, high = sound.window
        values = [layer, self.segment_id(sound.segment), sound.reference_rpm, low, high, fade_in_end, fade_out_start]
        values += [sound.fade_in, sound.fade_out] if self.version >= "0.0.2" else [sound.fade_in]
        values += [sound.loop, sound.stop_outside_range] if self.version >= "0.0.3" else [sound.loop]
        return _name(sound.name) + _ints(*values, sound.pitch_follows_rpm)

    def configuration(self, number: int, config: Configuration) -> bytes:
        events, layers = list(enumerate(config.events)), list(enumerate(config.layers))
        main = (
            _ints(number, config.minimum_rpm, config.maximum_rpm, config.idle_rpm)
            + _ints(config.neutral_gear, config.engage_gear)
            + _floats(0, config.load_smoothing, config.load_scale)
            + _counted(self.event(index, event, config.layers) for index, event in events)
            + _counted(
                _name(type(event).__name__) + _ints(index, self.segment_id(segment), False)
                for index, event in events
                for segment in event.segments
            )
            + _counted(self.layer(index, layer) for index, layer in layers)
            + _counted(self.layer_sound(index, sound) for index, layer in layers for sound in layer.sounds)
        )
        wobbling = [(2, index) for index, layer in layers if layer.wobbles]
        extra = _ints(number) + _settings([(0, config.wobble_rate), (1, config.wobble_depth), *wobbling, (3, config.gain)])
        return _chunk(b"Conf", main) + _chunk(b"Cfgx", extra)


def encode(configurations: Sequence[Configuration], version: str = VERSIONS[-1]) -> bytes:
    writer = _Writer(version)
    bodies = [writer.configuration(number, config) for number, config in enumerate(configurations)]
    segments = writer.segment_table()

    def header(region_size: int) -> bytes:
        return _chunk(b"Tnvs", struct.pack("<8sII", version.encode(), region_size, 0))

    directory_size = _CHUNK_HEADER_BYTES + 4 + len(bodies) * (4 + _NAME_BYTES + 4)
    offset, entries = len(header(0)) + len(segments) + directory_size, []
    for number, (config, body) in enumerate(zip(configurations, bodies)):
        entries.append(_ints(number) + _name(config.name) + _ints(offset))
        offset += len(body)

    audio = (segment.data for segment in writer.segment_ids)
    return b"".join([header(offset), segments, _chunk(b"Cfgs", _counted(entries)), *bodies, *audio])
