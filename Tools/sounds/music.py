"""A step sequencer. docs/content.md explains the notation."""

import itertools
import re
from collections.abc import Iterator, Mapping
from dataclasses import dataclass

import numpy as np

from Tools.description import require
from Tools.sounds import dsp, layers
from Tools.sounds.dsp import Signal
from Tools.sounds.layers import Layer

_BAR = 16  # sixteenths
_BEAT = 4
_MAJOR_SCALE = (0, 2, 4, 5, 7, 9, 11)
_MODES = {"major": 0, "dorian": 1, "mixolydian": 4, "minor": 5}  # the degree of the major scale that each starts on
_KEYS = {"C": 60, "D": 62, "E": 64, "F": 65, "G": 55, "A": 57, "B": 59}  # MIDI notes
_DEGREES = {symbol: index - 7 for index, symbol in enumerate("ABCDEFG1234567abcdefg")}
_HITS = {"x": 1.0, "o": 0.4}
_NOTE = re.compile(r"[^.-]-*")
_TAIL_SECONDS = 2.0
_REVERB_SECONDS = 1.8
_ECHO_SIXTEENTHS = 3
_ECHO_LEVELS = (1.0, 0.55, 0.3, 0.15)  # left and right in turn
_DUCKING = (1.0, 0.95, 0.8, 0.6, 0.4, 0.2, 0.1, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0)  # through one beat
_MASTER_RMS = 0.22  # going into the limiter


@dataclass(frozen=True)
class Instrument:
    layers: tuple[Layer, ...]
    ring: float = 0.01  # s that it sounds beyond the note's length
    wide: bool = False  # played once for each ear


@dataclass(frozen=True)
class Instruments:
    """Content/Sounds/instruments.toml"""

    instruments: dict[str, Instrument]


