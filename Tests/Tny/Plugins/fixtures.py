"""Banks of pure tones, so that a test can tell each layer and event by its frequency."""

import io
import subprocess
import wave
from dataclasses import replace
from pathlib import Path

import numpy as np
import reverb_model

from Tools.formats import reverb_bank
from Tools.formats import vehicle_bank as vb
from Tools.formats.reverb_bank import ReverbPreset

RATE = 22050
AMPLITUDE = 0.25
EVERYWHERE = (0, 0, 9000, 9000)


def tone(hz: int, seconds: float = 1.0, loading: vb.Loading = vb.Loading.DECODE_WHOLE) -> vb.Segment:
    return vb.Segment.raw(AMPLITUDE * np.sin(2 * np.pi * hz * np.arange(int(seconds * RATE)) / RATE), RATE, loading)


def as_wav(segment: vb.Segment) -> vb.Segment:
    with wave.open(file := io.BytesIO(), "wb") as writer:
        writer.setparams((1, 2, segment.rate, 0, "NONE", ""))
        writer.writeframes(segment.data)
    return replace(segment, data=file.getvalue(), codec=vb.Codec.WAV)


def as_vorbis(segment: vb.Segment) -> vb.Segment:
    encoder = subprocess.run(["oggenc", "-Q", "-q8", "-"], input=as_wav(segment).data, capture_output=True, check=True)
    return replace(segment, data=encoder.stdout, codec=vb.Codec.VORBIS)


def configuration(name: str, *layers: vb.Layer, **more) -> vb.Configuration:
    return vb.Configuration(name, layers, minimum_rpm=1000, maximum_rpm=8000, idle_rpm=7500, **more)


def engine(segment: vb.Segment, **more) -> vb.Layer:
    """With a 300 Hz segment, its note is a tenth of the rpm."""
    return vb.Layer("engine", [vb.LayerSound("note", segment, 3000, EVERYWHERE)], **more)


def vehicle_configurations() -> list[vb.Configuration]:
    note = tone(300)
    linear = {"fade_in": vb.Fade.LINEAR, "fade_out": vb.Fade.LINEAR, "pitch_follows_rpm": False}
    low = vb.LayerSound("low", tone(500), 0, (1000, 1500, 2500, 3000), **linear)
    high = vb.LayerSound("high", tone(900), 0, (2500, 3000, 8000, 8000), pitch_follows_rpm=False)
    by_load = vb.Envelope(vb.Input.LOAD, vb.Target.GAIN, [(0, 0), (1, 1)])
    boost = vb.Layer("turbo", [], [vb.Envelope(vb.Input.RPM, vb.Target.GAIN, [(1000, 0), (8000, 1)]), by_load])
    events = [
        vb.Start(tone(700, 0.6), 0.5),
        vb.Clutch([tone(hz, 0.15) for hz in (1000, 1500, 2000, 2500)], no_repeat=2),
        vb.TurboDump([tone(hz, 0.15) for hz in (4000, 5000)], "turbo"),
    ]
    return [
        configuration("whole", engine(note)),
        configuration("file", engine(as_wav(tone(300, 2, vb.Loading.STREAM_FROM_FILE)))),
        configuration("memory", engine(as_vorbis(tone(300, 2, vb.Loading.STREAM_FROM_MEMORY)))),
        configuration("windows", vb.Layer("fixed", [low, high]), gain=0.5),
        configuration("load", engine(note, envelopes=[by_load])),
        configuration("wobble", engine(note, wobbles=True), wobble_rate=0.25, wobble_depth=0.2),
        configuration("events", engine(note), boost, events=events),
    ]


def write(out: Path) -> None:
    configurations = vehicle_configurations()
    (out / "car.tnvs").write_bytes(vb.encode(configurations))
    for version in vb.VERSIONS:
        small = configuration("small", engine(tone(300, 0.02)), events=[vb.Clutch([tone(1000, 0.01)])])
        (out / f"{version}.tnvs").write_bytes(vb.encode([small], version))

    room = ReverbPreset(gain=1, late_reverb_gain=1, dry_gain=0, wet_gain=1, decay_hf_ratio=1, air_absorption_gain_hf=1)
    presets = {
        "Short": replace(room, decay_time=0.8),
        "Long": replace(room, decay_time=2.4),
        "Dry": ReverbPreset(wet_gain=0),
        "Half": ReverbPreset(wet_gain=0, dry_gain=0.5),
        "Echo": replace(room, late_reverb_gain=0, reflections_gain=1, reflections_delay=0.05, gain_hf=1),
        "Absurd": ReverbPreset(density=1e9, diffusion=-7, decay_time=0, late_reverb_delay=-3, gain=float("nan")),
        "Measured": MEASURED_ROOM,
    }
    (out / "rooms.fxb").write_bytes(reverb_bank.encode(presets))
    write_reverberation(out)


# Damped, diffused, filtered and delayed, so that every part of the network is heard.
MEASURED_ROOM = ReverbPreset(
    density=0.3,
    diffusion=0.8,
    gain_hf=0.5,
    hf_reference=3000,
    decay_time=0.5,
    decay_hf_ratio=0.3,
    air_absorption_gain_hf=0.99,
    gain=0.8,
    reflections_gain=0.5,
    reflections_delay=0.01,
    late_reverb_gain=0.9,
    late_reverb_delay=0.02,
    dry_gain=0.5,
    wet_gain=0.9,
)


def write_reverberation(out: Path) -> None:
    """A burst of noise and what the reverb's design makes of it, as 32-bit stereo frames."""
    random = np.random.default_rng(5)
    burst = random.integers(-12000, 12000, size=(2205, 2))
    frames = [(int(left), int(right)) for left, right in burst] + [(0, 0)] * 11025
    heard = reverb_model.reverberate(MEASURED_ROOM, frames)
    (out / "reverb-input.raw").write_bytes(np.array(frames, dtype="<i4").tobytes())
    (out / "reverb-output.raw").write_bytes(np.array(heard, dtype="<i4").tobytes())
