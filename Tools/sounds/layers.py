"""The one voice of the synthesiser. Effects, drums and instruments are all sums of layers."""

from collections.abc import Sequence
from dataclasses import dataclass
from enum import Enum, auto

import numpy as np

from Tools.description import require
from Tools.sounds import dsp
from Tools.sounds.dsp import Random, Signal


class Wave(Enum):
    SINE = auto()
    SAW = auto()
    SQUARE = auto()
    NOISE = auto()
    BAND = auto()  # noise of `width` around the pitch: wind, squeal, a ringing panel
    CRACKLE = auto()  # random clicks, `pitch` of them a second: gravel, rain, splinters


@dataclass(frozen=True)
class Layer:
    """A source, then drive, filters and an envelope. Times are seconds, and 0 switches a stage off."""

    wave: Wave
    pitch: float | tuple[float, ...] = 1.0  # Hz, or in an instrument times the note; a list is a glide
    partials: tuple[float, ...] = (1.0,)  # multiples of the pitch that sound together
    bend: tuple[float, float] | None = None  # starts this many times higher, and falls with this time constant
    waver: tuple[float, float] | None = None  # random change of pitch: Hz, fraction
    width: float = 100.0  # Hz
    drive: float = 0.0
    highpass: float = 0.0  # Hz
    lowpass: float = 0.0  # Hz
    pluck: tuple[float, float] | None = None  # the low-pass starts at this many Hz, and closes with this time constant
    peaks: tuple[dsp.Peak, ...] = ()
    db: float = 0.0  # RMS before the envelope
    attack: float = 0.002
    decay: float = 0.0  # time constant
    release: float = 0.01
    shape: tuple[float, ...] = (1.0,)  # evenly spaced levels
    tremolo: tuple[float, float] | None = None  # Hz, depth
    flutter: tuple[float, float] | None = None  # random change of level: Hz, depth
    seconds: float = 0.0  # 0 lasts to the end of the sound
    at: tuple[float, ...] = (0.0,)  # when it sounds
    semitones: tuple[float, ...] = (0.0,)  # for each of `at` in turn

    def __post_init__(self):
        require(np.min(self.pitch) > 0, "pitch", "must be positive")
        require(not self.pluck or self.lowpass > 0, "pluck", "needs a lowpass to close to")

    def render(self, count: int, note: float, random: Random, cyclic: bool) -> Signal:
        hertz = self._frequency(count, note, random)
        signal = sum(self._oscillate(hertz * partial, random, cyclic) for partial in self.partials)
        if self.drive:
            signal = np.tanh(dsp.with_rms(signal, self.drive))
        signal = dsp.with_rms(self._filter(signal, cyclic), dsp.gain(self.db)) * self._envelope(count, random, cyclic)
        return signal if cyclic else dsp.faded(signal, self.attack, self.release)

    def _frequency(self, count: int, note: float, random: Random) -> Signal:
        hertz = note * np.exp(dsp.curve(np.log(np.atleast_1d(self.pitch)), count))
        if self.bend:
            hertz *= 1 + (self.bend[0] - 1) * np.exp(-dsp.times(count) / self.bend[1])
        if self.waver:
            hertz *= 1 + self.waver[1] * dsp.wander(self.waver[0], count, random)
        return hertz

    def _oscillate(self, hertz: Signal, random: Random, cyclic: bool) -> Signal:
        count = len(hertz)
        phase = dsp.cycles(hertz, cyclic) + (random.random_sample() if len(self.partials) > 1 else 0)
        match self.wave:
            case Wave.SINE:
                return dsp.sine(phase)
            case Wave.SAW:
                return dsp.saw(phase, hertz)
            case Wave.SQUARE:
                return dsp.saw(phase, hertz) - dsp.saw(phase + 0.5, hertz)
            case Wave.NOISE:
                return random.standard_normal(count)
            case Wave.BAND:
                return sum(dsp.sine(phase + turn) * dsp.wander(self.width / 2, count, random) for turn in (0, 0.25))
            case Wave.CRACKLE:
                return random.uniform(-1, 1, count) * (random.random_sample(count) < hertz / dsp.RATE)

    def _filter(self, signal: Signal, cyclic: bool) -> Signal:
        fixed = [dsp.resonance(*peak) for peak in self.peaks] + ([dsp.highpass(self.highpass)] if self.highpass else [])
        closed = dsp.filtered(signal, fixed + ([dsp.lowpass(self.lowpass)] if self.lowpass else []), cyclic)
        if not self.pluck:
            return closed
        opened = dsp.filtered(signal, [*fixed, dsp.lowpass(self.pluck[0], quality=1.6)], cyclic)
        return closed + (opened - closed) * np.exp(-dsp.times(len(signal)) / self.pluck[1])

    def _envelope(self, count: int, random: Random, cyclic: bool) -> Signal:
        level = dsp.curve(self.shape, count)
        if self.decay:
            level *= np.exp(-dsp.times(count) / self.decay)
        if self.tremolo:
            level *= 1 + self.tremolo[1] * dsp.sine(dsp.cycles(np.full(count, self.tremolo[0]), cyclic))
        if self.flutter:
            level *= np.exp(self.flutter[1] * np.tanh(dsp.wander(self.flutter[0], count, random)))
        return level


def mix(layers: Sequence[Layer], count: int, random: Random, note: float = 1.0, loop: bool = False) -> Signal:
    """In a loop, the layers that have no length of their own run round without a seam."""
    total = np.zeros(count)
    for layer in layers:
        for index, seconds in enumerate(layer.at):
            start = dsp.frames(seconds)
            pitch = note * 2 ** (layer.semitones[index % len(layer.semitones)] / 12)
            signal = layer.render(dsp.frames(layer.seconds) or count - start, pitch, random, loop and not layer.seconds)
            dsp.add(total, signal, start, loop)
    return total
