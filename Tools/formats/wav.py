"""Writers of WAV files: 16-bit PCM, IMA ADPCM and Microsoft ADPCM.

Samples are NumPy arrays of shape (frames,) or (frames, channels), either 16-bit integers or floats in -1..1.
"""

import struct
from dataclasses import dataclass
from enum import IntEnum

import numpy as np


class Encoding(IntEnum):
    """The format tags. Musepack is known only to interactive music."""

    PCM = 1
    MS_ADPCM = 2
    IMA_ADPCM = 17
    MUSEPACK = 2048


# fmt: off
_IMA_STEPS = np.array([
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88, 97, 107,
    118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724, 796, 876, 963,
    1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894,
    6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794,
    32767])
# fmt: on
_IMA_INDEX_CHANGES = np.array([-1, -1, -1, -1, 2, 4, 6, 8])
_MS_COEFFICIENTS = np.array([(256, 0), (512, -256), (0, 0), (192, 64), (240, 0), (460, -208), (392, -232)])
_MS_ADAPTATION = np.array([230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230])
_MS_MIN_DELTA = 16
_BLOCK_BYTES_PER_CHANNEL = 512
_LOOK_AHEAD = 8  # frames from which a block's first step size is estimated


@dataclass(frozen=True)
class Encoded:
    """Audio data with what a reader must know about it."""

    encoding: Encoding
    channels: int
    frames: int
    block_align: int
    frames_per_block: int
    data: bytes

    def ms_extension(self) -> bytes:
        """The frames per block and the coefficient table of Microsoft ADPCM."""
        counts = struct.pack("<HH", self.frames_per_block, len(_MS_COEFFICIENTS))
        return counts + _MS_COEFFICIENTS.astype("<i2").tobytes()


def to_int16(samples: np.ndarray) -> np.ndarray:
    """Returns the samples as 16-bit integers of shape (frames, channels)."""
    samples = np.asarray(samples)
    if np.issubdtype(samples.dtype, np.floating):
        samples = np.round(samples * 32767)
    samples = np.clip(samples, -32768, 32767).astype(np.int16)
    return samples[:, None] if samples.ndim == 1 else samples


def _blocks(pcm: np.ndarray, frames_per_block: int) -> np.ndarray:
    """Pads to whole blocks and returns shape (blocks, frames, channels). Blocks are then encoded side by side."""
    padded = np.pad(pcm, ((0, -len(pcm) % frames_per_block), (0, 0)), mode="edge")
    return padded.reshape(-1, frames_per_block, pcm.shape[1]).astype(np.int64)


def _rows(values: np.ndarray, dtype: str) -> np.ndarray:
    """The bytes of `values`, one row for each block."""
    return np.ascontiguousarray(values, dtype).view(np.uint8).reshape(len(values), -1)


