"""Arranges engines and tyres as vehicle banks."""

import math
from collections.abc import Sequence
from dataclasses import dataclass

from Tools.formats import vehicle_bank as bank
from Tools.formats.vehicle_bank import Envelope, Input, Target
from Tools.sounds import dsp, layers
from Tools.sounds.dsp import Random, Signal
from Tools.sounds.engines import Engine
from Tools.sounds.layers import Layer

# Every engine bank has this scale, whatever its engine's own redline, so any car can use any bank.
IDLE_RPM = 1000
LIMIT_RPM = 8000

_LOWEST_RPM, _HIGHEST_RPM = 500, 8400  # The game overshoots the limit by up to 180.
_LOOP_RPMS = (1200, 2200, 3600, 5300, 7300)
_CROSS_FADE = 1.08  # to either side of the point between two loops; narrow, since their notes can cancel
_FULL_GRIP = 100  # The "rpm" of a tyre bank is the grip in percent.
_STORED_RMS = 0.2
_STORED_PEAK = 0.9

# An engine also starts whenever its car comes into earshot, so this is no longer than the game's fade-in.
_START_SECONDS = 0.5
_START_SPEEDS = (0.04, 0.05, 0.07, 0.3, 0.24, 0.17, IDLE_RPM / LIMIT_RPM)
_START_LOADS = (0.0, 0.0, 1.0, 1.0, 0.3, 0.2, 0.2)

Loops = Sequence[tuple[int, bank.Segment]]  # by rising rpm


def _segment(signal: Signal) -> bank.Segment:
    """At the common level, unless that would clip."""
    signal = dsp.with_rms(signal, _STORED_RMS)
    return bank.Segment.raw(dsp.with_peak(signal, min(abs(signal).max(), _STORED_PEAK)), dsp.RATE)


@dataclass(frozen=True)
class Sample:
    seconds: float
    db: float  # relative to a loop at its stored level
    layers: tuple[Layer, ...]

    def segment(self, random: Random, loop: bool = False) -> bank.Segment:
        return _segment(layers.mix(self.layers, dsp.frames(self.seconds), random, loop=loop))


def _loops(engine: Engine, load: float, random: Random) -> Loops:
    speeds = (engine.loop_speed(rpm / LIMIT_RPM) for rpm in _LOOP_RPMS)
    return [(round(speed * LIMIT_RPM), _segment(engine.loop(speed, load, random))) for speed in speeds]


def _windows(rpms: Sequence[int]) -> list[tuple[int, int, int, int]]:
    """Each loop fades out over the very range in which the next fades in."""
    middles = (math.sqrt(low * high) for low, high in zip(rpms, rpms[1:]))
    fades = [(round(middle / _CROSS_FADE), round(middle * _CROSS_FADE)) for middle in middles]
    edges = [(0, _LOWEST_RPM), *fades, (_HIGHEST_RPM, _HIGHEST_RPM + 1)]
    return [(*rise, *fall) for rise, fall in zip(edges, edges[1:])]


