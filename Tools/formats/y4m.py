"""Writer of YUV4MPEG2 films: uncompressed 4:2:0 pictures, which the system's film decoders read.

Pictures are NumPy arrays of shape (height, width, 3), 8-bit RGB, top row first. They are stored in the limited
range of BT.601, the range and matrix that a reader assumes when the header names none.
"""

import numpy as np

# BT.601, from RGB in 0..1 to the limited-range code values.
_TO_Y = np.array([65.481, 128.553, 24.966])
_TO_CB = np.array([-37.797, -74.203, 112.0])
_TO_CR = np.array([112.0, -93.786, -18.214])


def yuv420_planes(picture: np.ndarray) -> bytes:
    """The Y, Cb and Cr planes of an RGB picture, one after the other."""
    rgb = picture.astype(np.float64) / 255.0
    y = 16.0 + rgb @ _TO_Y
    # Chroma is the mean of each 2x2 block.
    height, width = picture.shape[:2]
    blocks = rgb.reshape(height // 2, 2, width // 2, 2, 3).mean(axis=(1, 3))
    cb = 128.0 + blocks @ _TO_CB
    cr = 128.0 + blocks @ _TO_CR
    return b"".join(np.clip(np.rint(plane), 0, 255).astype(np.uint8).tobytes() for plane in (y, cb, cr))


def pack_y4m(pictures: list[np.ndarray], frame_rate: tuple[int, int] = (25, 1)) -> bytes:
    """A film of the pictures, which all have one even width and height."""
    height, width = pictures[0].shape[:2]
    if width % 2 or height % 2 or any(picture.shape != pictures[0].shape for picture in pictures):
        raise ValueError("the pictures need one even size")
    header = f"YUV4MPEG2 W{width} H{height} F{frame_rate[0]}:{frame_rate[1]} Ip A1:1 C420jpeg\n".encode()
    return header + b"".join(b"FRAME\n" + yuv420_planes(picture) for picture in pictures)
