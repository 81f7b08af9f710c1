"""Writes the reverb's preset banks (.fxb): big-endian programs of 15 normalised parameters."""

import math
import struct
from collections.abc import Mapping
from dataclasses import dataclass

_NAME_BYTES = 28
_LOWEST_REFERENCE_HZ = 750.0


@dataclass(frozen=True)
class ReverbPreset:
    """A room, in physical units. The defaults are the plug-in's own."""

    density: float = 1.0
    diffusion: float = 1.0
    gain_hf: float = 0.89
    hf_reference: float = 5000.0  # Hz
    decay_time: float = 1.49  # s
    decay_hf_ratio: float = 0.83
    decay_hf_limit: bool = True
    air_absorption_gain_hf: float = 0.994  # per metre
    gain: float = 0.427
    reflections_gain: float = 0.0375
    reflections_delay: float = 0.007  # s
    late_reverb_gain: float = 0.945
    late_reverb_delay: float = 0.011  # s
    dry_gain: float = 1.0
    wet_gain: float = 0.2

    def normalised(self) -> list[float]:
        return [
            self.density,
            self.diffusion,
            self.gain_hf,
            math.log2(self.hf_reference / _LOWEST_REFERENCE_HZ) / 5,
            self.decay_time / 8,
            self.decay_hf_ratio,
            float(self.decay_hf_limit),
            self.air_absorption_gain_hf,
            self.gain,
            self.reflections_gain,
            self.reflections_delay * 10,
            self.late_reverb_gain,
            self.late_reverb_delay * 10,
            self.dry_gain,
            self.wet_gain,
        ]


def _chunk(kind: bytes, count: int, body: bytes) -> bytes:
    payload = struct.pack(">4si4sii", kind, 1, b"hr1V", 1, count) + body
    return b"CcnK" + struct.pack(">I", len(payload)) + payload


def _program(name: str, preset: ReverbPreset) -> bytes:
    if len(name.encode()) > _NAME_BYTES:
        raise ValueError(f"the preset name {name!r} is longer than {_NAME_BYTES} bytes")
    values = preset.normalised()
    return _chunk(b"FxCk", len(values), struct.pack(f">{_NAME_BYTES}s{len(values)}f", name.encode(), *values))


def encode(presets: Mapping[str, ReverbPreset]) -> bytes:
    programs = b"".join(_program(name, preset) for name, preset in presets.items())
    return _chunk(b"FxBk", len(presets), bytes(128) + programs)
