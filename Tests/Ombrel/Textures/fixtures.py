"""Image files made by Pillow, ImageMagick, FFmpeg and by hand, each with the pixels it has to decode to.

`cases.txt` has a line for each: name, width, height, tolerance, and whether it also loads as an image.
`NAME.rgba` holds the pixels.
"""

import struct
import subprocess
import zipfile
from pathlib import Path

import numpy as np
from PIL import Image

from Tools.formats import texture

WIDTH, HEIGHT = 13, 7
FIVE_BITS = 8  # the tolerance of formats that keep five bits a channel

# Name, Pillow mode, options for `save`, tolerance.
PILLOW_CASES = [
    ("rgb.png", "RGB", {}, 0),
    ("rgba.png", "RGBA", {}, 0),
    ("grey.png", "L", {}, 0),
    ("grey-alpha.png", "LA", {}, 0),
    ("one-bit.png", "1", {}, 0),
    ("palette-alpha.png", "P", {"transparency": 3, "bits": 4}, 0),
    ("rgb.bmp", "RGB", {}, 0),
    ("reserved-byte.bmp", "RGBA", {}, 0),  # 32 bits without masks: the fourth byte is no alpha
    ("palette.bmp", "P", {}, FIVE_BITS),
    ("one-bit.bmp", "1", {}, 0),
    ("bottom-up.tga", "RGB", {"id_section": b"hello"}, 0),
    ("top-down.tga", "RGBA", {"orientation": 1}, 0),
    ("runs.tga", "RGBA", {"rle": True}, 0),
    ("grey.tga", "L", {}, 0),
    ("grey-alpha.tga", "LA", {}, 0),
    ("grey.jpg", "L", {}, 2),
    ("progressive.jpg", "RGB", {"progressive": True, "subsampling": 0}, 2),
    ("long-markers.jpg", "RGB", {"subsampling": 0, "icc_profile": bytes(9000)}, 2),
]

# Name, ImageMagick's options and format prefix, tolerance.
MAGICK_CASES = [
    ("interlaced.png", "-interlace PNG PNG32:", 0),
    ("deep.png", "-depth 16 PNG64:", 1),
    ("v5-alpha.bmp", "BMP:", 0),
    ("v5-rgb.bmp", "-alpha off -type TrueColor BMP:", 0),
    ("v5-four-bit.bmp", "-alpha off -colors 16 -type Palette -compress None BMP:", FIVE_BITS),
    ("runs.bmp", "-alpha off -colors 60 -type Palette -compress RLE BMP3:", FIVE_BITS),
    ("565.bmp", "-alpha off -type TrueColor -define bmp:subtype=RGB565 BMP:", FIVE_BITS),
    ("555.bmp", "-alpha off -type TrueColor -define bmp:subtype=RGB555 BMP:", FIVE_BITS),
    ("magick-runs.tga", "-alpha off -type TrueColor -compress RLE TGA:", 0),
    ("two-colours.bmp", "-alpha off -colors 2 -type Palette -compress None BMP3:", FIVE_BITS),
    ("cmyk.jpg", "-alpha off -colorspace CMYK -sampling-factor 1x1 -quality 95 JPEG:", 3),
]

# Name, FFmpeg's pixel format, tolerance.
FFMPEG_CASES = [
    ("sixteen-bits.tga", "rgb555le", FIVE_BITS),  # a descriptor that counts no alpha bits
]

GL_UNSIGNED_BYTE, GL_UNSIGNED_SHORT_565, GL_RGB, GL_BGRA = 0x1401, 0x8363, 0x1907, 0x80E1


def ktx(order: str, gl_type: int, gl_format: int, rows: np.ndarray) -> bytes:
    """A one-level KTX file of the test size; `rows` has one row of bytes for each row of pixels."""
    data = np.pad(rows, ((0, 0), (0, -rows.shape[1] % 4))).tobytes()
    fields = (0x04030201, gl_type, 1, gl_format, gl_format, gl_format, WIDTH, HEIGHT, 0, 0, 1, 1, 8)
    header = b"\xabKTX 11\xbb\r\n\x1a\n" + struct.pack(order + "13I", *fields)
    return header + bytes(8) + struct.pack(order + "I", len(data)) + data


