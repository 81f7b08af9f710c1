"""One-shots and loops: everything that the game plays by name, apart from music."""

from collections.abc import Mapping
from dataclasses import dataclass, replace

import numpy as np

from Tools.description import require
from Tools.sounds import dsp, layers
from Tools.sounds.dsp import Random, Signal
from Tools.sounds.engines import Engine
from Tools.sounds.layers import Layer

_CABIN = (dsp.lowpass(900), dsp.resonance(130, 1.5, 5))


@dataclass(frozen=True)
class Rev:
    """A blip of the throttle. The engine is under load while it gains speed."""

    engine: str
    speeds: tuple[float, ...]  # evenly spaced fractions of the redline

    def render(self, engine: Engine, count: int, random: Random) -> Signal:
        speeds = dsp.curve(self.speeds, count)
        loads = dsp.curve(np.diff(self.speeds, append=0) > 0, count)
        return dsp.faded(engine.run(speeds, loads, random), 0.05, 0.5)


@dataclass(frozen=True)
class Effect:
    seconds: float
    db: float  # peak, at the mixer
    layers: tuple[Layer, ...] = ()
    rev: Rev | None = None
    loop: bool = False
    takes: int = 1  # renderings with different noise, among which the event chooses
    cents: int = 0  # random change of pitch at each playing
    interior: str = ""  # a second event: the same, heard from inside the car

    def __post_init__(self):
        require(bool(self.layers or self.rev), "layers", "missing")
        require(self.takes >= 1, "takes", "must be at least 1")

    def render(self, engines: Mapping[str, Engine], random: Random, inside: bool) -> Signal:
        count = dsp.frames(self.seconds)
        signal = layers.mix(self.layers, count, random, loop=self.loop)
        if self.rev:
            signal += self.rev.render(engines[self.rev.engine], count, random)
        signal = dsp.filtered(signal, [dsp.highpass(25), *(_CABIN if inside else ())], self.loop)
        return signal if self.loop else dsp.faded(signal, 0, 0.01)


@dataclass(frozen=True)
class Effects:
    """A file of Content/Sounds/Effects, whose events share a group and a priority bank."""

    group: str
    bank: str
    events: dict[str, Effect]


@dataclass(frozen=True)
class Radio:
    """Content/Sounds/radio.toml: the pit radio has no speaker, so each message is a short call of its own."""

    db: float
    note_seconds: float
    beep: tuple[Layer, ...]  # pitches in Hz
    squelch: Layer
    calls: dict[str, tuple[float, ...]]  # semitones

    def effects(self) -> Effects:
        return Effects("voice", "voice", {name: self._effect(notes) for name, notes in self.calls.items()})

    def _effect(self, notes: tuple[float, ...]) -> Effect:
        *starts, end = (self.squelch.seconds + index * self.note_seconds for index in range(len(notes) + 1))
        beeps = (replace(layer, at=tuple(starts), semitones=notes) for layer in self.beep)
        return Effect(end + self.squelch.seconds, self.db, (*beeps, replace(self.squelch, at=(0.0, end))))