@dataclass(frozen=True)
class Engines:
    """Content/Sounds/engines.toml"""

    db: float
    clutch: Sample
    turbo: Sample  # at the limit
    blow_off: Sample
    engines: dict[str, Engine]

    def banks(self) -> dict[str, bytes]:
        """Two for each engine: the whole one, and a small one for opponents on slow devices."""
        files = {}
        for name, engine in self.engines.items():
            random = dsp.random_for(name)
            on_load = _loops(engine, 1, random)
            files[f"{name}.tnvs"] = self._whole_bank(engine, on_load, random)
            files[f"{name}_NPC.tnvs"] = self._encode([self._layer("on", engine, on_load[::2], (0.5, 1))])
        return files

    def _whole_bank(self, engine: Engine, on_load: Loops, random: Random) -> bytes:
        parts = [
            self._layer("on", engine, on_load, (0, 1)),
            self._layer("off", engine, _loops(engine, 0, random), (0.55, 0)),
        ]
        events: list[bank.Event] = []
        if engine.cylinders:
            clutches = [self.clutch.segment(random) for _ in range(2)]
            events += [self._start(engine, random), bank.Clutch(clutches, dsp.gain(self.db + self.clutch.db))]
        if engine.turbo:
            parts.append(self._turbo_layer(random))
            level = dsp.gain(self.db + self.blow_off.db)
            events.append(bank.TurboDump([self.blow_off.segment(random)], parts[-1].name, gain=level))
        return self._encode(parts, events)

    def _layer(self, name: str, engine: Engine, loops: Loops, levels: Sequence[float]) -> bank.Layer:
        """`levels` are those off the throttle and on it."""
        windows = _windows([rpm for rpm, _ in loops])
        sounds = [bank.LayerSound(f"{name} {rpm}", loop, rpm, window) for (rpm, loop), window in zip(loops, windows)]
        idle_level = 0.55 if engine.cylinders else 0.1
        envelopes = [
            Envelope(Input.RPM, Target.GAIN, [(IDLE_RPM, idle_level), (LIMIT_RPM, 1)]),
            Envelope(Input.LOAD, Target.GAIN, list(zip((0.15, 0.55), levels))),  # A steady speed is a load of 0.5.
        ]
        return bank.Layer(name, sounds, envelopes, dsp.gain(self.db), wobbles=True)

    def _turbo_layer(self, random: Random) -> bank.Layer:
        whistle = bank.LayerSound("whistle", self.turbo.segment(random, loop=True), LIMIT_RPM, *_windows([LIMIT_RPM]))
        boost = [
            Envelope(Input.RPM, Target.GAIN, [(0.3 * LIMIT_RPM, 0), (0.75 * LIMIT_RPM, 1)]),
            Envelope(Input.LOAD, Target.GAIN, [(0.2, 0), (0.5, 1)]),
        ]
        return bank.Layer("turbo", [whistle], boost, dsp.gain(self.db + self.turbo.db))

    def _start(self, engine: Engine, random: Random) -> bank.Start:
        count = dsp.frames(_START_SECONDS)
        signal = engine.run(dsp.curve(_START_SPEEDS, count), dsp.curve(_START_LOADS, count), random)
        return bank.Start(_segment(dsp.faded(signal, 0.01, 0)), _START_SECONDS - 0.01, 0.7 * dsp.gain(self.db))

    @staticmethod
    def _encode(parts: Sequence[bank.Layer], events: Sequence[bank.Event] = ()) -> bytes:
        # The game reads "idle rpm" as the speed from which it overshoots, so that field holds the limit.
        speeds = {"minimum_rpm": _LOWEST_RPM, "maximum_rpm": _HIGHEST_RPM, "idle_rpm": LIMIT_RPM}
        wobble = {"wobble_rate": 9.0, "wobble_depth": 0.012}
        return bank.encode([bank.Configuration("normal", parts, events=events, **speeds, **wobble)])


@dataclass(frozen=True)
class Skid(Sample):
    levels: tuple[float, ...]  # evenly spaced from no grip to full grip
    pitches: tuple[float, ...]

    def layer(self, name: str, random: Random) -> bank.Layer:
        window = (-1, 0, _FULL_GRIP, _FULL_GRIP + 1)
        sound = bank.LayerSound(name, self.segment(random, loop=True), _FULL_GRIP, window, pitch_follows_rpm=False)
        envelopes = [
            Envelope(Input.RPM, target, [(_FULL_GRIP * i / (len(values) - 1), y) for i, y in enumerate(values)])
            for target, values in ((Target.GAIN, self.levels), (Target.PITCH, self.pitches))
        ]
        return bank.Layer(name, [sound], envelopes, dsp.gain(self.db))


@dataclass(frozen=True)
class Tyres:
    """Content/Sounds/tyres.toml"""

    tyres: dict[str, dict[str, Skid]]

    def banks(self) -> dict[str, bytes]:
        files = {}
        for name, skids in self.tyres.items():
            random = dsp.random_for(name)
            parts = [skid.layer(label, random) for label, skid in skids.items()]
            files[f"{name}.tnvs"] = bank.encode([bank.Configuration("Configuration0", parts, 0, _FULL_GRIP, _FULL_GRIP)])
        return files
