"""Signal arithmetic. A signal is an array of floats at `RATE`, with time on its last axis.

Filters multiply the spectrum, so they treat a signal as a circle: a loop stays seamless, and a one-shot is padded.
"""

import functools
import math
import zlib
from collections.abc import Callable, Sequence

import numpy as np

RATE = 32000  # Hz

Signal = np.ndarray
Random = np.random.RandomState  # Unlike the newer generators, its numbers are the same in every version of NumPy.
Response = Callable[[np.ndarray], np.ndarray]
"""The complex gain at each frequency in Hz."""
Peak = tuple[float, float, float]
"""A resonance: Hz, quality, dB."""

_RING_SECONDS = 0.05  # Room for a filter's ringing, which would otherwise come round to the start.
_WANDER_POINTS = 16  # in the quickest swing


def random_for(name: str) -> Random:
    """Numbers that depend on the name alone, so that editing one sound changes no other."""
    return Random(zlib.crc32(name.encode()))


def frames(seconds: float) -> int:
    return round(seconds * RATE)


def gain(decibels: float) -> float:
    return 10 ** (decibels / 20)


def times(count: int) -> Signal:
    return np.arange(count) / RATE


def curve(points: Sequence[float], count: int) -> Signal:
    """Straight lines through evenly spaced points."""
    if len(points) == 1:
        return np.full(count, float(points[0]))
    return np.interp(np.linspace(0, len(points) - 1, count), np.arange(len(points)), points)


def with_rms(signal: Signal, level: float = 1.0) -> Signal:
    return signal * (level / max(math.sqrt(np.mean(signal * signal)), 1e-9))


def with_peak(signal: Signal, level: float) -> Signal:
    return signal * (level / max(float(np.abs(signal).max()), 1e-9))


def faded(signal: Signal, attack: float, release: float) -> Signal:
    signal = signal.copy()
    for end, seconds in ((signal, attack), (signal[..., ::-1], release)):
        ramp = np.linspace(0, 1, frames(seconds), endpoint=False)[: signal.shape[-1]]
        end[..., : len(ramp)] *= ramp
    return signal


def add(mix: Signal, signal: Signal, start: int, cyclic: bool = False) -> None:
    """Mixes a signal in. What overhangs the end is dropped, or in a loop comes round to the start."""
    room = max(mix.shape[-1] - start, 0)
    mix[..., start : start + signal.shape[-1]] += signal[..., :room]
    if cyclic and signal.shape[-1] > room:
        add(mix, signal[..., room:], 0, cyclic)


def fast_size(count: int) -> int:
    """A length of at least `count` whose Fourier transform is quick."""
    return min(odd << (-(-count // odd) - 1).bit_length() for odd in (1, 3, 5, 9, 15))


@functools.cache
def lowpass(hertz: float, quality: float = 0.707) -> Response:
    return lambda f: 1 / (1 - (f / hertz) ** 2 + 1j * (f / (hertz * quality)))


@functools.cache
def highpass(hertz: float) -> Response:
    return lambda f: -((f / hertz) ** 2) * lowpass(hertz)(f)


@functools.cache
def resonance(hertz: float, quality: float, decibels: float) -> Response:
    return lambda f: 1 + (gain(decibels) - 1) * 1j * f / (hertz * quality) * lowpass(hertz, quality)(f)


@functools.cache
def pipe(round_trip: float, reflection: float) -> Response:
    """A tube from whose open end a pulse comes back inverted, after `round_trip` seconds."""
    return lambda f: 1 / (1 + reflection * np.exp(-2j * np.pi * round_trip * f))


@functools.lru_cache(maxsize=32)
def _gains(responses: tuple[Response, ...], size: int) -> np.ndarray:
    """Equal filters are one object, so the notes of an instrument or the loops of an engine share this."""
    hertz = np.fft.rfftfreq(size, 1 / RATE).astype(np.float32)
    return math.prod(response(hertz) for response in responses)


def filtered(signal: Signal, responses: Sequence[Response], cyclic: bool) -> Signal:
    if not responses:
        return signal
    count = signal.shape[-1]
    size = count if cyclic else fast_size(count + frames(_RING_SECONDS))
    spectrum = np.fft.rfft(signal, size)
    spectrum *= _gains(tuple(responses), size)
    return np.fft.irfft(spectrum, size)[..., :count]


def wander(hertz: float, count: int, random: Random) -> Signal:
    """A smooth random loop of unit RMS that changes about `hertz` times a second."""
    bins = min(max(round(hertz * count / RATE), 2), count // 2)
    spectrum = random.standard_normal(bins) + 1j * random.standard_normal(bins)
    size = fast_size(min(_WANDER_POINTS * bins, count))
    points = with_rms(np.fft.irfft(np.append(0, spectrum), size))
    return curve(np.append(points, points[0]), count + 1)[:-1]


def cycles(hertz: Signal, cyclic: bool) -> Signal:
    """The phase of an oscillator, in turns. In a loop it is retuned a little, to make whole turns."""
    phase = np.cumsum(hertz) / RATE
    return phase * (max(round(phase[-1]), 1) / phase[-1]) if cyclic else phase


def fraction(phase: Signal) -> Signal:
    return (phase - np.floor(phase)).astype(np.float32)


def sine(phase: Signal) -> Signal:
    return np.sin(fraction(phase) * np.float32(2 * np.pi))


def saw(phase: Signal, hertz: Signal) -> Signal:
    """Its drop is rounded over two samples, against aliasing."""
    position, step = fraction(phase), hertz.astype(np.float32) / RATE
    after, before = np.maximum(1 - position / step, 0), np.maximum(1 - (1 - position) / step, 0)
    return 2 * position - 1 + after**2 - before**2


def reverberation(signal: Signal, seconds: float, random: Random) -> Signal:
    """The stereo reverberation of a mono signal, which dies away by 60 dB in `seconds`."""
    elapsed = times(frames(seconds))
    noise = filtered(random.standard_normal((2, len(elapsed))), [lowpass(4500), highpass(250)], cyclic=True)
    room = faded(noise * gain(-60 * elapsed / seconds), 0.03, 0)
    room /= np.sqrt(np.sum(room**2) / 2)

    size = fast_size(4 * len(elapsed))
    block, spectrum = size - len(elapsed), np.fft.rfft(room, size)
    wet = np.zeros((2, len(signal)), np.float32)
    for start in range(0, len(signal), block):
        add(wet, np.fft.irfft(np.fft.rfft(signal[start : start + block], size) * spectrum, size), start)
    return wet
