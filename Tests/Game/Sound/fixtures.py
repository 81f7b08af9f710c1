"""A sound pack of pure tones, so that a test can tell each sound by its frequency."""

from pathlib import Path

import numpy as np

from Tools.formats import reverb_bank, sound_pack, sound_splines, wav
from Tools.formats import vehicle_bank as vb

RATE = 22050

GROUPS = [
    {"name": "master", "bus": "MASTER", "mode3d": "no"},
    *({"name": name, "parent": "master"} for name in ("music", "sfx", "sfx_player_engine", "voice")),
]
LOOP = {"group": "sfx", "loop": True}
PLACED = {**LOOP, "mode3d": "yes", "refdistance": 10}

# The tones of each event in Hz, their length in seconds, and their attributes.
EVENTS = {
    "evn_music_menu": ([200], 1, {"group": "music"}),
    "evn_music_electro": ([300], 8, {"group": "music"}),
    "evn_music_random": ([400], 8, {"group": "music"}),
    "line": ([1000], 1, {"group": "voice"}),
    "other_line": ([1100], 1, {"group": "voice"}),
    "hum": ([1500], 1, LOOP),
    "drone": ([1600], 1, LOOP),
    "list": ([1700, 1800], 1, LOOP),
    "shuffle": ([1900, 2000], 1, LOOP),
    "crowd": ([2100], 1, PLACED),
    "ev_sfx_amb_car_interior": ([3000], 1, LOOP),
    "ev_sfx_amb_car_interior_offroad": ([3100], 1, LOOP),
    "ev_sfx_amb_3d_car_water": ([3200], 1, PLACED),
}


def tone(hz: int, seconds: float = 1) -> np.ndarray:
    return 0.2 * np.sin(2 * np.pi * hz * np.arange(int(seconds * RATE)) / RATE)


def vehicle_bank(name: str, hz: int, reference: int, top: int, **more) -> bytes:
    note = vb.LayerSound("note", vb.Segment.raw(tone(hz), RATE), reference, (-2, -1, 2 * top, 2 * top + 1))
    return vb.encode([vb.Configuration(name, [vb.Layer("all", [note])], 0, top, **more)])


def write(out: Path) -> None:
    rooms = ("Exterior", "InteriorCockpit", "Tunnel")
    files = {
        # The engine's note is a tenth of its rpm, and that of the tyres 40 Hz for each percent of grip.
        "engine.tnvs": vehicle_bank("normal", 300, 3000, 9000, idle_rpm=8000),
        "tyres.tnvs": vehicle_bank("Configuration0", 2000, 50, 100, idle_rpm=100, gain=0.5),
        "speedhall2_reverbs.fxb": reverb_bank.encode(dict.fromkeys(rooms, reverb_bank.ReverbPreset(wet_gain=0.02))),
    }
    sounds = [{"label": "lost", "format": "pcm", "group": "voice"}]
    events = [{"label": "lost_line", "type": "playlist", "value": "lost"}]
    for event, (tones, seconds, attributes) in EVENTS.items():
        labels = [f"tone{hz}" for hz in tones]
        for label, hz in zip(labels, tones):
            files[f"{label}.wav"] = wav.pack_wav(tone(hz, seconds), RATE)
            sounds.append({"label": label, "format": "pcm", "mode3d": "no", **attributes})
        choice = {"type": "random", "params": "1;100"} if event == "shuffle" else {"type": "playlist"}
        events.append({"label": event, "value": labels, **choice})

    (out / "data").mkdir(exist_ok=True)
    (out / "data/soundpack.xml").write_bytes(sound_pack.pack_description(GROUPS, [{"label": "default"}], sounds, events))
    (out / "data/soundpack.cvk").write_bytes(sound_pack.pack_archive(files))
    # A straight line whose sample points lie 100 m apart.
    (out / "sfx.sspl").write_bytes(sound_splines.write([[[(400 * step / 3, 0, 0) for step in range(4)]]]))
    (out / "song.wav").write_bytes(wav.pack_wav(tone(2500, 4), RATE))
