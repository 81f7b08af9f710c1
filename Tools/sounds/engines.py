"""An engine as a train of firing pulses that rings through its exhaust."""

from dataclasses import dataclass

import numpy as np

from Tools.description import require
from Tools.sounds import dsp, layers
from Tools.sounds.dsp import Random, Signal
from Tools.sounds.layers import Layer

_SPEED_OF_SOUND = 480.0  # m/s, in hot gas
_PIPE_REFLECTION = 0.45
_LOOP_FRAMES = dsp.fast_size(dsp.frames(0.6))


@dataclass(frozen=True)
class Engine:
    redline: float  # rpm
    cylinders: int  # firings in two turns of the crank; 0 for a motor, which has only its `whine`
    uneven: float = 0.2  # how much the cylinders differ, which gives the burble below the firing note
    pipe: float = 2.0  # m
    resonances: tuple[dsp.Peak, ...] = ()
    brightness: float = 1500.0  # Hz, where the silencer begins to cut under load
    rasp: float = 0.3  # the rush of gas, relative to the pulses
    turbo: bool = False
    whine: tuple[Layer, ...] = ()  # gears, belts or windings; pitches are multiples of the crank's speed

    def __post_init__(self):
        require(self.redline > 0, "redline", "must be positive")
        require(self.cylinders > 0 or bool(self.whine), "whine", "is all that a motor has, so it cannot be empty")

    def loop_speed(self, wanted: float) -> float:
        """The nearest speed at which a loop holds whole cycles of two turns. Speeds are fractions of the redline."""
        cycles_at_redline = self.redline / 120 * _LOOP_FRAMES / dsp.RATE
        return round(wanted * cycles_at_redline) / cycles_at_redline

    def loop(self, speed: float, load: float, random: Random) -> Signal:
        """A seamless loop of unit RMS, at a `loop_speed`."""
        signal = layers.mix(self.whine, _LOOP_FRAMES, random, speed * self.redline / 60, loop=True)
        if self.cylinders:
            signal += self._exhaust(np.full(_LOOP_FRAMES, speed), np.full(_LOOP_FRAMES, load), random, cyclic=True)
        return dsp.with_rms(signal)

    def run(self, speeds: Signal, loads: Signal, random: Random) -> Signal:
        """The exhaust along curves of speed and load, at unit RMS."""
        return dsp.with_rms(self._exhaust(speeds, loads, random, cyclic=False) * (0.3 + speeds) * (1 + loads))

    def _exhaust(self, speeds: Signal, loads: Signal, random: Random, cyclic: bool) -> Signal:
        firings = dsp.cycles(speeds * self.redline / 120, cyclic) * self.cylinders
        pulses = self._pulses(firings, loads, random)
        rush = random.standard_normal(len(firings)) * np.exp(-4 * dsp.fraction(firings))

        body = (dsp.highpass(45), dsp.pipe(2 * self.pipe / _SPEED_OF_SOUND, _PIPE_REFLECTION))
        body += tuple(dsp.resonance(*peak) for peak in self.resonances)
        paths = (
            (pulses, dsp.lowpass(self.brightness / 3, 0.5), 1 - loads),
            (pulses, dsp.lowpass(self.brightness, 0.5), loads),
            (rush, dsp.lowpass(1.5 * self.brightness), self.rasp * (0.4 + 0.6 * loads) * (0.4 + 0.6 * speeds)),
        )
        signal = sum(
            level * dsp.with_rms(dsp.filtered(source, [*body, silencer], cyclic))
            for source, silencer, level in paths
            if level.any()
        )
        overdriven = np.tanh(dsp.with_rms(signal) * (0.55 + 0.4 * loads))
        return dsp.with_rms(overdriven - overdriven.mean())

    def _pulses(self, firings: Signal, loads: Signal, random: Random) -> Signal:
        """One impulse for each firing. Every cylinder has its own strength and lag, and no two firings are alike."""
        numbers = np.arange(round(firings[-1]))
        strength, lag = dsp.random_for(f"{self.cylinders} cylinders").uniform(-1, 1, (2, self.cylinders))
        cylinder = numbers % self.cylinders
        positions = np.interp(numbers + 0.5 + 0.3 * self.uneven * lag[cylinder], firings, np.arange(len(firings)))
        whole, fraction = positions.astype(int), positions % 1
        roughness = 0.25 - 0.13 * loads[whole]
        sizes = 1 + 1.5 * self.uneven * strength[cylinder] + roughness * random.standard_normal(len(numbers))

        pulses = np.zeros(len(firings))
        pulses[whole] += sizes * (1 - fraction)
        pulses[(whole + 1) % len(pulses)] += sizes * fraction
        return pulses - sizes.mean() * np.gradient(firings)
