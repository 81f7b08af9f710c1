"""Sounds in every format, each with the PCM that another program decodes from it; interactive music; archives."""

import io
import struct
import subprocess
import wave
import zipfile
from pathlib import Path

import numpy as np

from Tools.formats import archives, sound_pack, wav
from Tools.formats.tzq import FOREVER, Element, Group, Playlist, Rule, Segment, Sync, Transition, pack_tzq
from Tools.formats.wav import Encoding

RATE = 44100


def run(*command: object, check: bool = True) -> None:
    subprocess.run([str(word) for word in command], check=check, capture_output=True)


def tones(channels: int) -> np.ndarray:
    """Half a second that loops without a seam."""
    time = np.arange(RATE // 2) / RATE
    return np.stack([0.3 * np.sin(2 * np.pi * hertz * time) for hertz in (440, 660)[:channels]], axis=1)


def write_reference(sound: Path) -> None:
    reference = sound.with_name(sound.name + ".pcm")
    if sound.suffix == ".wav":
        run("sox", "-D", sound, "-t", "s16", reference)
    elif sound.suffix == ".ogg":
        run("oggdec", "--raw", "-o", reference, sound)
    else:
        decoded = sound.with_name("decoded.wav")
        run("mpcdec", sound, decoded, check=False)  # a cut file: all that it holds, and the status of an error
        with wave.open(str(decoded)) as file:
            reference.write_bytes(file.readframes(file.getnframes()))
        decoded.unlink()


def write_sounds(out: Path) -> None:
    for channels, name in ((1, "mono"), (2, "stereo")):
        source = out / f"{name}.wav"
        source.write_bytes(wav.pack_wav(tones(channels)))
        for kind, encoding in (("ima", Encoding.IMA_ADPCM), ("ms", Encoding.MS_ADPCM)):
            run("sox", "-D", source, "-e", f"{kind}-adpcm", out / f"{name}-sox-{kind}.wav")
            (out / f"{name}-own-{kind}.wav").write_bytes(wav.pack_wav(tones(channels), RATE, encoding))
        run("oggenc", "--serial", 1, "-q", 6, "-o", out / f"{name}.ogg", source)
        run("mpcenc", "--overwrite", "--silent", "--insane", source, out / f"{name}.mpc")
    for sound in sorted(out.iterdir()):
        write_reference(sound)
    comments = ("--comment", "TITLE=Two tones", "--comment", "ARTIST=Speedhall")
    run("oggenc", "--serial", 1, "-q", 6, *comments, "-o", out / "commented.ogg", out / "mono.wav")

    write_foreign_sounds(out)

    run("sox", "-D", out / "mono.wav", "-e", "float", out / "float.wav")
    chunks = [(b"fmt ", struct.pack("<HHIIHH", 1, 1, RATE, 2 * RATE, 2, 16)), (b"data", struct.pack("<2h", 1, 2))]
    chunks += [(b"note", b"odd"), (b"data", struct.pack("<3h", 3, 4, 5))]
    body = b"".join(wav.riff_chunk(*chunk) for chunk in chunks)
    (out / "two-chunks.wav").write_bytes(wav.riff_chunk(b"RIFF", b"WAVE" + body))


def write_foreign_sounds(out: Path) -> None:
    """Files as other programs write them: the extensible WAV header, which FFmpeg writes for a pair of channels that
    is not plain stereo, and sounds cut short, each with what the other program decodes from it."""
    extensible = out / "extensible.wav"
    run("ffmpeg", "-loglevel", "error", "-y", "-i", out / "stereo.wav", "-af", "aformat=channel_layouts=downmix",
        "-c:a", "pcm_s16le", extensible)
    if struct.unpack_from("<H", extensible.read_bytes(), 20)[0] != 0xFFFE:
        raise RuntimeError("FFmpeg wrote no extensible header")
    write_reference(extensible)
    # Long enough for many pages, so that a cut leaves some whole.
    long = out / "long.wav"
    long.write_bytes(wav.pack_wav(np.tile(tones(2), (8, 1))))
    run("oggenc", "--serial", 1, "-q", 6, "-o", out / "long.ogg", long)
    for name, kept in (("stereo.mpc", 0.99), ("stereo.mpc", 0.5), ("long.ogg", 0.9)):
        whole = (out / name).read_bytes()
        cut = out / f"cut-{round(kept * 100)}-{name}"
        cut.write_bytes(whole[: int(len(whole) * kept)])
        write_reference(cut)


def pcm(samples: np.ndarray, *cues: int) -> Segment:
    return Segment(wav.encode(samples), cues)


def only(*elements: Element, plays: int = 1) -> Playlist:
    return Playlist([Group(elements)], plays=plays)


def write_music(out: Path) -> None:
    """At 1000 Hz, a frame is a millisecond. A segment's samples count its frames, or hold a level."""
    count, level = np.arange(1000), np.ones(1000, int)

    def write(name: str, segments: list[Segment], states: dict[str, Playlist], *moves: Transition) -> None:
        (out / f"{name}.tzq").write_bytes(pack_tzq(segments, states, moves, 1000))

    write("loops", [pcm(count, 100, 799)], {"a": only(Element(0, from_beginning=True, to_end=True, loops=3))})
    overlapping = only(Element(0, to_end=True), Element(1, from_beginning=True))
    write("overlap", [pcm(level * 1000, 0, 800), pcm(level * 30, 100, 999)], {"a": overlapping})

    fade = Rule(fade_in=0.2, fade_in_offset=0.2, fade_out=0.2)
    write(
        "states",
        [pcm(level * 10000), pcm(level * -10000), pcm(count), pcm(count + 5000)],
        {name: only(Element(index), plays=FOREVER) for index, name in enumerate(("calm", "tense", "low", "high"))},
        Transition("calm", "tense", fade),
        Transition("tense", "calm", fade),
        Transition("calm", "low", Rule(sync=Sync.EXIT_CUE)),
        Transition("low", "high", Rule(keep_position=True)),
    )

    for name, encoding in (("ima", Encoding.IMA_ADPCM), ("ms", Encoding.MS_ADPCM), ("mpc", Encoding.MUSEPACK)):
        if encoding == Encoding.MUSEPACK:
            audio = wav.Encoded(encoding, 2, RATE // 2, 4, 1, (out / "stereo.mpc").read_bytes())
        else:
            audio = wav.encode(tones(2), encoding)
        segments = [Segment(audio), Segment(audio, (3000, 19999))]
        (out / f"{name}.tzq").write_bytes(pack_tzq(segments, {"a": only(Element(1, from_beginning=True, loops=2))}))


def write(out: Path) -> None:
    write_sounds(out)
    write_music(out)

    entries = {"Sounds/First.txt": b"0123456789", "Sounds/Deep/second.txt": b"second", "other.txt": b"x"}
    (out / "indexed.cvk").write_bytes(sound_pack.pack_archive(entries))
    (out / "hashed.cvk").write_bytes(sound_pack.pack_hashed_archive(entries))
    (out / "plain.cvk").write_bytes(archives.pack_zip(entries, stored=list(entries)[:2]))
    write_foreign_archives(out, entries)


class _Unseekable(io.BytesIO):
    """Makes `zipfile` write each entry's sizes in a descriptor after its data."""

    def seek(self, *_: int) -> int:
        raise OSError


def write_foreign_archives(out: Path, entries: dict[str, bytes]) -> None:
    """Zips that Python and Info-ZIP write as streams, with descriptors after the data, and damaged copies."""
    stream = _Unseekable()
    with zipfile.ZipFile(stream, "w", zipfile.ZIP_STORED) as archive:
        for name, data in entries.items():
            archive.writestr(name, data)
    (out / "python-streamed.cvk").write_bytes(stream.getvalue())

    loose = out / "loose"
    for name, data in entries.items():
        (loose / name).parent.mkdir(parents=True, exist_ok=True)
        (loose / name).write_bytes(data)
    streamed = subprocess.run(["zip", "-q", "-X", "-0", "-r", "-", "."], cwd=loose, check=True, capture_output=True)
    (out / "info-zip-streamed.cvk").write_bytes(streamed.stdout)

    # The first entry's bytes damaged; its stored size grown over the next entry.
    plain = bytearray(stream.getvalue())
    plain[plain.index(b"0123456789") + 3] ^= 1
    (out / "bad-crc.cvk").write_bytes(plain)
    grown = bytearray(archives.pack_zip(entries, stored=list(entries)[:2]))
    local = grown.index(b"PK\x03\x04")
    struct.pack_into("<II", grown, local + 18, 40, 40)
    (out / "overrun.cvk").write_bytes(grown)
    indexed = bytearray(sound_pack.pack_archive(entries))
    index = len(indexed) - struct.unpack_from("<I", indexed, len(indexed) - 4)[0]
    name_length = struct.unpack_from("<I", indexed, index + 4)[0]
    struct.pack_into("<I", indexed, index + 8 + name_length + 12, 40)
    (out / "overrun-indexed.cvk").write_bytes(indexed)