def _encode_ima(blocks: np.ndarray) -> bytes:
    count, frames, channels = blocks.shape
    predictor = blocks[:, 0]
    slope = np.abs(np.diff(blocks[:, :_LOOK_AHEAD], axis=1)).mean(axis=1)
    index = np.minimum(np.searchsorted(_IMA_STEPS, slope), len(_IMA_STEPS) - 1)
    header = _rows(np.stack([predictor, index], axis=-1), "<i2")

    codes = np.empty((count, frames - 1, channels), np.uint8)
    for frame in range(1, frames):
        step = _IMA_STEPS[index]
        error = blocks[:, frame] - predictor
        size = np.minimum(np.abs(error) * 4 // step, 7)
        change = (step >> 3) + (size >> 2) * step + (size >> 1 & 1) * (step >> 1) + (size & 1) * (step >> 2)
        predictor = np.clip(predictor + np.where(error < 0, -change, change), -32768, 32767)
        index = np.clip(index + _IMA_INDEX_CHANGES[size], 0, len(_IMA_STEPS) - 1)
        codes[:, frame - 1] = size | (error < 0) * 8

    packed = codes[:, 0::2] | codes[:, 1::2] << 4
    body = packed.reshape(count, -1, 4, channels).transpose(0, 1, 3, 2)
    return np.hstack([header, _rows(body, "u1")]).tobytes()


def _encode_ms(blocks: np.ndarray) -> bytes:
    count, frames, channels = blocks.shape
    residuals = [blocks[:, 2:] - (blocks[:, 1:-1] * c1 + blocks[:, :-2] * c2 >> 8) for c1, c2 in _MS_COEFFICIENTS]
    misses = np.abs(residuals)
    choice = misses.sum(axis=2).argmin(axis=0)
    first_misses = np.take_along_axis(misses[:, :, :_LOOK_AHEAD].max(axis=2), choice[None], axis=0)[0]
    delta = np.clip(first_misses // 4, _MS_MIN_DELTA, 32767)
    c1, c2 = _MS_COEFFICIENTS[choice, 0], _MS_COEFFICIENTS[choice, 1]
    sample2, sample1 = blocks[:, 0], blocks[:, 1]
    header = [_rows(choice, "u1"), *(_rows(field, "<i2") for field in (delta, sample1, sample2))]

    codes = np.empty((count, frames - 2, channels), np.uint8)
    for frame in range(2, frames):
        predicted = sample1 * c1 + sample2 * c2 >> 8
        code = np.clip(np.round((blocks[:, frame] - predicted) / delta), -8, 7).astype(np.int64)
        sample2, sample1 = sample1, np.clip(predicted + code * delta, -32768, 32767)
        delta = np.maximum(_MS_ADAPTATION[code & 15] * delta >> 8, _MS_MIN_DELTA)
        codes[:, frame - 2] = code & 15

    nibbles = codes.reshape(count, -1)
    return np.hstack([*header, nibbles[:, 0::2] << 4 | nibbles[:, 1::2]]).tobytes()


def encode(samples: np.ndarray, encoding: Encoding = Encoding.PCM) -> Encoded:
    """Encodes mono or stereo samples, without a header."""
    pcm = to_int16(samples)
    frames, channels = pcm.shape
    if frames == 0 or channels not in (1, 2):
        raise ValueError(f"cannot encode {frames} frames of {channels} channels")
    block_align = _BLOCK_BYTES_PER_CHANNEL * channels
    match encoding:
        case Encoding.PCM:
            return Encoded(encoding, channels, frames, 2 * channels, 1, pcm.astype("<i2").tobytes())
        case Encoding.IMA_ADPCM:
            per_block, encode_blocks = (_BLOCK_BYTES_PER_CHANNEL - 4) * 2 + 1, _encode_ima
        case Encoding.MS_ADPCM:
            per_block, encode_blocks = (_BLOCK_BYTES_PER_CHANNEL - 7) * 2 + 2, _encode_ms
        case _:
            raise ValueError(f"no encoder for {encoding.name}")
    return Encoded(encoding, channels, frames, block_align, per_block, encode_blocks(_blocks(pcm, per_block)))


def riff_chunk(tag: bytes, payload: bytes) -> bytes:
    """Returns a chunk, padded to an even size."""
    return struct.pack("<4sI", tag, len(payload)) + payload + bytes(len(payload) % 2)


def pack_wav(samples: np.ndarray, rate: int = 44100, encoding: Encoding = Encoding.PCM) -> bytes:
    """Returns a WAV file."""
    audio = encode(samples, encoding)
    byte_rate = rate * audio.block_align // audio.frames_per_block
    bits = 16 if encoding == Encoding.PCM else 4
    header = struct.pack("<HHIIHH", encoding, audio.channels, rate, byte_rate, audio.block_align, bits)
    extra = b""
    if encoding != Encoding.PCM:
        extension = audio.ms_extension() if encoding == Encoding.MS_ADPCM else struct.pack("<H", audio.frames_per_block)
        header += struct.pack("<H", len(extension)) + extension
        # The engine warns about ADPCM without a "tny" chunk, since other encoders may count the padding as sound.
        extra = riff_chunk(b"fact", struct.pack("<I", audio.frames)) + riff_chunk(b"tnye", b"")
    return riff_chunk(b"RIFF", b"WAVE" + riff_chunk(b"fmt ", header) + extra + riff_chunk(b"data", audio.data))
