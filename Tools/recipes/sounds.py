"""Makes the sound pack: every effect, piece of music, vehicle bank and reverb preset, and the XML that lists them."""

import subprocess
from collections.abc import Mapping
from dataclasses import dataclass
from pathlib import Path

from Tools import description
from Tools.formats import reverb_bank, sound_pack, wav
from Tools.job import CONTENT, ContentError, Files, Job
from Tools.sounds import dsp, music
from Tools.sounds.effects import Effect, Effects, Radio
from Tools.sounds.engines import Engine
from Tools.sounds.vehicles import Engines, Tyres

SOURCE = CONTENT / "Sounds"
_REVERB_BANK = "speedhall2_reverbs.fxb"
_EFFECT_PEAK_DB = -1.0
_VORBIS_QUALITY = 4

Record = dict[str, bool | int | float | str]


@dataclass(frozen=True)
class Mixer:
    """Content/Sounds/mixer.toml"""

    groups: list[Record]
    banks: list[Record]
    shuffles: dict[str, list[str]]  # events that choose among the sounds of others
    reverbs: dict[str, reverb_bank.ReverbPreset]


def _vorbis(stereo: dsp.Signal) -> bytes:
    """The stream's serial number is fixed, as it would otherwise be random."""
    command = ["oggenc", "--quiet", "--raw", f"--raw-rate={dsp.RATE}", f"--quality={_VORBIS_QUALITY}", "--serial=1", "-"]
    pcm = wav.to_int16(stereo.T).astype("<i2").tobytes()
    return subprocess.run(command, input=pcm, stdout=subprocess.PIPE, check=True).stdout


def _check_known(path: Path, field: str, name: str, known: Mapping | list) -> None:
    if name not in known:
        raise ContentError(path, field, f"{name!r} is unknown")


class _Pack:
    def __init__(self, mixer: Mixer):
        self.mixer = mixer
        self.files: dict[str, bytes] = {_REVERB_BANK: reverb_bank.encode(mixer.reverbs)}
        self.sounds: list[Record] = []
        self.events: dict[str, list[str]] = {}

    def add_effects(self, path: Path, effects: Effects, engines: Mapping[str, Engine]) -> None:
        route = self._route(path, effects.group, effects.bank)
        for name, effect in effects.events.items():
            if effect.rev:
                _check_known(path, f"events.{name}.rev.engine", effect.rev.engine, engines)
            for event in filter(None, (name, effect.interior)):
                random = dsp.random_for(name)
                for _ in range(effect.takes):
                    self._add_take(event, effect, effect.render(engines, random, event == effect.interior), route)

    def add_song(self, path: Path, instruments: Mapping[str, music.Instrument]) -> None:
        song = description.load(path, music.Song)
        for name, part in song.parts.items():
            _check_known(path, f"parts.{name}.instrument", part.instrument, instruments)
        attributes = {"format": "ogg", "loadingflags": "none", "loop": song.loop, "basegain": song.db}
        attributes |= self._route(path, song.group, "default")
        self._add_sound(path.stem, ".ogg", _vorbis(music.render(song, instruments)), attributes)

    def add_shuffles(self, path: Path) -> None:
        for name, others in self.mixer.shuffles.items():
            for other in others:
                _check_known(path, f"shuffles.{name}", other, self.events)
            self.events[name] = [label for other in others for label in self.events[other]]

    def xml(self) -> bytes:
        events = [
            {"label": name, "type": "random", "value": labels, "params": f"{min(len(labels) - 1, 1)} 100"}
            for name, labels in self.events.items()
        ]
        return sound_pack.pack_description(self.mixer.groups, self.mixer.banks, self.sounds, events)

    def _route(self, path: Path, group: str, bank: str) -> Record:
        _check_known(path, "group", group, [record["name"] for record in self.mixer.groups])
        _check_known(path, "bank", bank, [record["label"] for record in self.mixer.banks])
        return {"group": group, "bank": bank}

    def _add_take(self, event: str, effect: Effect, signal: dsp.Signal, route: Record) -> None:
        attributes = {"format": "pcm", "loadingflags": "load and decode", "loop": effect.loop} | route
        attributes["basegain"] = effect.db - _EFFECT_PEAK_DB
        if effect.cents:
            attributes |= {"minpitchmod": -effect.cents, "maxpitchmod": effect.cents}
        data = wav.pack_wav(dsp.with_peak(signal, dsp.gain(_EFFECT_PEAK_DB)), dsp.RATE)
        self._add_sound(event, ".wav", data, attributes)

    def _add_sound(self, event: str, suffix: str, data: bytes, attributes: Record) -> None:
        """A sound's label differs from its event's, since the game looks a name up among the sounds first."""
        labels = self.events.setdefault(event, [])
        labels.append(f"{event}_take{len(labels) + 1}")
        self.files[labels[-1] + suffix] = data
        self.sounds.append({"label": labels[-1]} | attributes)


def make(source: Path) -> Files:
    pack = _Pack(description.load(source / "mixer.toml", Mixer))
    engines = description.load(source / "engines.toml", Engines)
    pack.files |= engines.banks() | description.load(source / "tyres.toml", Tyres).banks()

    for path in sorted(source.glob("Effects/*.toml")):
        pack.add_effects(path, description.load(path, Effects), engines.engines)
    radio = source / "radio.toml"
    pack.add_effects(radio, description.load(radio, Radio).effects(), engines.engines)

    instruments = description.load(source / "instruments.toml", music.Instruments).instruments
    for path in sorted(source.glob("Music/*.toml")):
        pack.add_song(path, instruments)
    pack.add_shuffles(source / "mixer.toml")
    return {"data/soundpack.xml": pack.xml(), "data/soundpack.cvk": sound_pack.pack_archive(pack.files)}


def jobs() -> list[Job]:
    return [Job("sounds", make, (SOURCE,), [SOURCE])]
