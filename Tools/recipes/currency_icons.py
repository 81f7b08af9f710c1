"""The icons that the save dialogs put beside a save's figures (stars, cash, coins, cars), as the menus' rich text
names them: small pictures of our own, drawn large and scaled down so that their edges are smooth."""

import math

from PIL import Image, ImageDraw

from Tools.formats import texture
from Tools.job import Files, Job

TEXTURES = "tex_pvx/swf_tex.cvk"
SIZE = 32
SCALE = 8  # drawn this many times larger

GOLD = (0xF0, 0xB0, 0x20, 255)
GREEN = (0x3C, 0xC0, 0x6C, 255)
INK = (0x10, 0x18, 0x20, 255)
LIGHT = (0xE8, 0xEE, 0xF4, 255)


def _canvas() -> tuple[Image.Image, ImageDraw.ImageDraw, float]:
    picture = Image.new("RGBA", (SIZE * SCALE, SIZE * SCALE), (0, 0, 0, 0))
    return picture, ImageDraw.Draw(picture), SIZE * SCALE / 2


def _finish(picture: Image.Image) -> bytes:
    return texture.encode(picture.resize((SIZE, SIZE), Image.LANCZOS), mipmaps=False)


def star() -> bytes:
    picture, draw, c = _canvas()
    points = []
    for i in range(10):
        radius = c * (0.95 if i % 2 == 0 else 0.4)
        angle = math.pi * (i / 5 - 0.5)
        points.append((c + radius * math.cos(angle), c + radius * math.sin(angle) + c * 0.06))
    draw.polygon(points, fill=GOLD, outline=INK, width=SCALE)
    return _finish(picture)


def cash() -> bytes:
    """A banknote with a round mark in its middle."""
    picture, draw, c = _canvas()
    draw.rounded_rectangle((c * 0.08, c * 0.45, c * 1.92, c * 1.55), radius=c * 0.15, fill=GREEN, outline=INK,
                           width=SCALE)
    draw.ellipse((c * 0.72, c * 0.72, c * 1.28, c * 1.28), fill=LIGHT, outline=INK, width=SCALE)
    return _finish(picture)


def coins() -> bytes:
    """A coin with a raised rim."""
    picture, draw, c = _canvas()
    draw.ellipse((c * 0.1, c * 0.1, c * 1.9, c * 1.9), fill=GOLD, outline=INK, width=SCALE)
    draw.ellipse((c * 0.45, c * 0.45, c * 1.55, c * 1.55), outline=INK, width=SCALE)
    return _finish(picture)


def cars() -> bytes:
    """A car seen from the side: body, cabin and two wheels."""
    picture, draw, c = _canvas()
    draw.rounded_rectangle((c * 0.08, c * 0.9, c * 1.92, c * 1.45), radius=c * 0.18, fill=LIGHT, outline=INK,
                           width=SCALE)
    draw.polygon([(c * 0.55, c * 0.92), (c * 0.8, c * 0.5), (c * 1.3, c * 0.5), (c * 1.6, c * 0.92)], fill=LIGHT,
                 outline=INK, width=SCALE)
    for x in (0.5, 1.5):
        draw.ellipse((c * (x - 0.28), c * 1.2, c * (x + 0.28), c * 1.76), fill=INK)
    return _finish(picture)


def make() -> Files:
    return {
        f"{TEXTURES}/gp_ico_stars.NOMIPMAP.tga": star(),
        f"{TEXTURES}/gp_ico_cash.NOMIPMAP.tga": cash(),
        f"{TEXTURES}/gp_ico_coins.NOMIPMAP.tga": coins(),
        f"{TEXTURES}/gp_ico_cars.NOMIPMAP.tga": cars(),
    }


def jobs() -> list[Job]:
    return [Job("currency-icons", make, (), [])]