@dataclass(frozen=True)
class Part:
    instrument: str
    pattern: str  # repeated to fill a section
    db: float = 0.0
    step: int = 1  # sixteenths for each symbol
    octave: int = 0
    follows: bool = False  # degrees count from the root of the bar's chord, not from the key's
    voicing: tuple[int, ...] = (0,)  # degrees above each note that sound with it
    pan: float = 0.0  # -1 is left
    echo: float = 0.0
    reverb: float = 0.0
    pump: float = 0.0  # how far it ducks on each beat

    def __post_init__(self):
        unknown = set(self.symbols) - {*_DEGREES, *_HITS, ".", "-"}
        require(not unknown, "pattern", f"unknown symbols {sorted(unknown)}")
        length = len(self.symbols) * self.step
        require(length > 0 and (length % _BAR == 0 or _BAR % length == 0), "pattern", "does not fill whole bars")

    @property
    def symbols(self) -> str:
        return re.sub(r"[\s|]", "", self.pattern)

    def notes(self, bars: int) -> Iterator[tuple[int, int, str]]:
        """The start and the length in sixteenths, and the symbol."""
        symbols = "".join(itertools.islice(itertools.cycle(self.symbols), bars * _BAR // self.step))
        return ((note.start() * self.step, len(note[0]) * self.step, note[0][0]) for note in _NOTE.finditer(symbols))


@dataclass(frozen=True)
class Section:
    chords: str  # the root's degree in each bar
    parts: str  # names, separated by spaces

    def __post_init__(self):
        require(all(root in _DEGREES for root in self.chords.split()), "chords", "expected degrees, such as '1 F 3 G'")

    @property
    def roots(self) -> list[int]:
        return [_DEGREES[root] for root in self.chords.split()]


@dataclass(frozen=True)
class Song:
    """A file of Content/Sounds/Music, which is named after its event."""

    tempo: float  # beats a minute
    key: str
    mode: str
    db: float  # of full scale, at the mixer
    parts: dict[str, Part]
    sections: tuple[Section, ...]
    group: str = "music"
    loop: bool = False

    def __post_init__(self):
        require(self.key in _KEYS, "key", f"expected one of {', '.join(_KEYS)}")
        require(self.mode in _MODES, "mode", f"expected one of {', '.join(_MODES)}")
        unknown = {name for section in self.sections for name in section.parts.split()} - self.parts.keys()
        require(not unknown, "sections", f"unknown parts {sorted(unknown)}")

    def hertz(self, degree: int) -> float:
        first = _MODES[self.mode]
        octave, index = divmod(first + degree, len(_MAJOR_SCALE))
        note = _KEYS[self.key] + 12 * octave + _MAJOR_SCALE[index] - _MAJOR_SCALE[first]
        return 440 * 2 ** ((note - 69) / 12)

    def frames(self, sixteenths: int) -> int:
        return dsp.frames(sixteenths * 60 / (self.tempo * _BEAT))


class _Performance:
    def __init__(self, song: Song, instruments: Mapping[str, Instrument]):
        self.song, self.instruments = song, instruments
        self.length = song.frames(sum(len(section.roots) for section in song.sections) * _BAR)
        count = self.length + dsp.frames(_TAIL_SECONDS)
        self.dry = np.zeros((2, count), np.float32)
        self.echo, self.reverb = np.zeros((2, count), np.float32)
        self.ducking = dsp.curve(_DUCKING, song.frames(_BEAT)).astype(np.float32)
        self.played: dict[tuple, Signal] = {}

    def render(self) -> Signal:
        first = 0
        for section in self.song.sections:
            for name in section.parts.split():
                self._play(self.song.parts[name], section.roots, first)
            first += len(section.roots) * _BAR

        mix = dsp.reverberation(self.reverb, _REVERB_SECONDS, dsp.random_for("hall"))
        mix += self.dry
        for index, level in enumerate(_ECHO_LEVELS):
            dsp.add(mix[index % 2], level * self.echo, self.song.frames((index + 1) * _ECHO_SIXTEENTHS))
        mix = dsp.faded(mix, 0, _TAIL_SECONDS / 2)
        if self.song.loop:
            mix, tail = mix[:, : self.length], mix[:, self.length :]
            dsp.add(mix, tail, 0, cyclic=True)
        mix *= _MASTER_RMS / mix[:, : self.length].std()
        return np.tanh(mix, out=mix)

    def _play(self, part: Part, roots: list[int], first: int) -> None:
        for start, length, symbol in part.notes(len(roots)):
            if symbol in _HITS:
                pitches = (1.0,)
            else:
                degree = _DEGREES[symbol] + 7 * part.octave + (roots[start // _BAR] if part.follows else 0)
                pitches = tuple(self.song.hertz(degree + above) for above in part.voicing)
            frame = self.song.frames(first + start)
            note = self._note(part.instrument, pitches, length) * (dsp.gain(part.db) * _HITS.get(symbol, 1))
            if part.pump:
                note *= 1 - part.pump * np.resize(np.roll(self.ducking, -self.song.frames(start % _BEAT)), note.shape[1])
            dsp.add(self.dry, note * np.sqrt([[1 - part.pan], [1 + part.pan]], dtype=np.float32), frame)
            for bus, send in ((self.echo, part.echo), (self.reverb, part.reverb)):
                if send:
                    dsp.add(bus, note[0] * send, frame)

    def _note(self, name: str, pitches: tuple[float, ...], length: int) -> Signal:
        """One row, or two for a wide instrument. A chord is as loud as a single note."""
        return sum(self._tone(name, pitch, length) for pitch in pitches) / len(pitches) ** 0.5

    def _tone(self, name: str, pitch: float, length: int) -> Signal:
        key = (name, pitch, length)
        if key not in self.played:
            instrument, random = self.instruments[name], dsp.random_for(f"{name} {pitch:.0f}")
            count = self.song.frames(length) + dsp.frames(instrument.ring)
            takes = [layers.mix(instrument.layers, count, random, pitch) for _ in range(1 + instrument.wide)]
            self.played[key] = np.array(takes, np.float32)
        return self.played[key]


def render(song: Song, instruments: Mapping[str, Instrument]) -> Signal:
    """Stereo, within -1..1."""
    return _Performance(song, instruments).render()
