"""A small sound pack."""

from pathlib import Path

import numpy as np

from Tools.formats import sound_pack, wav

GROUPS = [
    {"name": "master", "bus": "MASTER"},
    {"name": "sfx", "parent": "Master", "gain": -6.0206, "mode3d": "yes", "refdistance": 4, "fadeonstop": 0.5},
    {"name": "early", "parent": "late"},
    {"name": "late", "killonresume": True},
]
BANKS = [{"label": "default"}, {"label": "single", "maxplaybacks": 1, "behaviour": "steal oldest"}]
SOUNDS = [
    {"label": "Beep", "format": "pcm", "group": "SFX", "bank": "single", "loop": True, "basepitch": 1200},
    {"label": "tune", "format": "ogg", "group": "sfx", "mode3d": "no", "basegain": -20, "customparam": "a,,b"},
    # These two have the same CRC-32.
    {"label": "plumless", "format": "mpc", "filename": "other.mpc", "loadingflags": "load and decode"},
    {"label": "buckeroo", "format": "tzq", "minpitchmod": -100},
    {"label": "TUNE", "format": "ogg"},
]
THREE = ["beep", "tune", "plumless"]
EVENTS = [
    {"label": "list", "type": "playlist", "value": [*THREE, "unknown"]},
    {"label": "shuffle", "type": "random", "value": THREE, "params": "2;100"},
    {"label": "sometimes", "type": "random", "value": THREE, "params": "0 30"},
    {"label": "every_third", "type": "playlist", "value": "tune", "cooldowntype": "plays", "cooldownvalue": 3},
    {"label": "spaced", "type": "pl_random", "value": "tune", "cooldowntype": "time", "cooldownvalue": 2},
    {"label": "empty", "type": "random", "value": ""},
]


def write(out: Path) -> None:
    beep = 0.5 * np.sin(2 * np.pi * 500 * np.arange(4410) / 22050)
    (out / "soundpack.xml").write_bytes(sound_pack.pack_description(GROUPS, BANKS, SOUNDS, EVENTS))
    archive = sound_pack.pack_archive({"sounds/beep.wav": wav.pack_wav(beep, 22050)})
    (out / "soundpack.cvk").write_bytes(archive)
