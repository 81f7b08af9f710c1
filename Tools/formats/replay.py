"""Writer of the replay file "replay.rep": a recorded race, its frames and its objects' events.

All little-endian with no padding between fields: the header, one 48-byte record per car, the frames (time, a 56-byte
camera state and an 80-byte state per car) and the 40-byte events.
"""

import struct
from dataclasses import dataclass, field

MAGIC = b"SPHP"
VERSION = 1

_HEADER = struct.Struct("<4sBiBB")
_CAR = struct.Struct("<5iB3x21s3x")
_CAMERA = struct.Struct("<3f4f3f3ff")
_CAR_STATE = struct.Struct("<i3f3fif3f4f4f")
_EVENT = struct.Struct("<10i")

assert (_CAR.size, _CAMERA.size, _CAR_STATE.size, _EVENT.size) == (48, 56, 80, 40)

IDENTITY = (0.0, 0.0, 0.0, 1.0)


@dataclass
class CarInfo:
    car_id: int = -1
    stages: tuple[int, int, int, int] = (0, 0, 0, 0)
    race_mod: bool = False
    render_flags: bytes = bytes(21)

    def to_bytes(self) -> bytes:
        return _CAR.pack(self.car_id, *self.stages, int(self.race_mod), self.render_flags)


@dataclass
class CarState:
    """A car's light state; the time is relative to the start of the recording."""

    time_ms: int = 0
    body_position: tuple[float, float, float] = (0.0, 0.0, 0.0)
    engine_rpm: float = 0.0
    front_wheel_speed: float = 0.0
    rear_wheel_speed: float = 0.0
    gear: int = 0
    wheel_angle: float = 0.0
    position: tuple[float, float, float] = (0.0, 0.0, 0.0)
    rotation: tuple[float, float, float, float] = IDENTITY
    body_rotation: tuple[float, float, float, float] = IDENTITY

    def to_bytes(self) -> bytes:
        return _CAR_STATE.pack(self.time_ms, *self.body_position, self.engine_rpm, self.front_wheel_speed,
                               self.rear_wheel_speed, self.gear, self.wheel_angle, *self.position, *self.rotation,
                               *self.body_rotation)


@dataclass
class CameraState:
    position: tuple[float, float, float] = (0.0, 0.0, 0.0)
    rotation: tuple[float, float, float, float] = IDENTITY
    up: tuple[float, float, float] = (0.0, 1.0, 0.0)
    target: tuple[float, float, float] = (0.0, 0.0, 1.0)
    fov: float = 1.0

    def to_bytes(self) -> bytes:
        return _CAMERA.pack(*self.position, *self.rotation, *self.up, *self.target, self.fov)


@dataclass
class Frame:
    time_ms: int
    camera: CameraState
    cars: list[CarState]

    def to_bytes(self) -> bytes:
        return struct.pack("<i", self.time_ms) + self.camera.to_bytes() + b"".join(c.to_bytes() for c in self.cars)


@dataclass
class Event:
    sequence: int = 0
    kind: int = 0
    payload: tuple[int, int, int, int, int, int] = (0, 0, 0, 0, 0, 0)
    sender: int = -1
    time_ms: int = 0

    def to_bytes(self) -> bytes:
        return _EVENT.pack(self.sequence, self.kind, *self.payload, self.sender, self.time_ms)


@dataclass
class Replay:
    track_index: int = 0
    race_type: int = 0
    cars: list[CarInfo] = field(default_factory=list)
    frames: list[Frame] = field(default_factory=list)
    events: list[Event] = field(default_factory=list)

    def to_bytes(self) -> bytes:
        for frame in self.frames:
            if len(frame.cars) != len(self.cars):
                raise ValueError(f"frame at {frame.time_ms} ms has {len(frame.cars)} cars, not {len(self.cars)}")
        return b"".join([
            _HEADER.pack(MAGIC, VERSION, self.track_index, self.race_type & 0xFF, len(self.cars)),
            *(car.to_bytes() for car in self.cars),
            struct.pack("<I", len(self.frames)),
            *(frame.to_bytes() for frame in self.frames),
            struct.pack("<I", len(self.events)),
            *(event.to_bytes() for event in self.events),
        ])