def rle4_bitmap() -> tuple[bytes, np.ndarray]:
    """Runs, an odd literal, a jump and an overlong run, over a palette of greys."""
    runs = bytes([3, 0x12, 0, 3, 0x34, 0x50, 0, 0, 0, 2, 2, 0, 200, 0xFF, 0, 1])
    palette = b"".join(bytes([17 * i] * 3 + [0]) for i in range(16))
    header = struct.pack("<2sI4xI", b"BM", 118 + len(runs), 118)
    header += struct.pack("<IiiHHII16x", 40, 6, 2, 1, 4, 2, len(runs))
    return header + palette + runs, np.array([[0, 0, 15, 15, 15, 15], [1, 2, 1, 3, 4, 5]], np.uint8) * 17


def pvrtc_picture(blocks: np.ndarray, block_width: int) -> Image.Image:
    """Decodes a square grid of (modulation, colours) words the way the format is defined: two small pictures,
    scaled up bilinearly around a torus, and mixed pixel by pixel."""

    def colour(half: int, blue_bits_lost: int) -> list[float]:
        bits = 5 if half >> 15 else 4
        fields = [half >> bits * (2 - i) & (1 << bits) - 1 for i in range(3)]
        channels = [field / ((1 << bits) - 1) for field in fields[:2]]
        channels.append((fields[2] >> blue_bits_lost) / ((1 << bits - blue_bits_lost) - 1))
        return [*channels, 1.0 if half >> 15 else (half >> 12 & 7) * 2 / 15]

    def scale_up(small: np.ndarray) -> np.ndarray:
        for axis, factor in ((0, 4), (1, block_width)):
            steps = np.repeat(small, factor, axis)
            small = sum(np.roll(steps, factor // 2 - i, axis) for i in range(factor)) / factor
        return small

    first = scale_up(np.array([[colour(int(word) & 0xFFFF, 1) for word in row] for row in blocks[..., 1]]))
    second = scale_up(np.array([[colour(int(word) >> 16, 0) for word in row] for row in blocks[..., 1]]))
    y, x = np.indices(first.shape[:2])
    modulation, colours = np.moveaxis(blocks[y // 4, x // block_width], 2, 0)
    row, mode = modulation >> y % 4 * 8, colours & 1 == 1
    if block_width == 4:
        value = row >> x % 4 * 2 & 3
        weight = np.where(mode, np.take([0, 4, 4, 8], value), np.take([0, 3, 5, 8], value))
        clear = mode & (value == 2)
    else:
        stored = np.where(mode, np.take([0, 3, 5, 8], row >> (x & 6) & 3), (row >> x % 8 & 1) * 8)
        around = sum(np.roll(stored, shift, axis) for shift in (1, -1) for axis in (0, 1))
        weight = np.where(mode & ((x + y) % 2 == 1), (around + 2) // 4, stored)
        clear = np.zeros_like(mode)
    mixed = first + (second - first) * weight[..., None] / 8
    mixed[clear, 3] = 0
    return Image.fromarray(np.rint(mixed * 255).astype(np.uint8))


def pvrtc_file(blocks: np.ndarray, block_width: int) -> bytes:
    """A PVR file of a grid of 4x4 blocks."""
    morton = [blocks[i & 1 | i >> 1 & 2, i >> 1 & 1 | i >> 2 & 2] for i in range(16)]
    flags = 0x8200 | (25 if block_width == 4 else 24)
    header = struct.pack("<7I16x4sI", 52, 16, 4 * block_width, 0, flags, 128, 16 // block_width, b"PVR!", 1)
    return header + np.array(morton, "<u4").tobytes()


def magick(source: object, *arguments: object) -> None:
    subprocess.run(["convert", str(source), "-strip", *map(str, arguments)], check=True)


def write_cases(out: Path, pixels: np.ndarray) -> None:
    source = Image.fromarray(pixels)
    lines = []

    def expect(name: str, picture: Image.Image, tolerance: int = 0, is_image: bool = True) -> None:
        (out / f"{name}.rgba").write_bytes(picture.convert("RGBA").tobytes())
        lines.append(f"{name} {picture.width} {picture.height} {tolerance} {int(is_image)}\n")

    for name, mode, options, tolerance in PILLOW_CASES:
        picture = source.convert("RGB").quantize(16) if mode == "P" else source.convert(mode)
        picture.save(out / name, **options)
        expect(name, Image.open(out / name), tolerance)

    for name, options, tolerance in MAGICK_CASES:
        magick(out / "rgba.png", *f"{options}{out / name}".split())
        # A file written without alpha is opaque. Asked for PNG32, some versions of ImageMagick make one of the colours
        # of such a picture transparent.
        decoded = "PNG24" if "-alpha off" in options else "PNG32"
        magick(out / name, "-auto-orient", f"{decoded}:{out / 'decoded.png'}")
        expect(name, Image.open(out / "decoded.png"), tolerance)

    for name, pixel_format, tolerance in FFMPEG_CASES:
        subprocess.run(
            ["ffmpeg", "-loglevel", "error", "-y", "-i", out / "rgba.png", "-pix_fmt", pixel_format, out / name],
            check=True,
        )
        expect(name, Image.open(out / name), tolerance)

    for compression, tolerance in (("none", 0), ("dxt1", 2), ("dxt5", 2)):
        name = f"{compression}.dds"
        magick(out / "rgba.png", "-resize", "16x8!", "-define", f"dds:compression={compression}", out / name)
        magick(f"{out / name}[0]", f"PNG32:{out / 'decoded.png'}")
        expect(name, Image.open(out / "decoded.png"), tolerance, is_image=False)

    for mode in ("L", "LA", "RGB", "RGBA"):
        (out / f"{mode}.pvr").write_bytes(texture.encode(source.convert(mode)))
        expect(f"{mode}.pvr", source.convert(mode))

    red, green, blue = np.moveaxis(pixels[..., :3].astype(np.uint16), 2, 0)
    packed = (red >> 3 << 11 | green >> 2 << 5 | blue >> 3).astype(">u2").view(np.uint8)
    for name, data, picture, tolerance in (
        ("padded.ktx", ktx("<", GL_UNSIGNED_BYTE, GL_RGB, pixels[..., :3].reshape(HEIGHT, -1)), "RGB", 0),
        ("bgra.ktx", ktx("<", GL_UNSIGNED_BYTE, GL_BGRA, pixels[..., [2, 1, 0, 3]].reshape(HEIGHT, -1)), "RGBA", 0),
        ("big-endian.ktx", ktx(">", GL_UNSIGNED_SHORT_565, GL_RGB, packed), "RGB", FIVE_BITS),
    ):
        (out / name).write_bytes(data)
        expect(name, source.convert(picture), tolerance, is_image=False)

    blocks = np.random.default_rng(2).integers(0, 1 << 32, (4, 4, 2))
    for block_width in (4, 8):
        name = f"pvrtc-{16 // block_width}bpp.pvr"
        (out / name).write_bytes(pvrtc_file(blocks, block_width))
        expect(name, pvrtc_picture(blocks, block_width), FIVE_BITS, is_image=False)

    # Kinds that the loaders refuse by name.
    magick(out / "rgba.png", "-alpha", "off", f"BMP2:{out / 'os2.bmp'}")
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-i", out / "rgba.png", "-pix_fmt", "pal8", out / "palette.tga"],
                   check=True)

    data, greys = rle4_bitmap()
    (out / "four-bit-runs.bmp").write_bytes(data)
    expect("four-bit-runs.bmp", Image.fromarray(greys), FIVE_BITS)
    (out / "cases.txt").write_text("".join(lines))


def write_archive(path: Path, entries: dict[str, bytes]) -> None:
    with zipfile.ZipFile(path, "w") as archive:
        for name, data in entries.items():
            archive.writestr(zipfile.ZipInfo(name), data)


def write(out: Path) -> None:
    random = np.random.default_rng(1)
    pixels = random.integers(0, 256, (HEIGHT, WIDTH, 4), np.uint8)
    pixels[2, 3:11] = pixels[2, 3]  # something for run-length coding to find
    write_cases(out, pixels)

    for index in range(3):
        noise = random.integers(0, 256, (32, 32, 4), np.uint8)
        (out / f"noise{index}.pvr").write_bytes(texture.encode(noise))
    (out / "cube.pvr").write_bytes(texture.encode([np.full((4, 4, 3), 40 * face, np.uint8) for face in range(6)]))

    colour, alpha = (out / "rgb.png").read_bytes(), (out / "grey.png").read_bytes()
    write_archive(out / "split.tga", {"SPLIT": struct.pack("<I", 2), "rgb_a.png": colour, "alpha_a.png": alpha})
    write_archive(out / "no-alpha.tga", {"SPLIT": struct.pack("<I", 2), "rgb_a.png": colour})
    write_archive(out / "bad-channel.tga", {"SPLIT": struct.pack("<I", 4), "rgb": colour, "alpha": alpha})
    write_archive(out / "multi.tga", {"MULTI": b"", "other.tga": alpha, "multi.tga": colour})
