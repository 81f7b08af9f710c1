"""Writer of AVI films: uncompressed 4:2:0 pictures and 16-bit stereo sound, interleaved, with an index."""

import struct

import numpy as np

from Tools.formats.y4m import yuv420_planes

SOUND_RATE = 44100
_KEY_FRAME = 0x10


def _chunk(fourcc: bytes, data: bytes) -> bytes:
    return fourcc + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def _list(kind: bytes, *chunks: bytes) -> bytes:
    return _chunk(b"LIST", kind + b"".join(chunks))


def _stream_header(kind: bytes, handler: bytes, scale: int, rate: int, length: int, buffer: int, sample_size: int,
                   width: int = 0, height: int = 0) -> bytes:
    return _chunk(b"strh", kind + handler + struct.pack("<IHHIIIIIIIIhhhh", 0, 0, 0, 0, scale, rate, 0, length,
                                                        buffer, 0xFFFFFFFF, sample_size, 0, 0, width, height))


def pack_avi(pictures: list[np.ndarray], sound: np.ndarray, frame_rate: int = 25) -> bytes:
    """A film of the RGB pictures (all one even size) and of the sound, int16 of shape (frames, 2), of which each
    picture carries its share."""
    height, width = pictures[0].shape[:2]
    picture_bytes = width * height * 3 // 2
    share = SOUND_RATE // frame_rate

    pieces: list[tuple[bytes, bytes]] = []
    for index, picture in enumerate(pictures):
        pieces.append((b"00dc", yuv420_planes(picture)))
        block = sound[index * share:(index + 1) * share]
        if len(block):
            pieces.append((b"01wb", np.ascontiguousarray(block, "<i2").tobytes()))
    movi = b"".join(_chunk(fourcc, data) for fourcc, data in pieces)

    index_entries = []
    offset = 4  # from the "movi" kind
    for fourcc, data in pieces:
        index_entries.append(struct.pack("<4sIII", fourcc, _KEY_FRAME, offset, len(data)))
        offset += 8 + len(data) + len(data) % 2

    main_header = _chunk(b"avih", struct.pack("<IIIIIIIIII16x", 1_000_000 // frame_rate, 0, 0, 0x10, len(pictures),
                                              0, 2, picture_bytes, width, height))
    video = _list(b"strl",
                  _stream_header(b"vids", b"I420", 1, frame_rate, len(pictures), picture_bytes, 0, width, height),
                  _chunk(b"strf", struct.pack("<IiiHH4sIiiII", 40, width, height, 1, 12, b"I420", picture_bytes,
                                              0, 0, 0, 0)))
    audio = _list(b"strl",
                  _stream_header(b"auds", b"\0\0\0\0", 4, SOUND_RATE * 4, len(sound), share * 4, 4),
                  _chunk(b"strf", struct.pack("<HHIIHHH", 1, 2, SOUND_RATE, SOUND_RATE * 4, 4, 16, 0)))
    body = b"AVI " + _list(b"hdrl", main_header, video, audio) + _list(b"movi", movi) + _chunk(
        b"idx1", b"".join(index_entries))
    return b"RIFF" + struct.pack("<I", len(body)) + body
