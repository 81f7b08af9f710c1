"""Writer of texture files: PVR with plain 8-bit channels, which the engine uploads without decoding.

The engine knows a texture by its content, so the file may have any extension.
"""

import struct
from collections.abc import Sequence

import numpy as np
from PIL import Image

Picture = Image.Image | np.ndarray

_HEADER = struct.Struct("<11I4sI")
_HAS_MIPMAPS = 0x100
_CUBE_MAP = 0x1000
_HAS_ALPHA = 0x8000
_CUBE_FACES = 6
_GAMMA = 2.2
# Weight of a fully transparent pixel: too small to tint its neighbours, yet it keeps clear areas their colour.
_LEAST_WEIGHT = 1e-4

# Channel count -> (format code and flags, red, green, blue and alpha masks).
_FORMATS = {
    1: (22, (0xFF, 0xFF, 0xFF, 0)),
    2: (23 | _HAS_ALPHA, (0xFF, 0xFF, 0xFF, 0xFF00)),
    3: (21, (0xFF, 0xFF00, 0xFF0000, 0)),
    4: (18 | _HAS_ALPHA, (0xFF, 0xFF00, 0xFF0000, 0xFF000000)),
}


def encode(picture: Picture | Sequence[Picture], *, mipmaps: bool = True, colour: bool = True) -> bytes:
    """Returns the texture file of a picture, or the cube map of six square ones (+X, -X, +Y, -Y, +Z, -Z).

    An array is (height, width) or (height, width, channels) with its top row first, and holds uint8, or floats
    from 0 to 1. One to four channels are grey, grey and alpha, RGB, RGBA. Only sides that are powers of two
    repeat and keep their mip maps on every graphics card.

    With `colour`, the mip levels average light rather than its gamma-coded values, and weigh it by alpha, so that
    distant surfaces keep their brightness and cut-outs get no fringe. Without it every channel is averaged on its
    own: use that for normal maps, masks, and pictures whose alpha is not coverage.
    """
    is_cube = not isinstance(picture, (Image.Image, np.ndarray))
    faces = [_to_bytes(face) for face in (picture if is_cube else [picture])]
    if is_cube and (len(faces) != _CUBE_FACES or {face.shape for face in faces} != {_square(faces[0])}):
        raise ValueError("a cube map needs six square pictures of one size and channel count")

    chains = [_mip_chain(face, colour) if mipmaps else [face] for face in faces]
    surfaces = [b"".join(level.tobytes() for level in chain) for chain in chains]
    height, width, channels = faces[0].shape
    mip_count = len(chains[0]) - 1
    flags, masks = _FORMATS[channels]
    flags |= (_HAS_MIPMAPS if mip_count else 0) | (_CUBE_MAP if is_cube else 0)
    header = _HEADER.pack(
        _HEADER.size, height, width, mip_count, flags, len(surfaces[0]), 8 * channels, *masks, b"PVR!", len(faces)
    )
    return header + b"".join(surfaces)


def mip_levels(picture: Picture, *, colour: bool = True) -> list[np.ndarray]:
    """The levels that `encode` stores for a picture, as uint8 of shape (height, width, channels), largest first."""
    return _mip_chain(_to_bytes(picture), colour)


def _square(pixels: np.ndarray) -> tuple[int, int, int]:
    return pixels.shape[0], pixels.shape[0], pixels.shape[2]


def _to_bytes(picture: Picture) -> np.ndarray:
    """The picture as uint8 of shape (height, width, channels)."""
    if isinstance(picture, Image.Image) and picture.mode not in ("L", "LA", "RGB", "RGBA", "F"):
        has_alpha = "A" in picture.getbands() or "transparency" in picture.info
        picture = picture.convert("RGBA" if has_alpha else "RGB")
    pixels = np.atleast_3d(picture)
    if np.ndim(picture) not in (2, 3) or pixels.size == 0 or pixels.shape[2] not in _FORMATS:
        raise ValueError(f"an array of shape {np.shape(picture)} is not a picture")
    if np.issubdtype(pixels.dtype, np.floating):
        return _quantise(pixels)
    if pixels.dtype != np.uint8:
        raise ValueError(f"pixels are uint8 or floats from 0 to 1, not {pixels.dtype}")
    return pixels


def _quantise(values: np.ndarray) -> np.ndarray:
    return np.rint(np.clip(values, 0, 1) * 255).astype(np.uint8)


def _mip_chain(pixels: np.ndarray, colour: bool) -> list[np.ndarray]:
    """Every level down to 1x1. Each is filtered from the unrounded one before it."""
    channels = pixels.shape[2]
    values = pixels.astype(np.float32) / 255
    tinted = slice(0, 0 if not colour else 3 if channels >= 3 else 1)
    weights = np.ones_like(values[..., :1])
    if colour and channels in (2, 4):
        weights = np.maximum(values[..., -1:], _LEAST_WEIGHT)
    values[..., tinted] = values[..., tinted] ** _GAMMA * weights

    chain = [pixels]
    while max(values.shape[:2]) > 1:
        values, weights = _halve(values), _halve(weights)
        level = values.copy()
        level[..., tinted] = (level[..., tinted] / weights) ** (1 / _GAMMA)
        chain.append(_quantise(level))
    return chain


def _halve(values: np.ndarray) -> np.ndarray:
    return _halve_rows(_halve_rows(values).swapaxes(0, 1)).swapaxes(0, 1)


def _halve_rows(values: np.ndarray) -> np.ndarray:
    """Box-filters to half as many rows, rounded down. Of an odd number, each new row covers parts of three."""
    rows = len(values)
    if rows == 1:
        return values
    if rows % 2 == 0:
        return (values[0::2] + values[1::2]) / 2
    half = rows // 2
    index = np.arange(half, dtype=np.float32).reshape(-1, 1, 1)
    return ((half - index) * values[0:-1:2] + half * values[1::2] + (index + 1) * values[2::2]) / rows
