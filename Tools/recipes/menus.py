"""The loading screen: its movie, on the widget kit of Content/Menus/kit, and the pictures that the game draws under it."""

from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from Tools.formats import texture
from Tools.job import CONTENT, Files, Job
from Tools.menus import haxe

KIT = CONTENT / "Menus" / "kit"
LOADING_SCREEN = CONTENT / "Menus" / "loading_screen"
MOVIES = "data/swf.cvk"
TEXTURES = "tex_pvx/swf_tex.cvk"
TITLE_FONT = Path("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf")

# The kit's colours, as Look.hx has them.
PANEL = np.array([0x16, 0x20, 0x2C], np.float32)
NIGHT = np.array([0x07, 0x0B, 0x12], np.float32)
ACCENT = (0xF2, 0xA8, 0x1D)
INK = (0xF4, 0xF6, 0xFA)

WIDTH, HEIGHT = 1024, 768


def _backdrop(stripes: float) -> np.ndarray:
    """A dark sky that lightens towards the horizon, crossed by diagonal streaks of motion."""
    y, x = np.mgrid[0:HEIGHT, 0:WIDTH].astype(np.float32)
    light = np.clip(1.0 - np.abs(y / HEIGHT - 0.62) * 2.2, 0, 1)[..., None]
    picture = NIGHT + (PANEL - NIGHT) * light
    streak = (np.sin((x * 0.9 - y) * 0.035) > 0.96) * stripes * np.clip(1 - y / HEIGHT, 0, 1)
    return np.clip(picture + streak[..., None] * 40, 0, 255)


def _road(picture: np.ndarray) -> np.ndarray:
    """A road running to the horizon, with its centre line."""
    y, x = np.mgrid[0:HEIGHT, 0:WIDTH].astype(np.float32)
    horizon = HEIGHT * 0.55
    depth = np.clip((y - horizon) / (HEIGHT - horizon), 0, 1)
    half_width = 30 + depth * WIDTH * 0.55
    on_road = (np.abs(x - WIDTH / 2) < half_width) & (y > horizon)
    picture[on_road] = picture[on_road] * 0.4 + 18
    dashes = on_road & (np.abs(x - WIDTH / 2) < 2 + depth * 10) & (np.sin(1.0 / (depth + 0.05) * 3.0) > 0)
    picture[dashes] = ACCENT
    return picture


def _titled(picture: np.ndarray, subtitle: str) -> Image.Image:
    image = Image.fromarray(picture.astype(np.uint8), "RGB")
    pen = ImageDraw.Draw(image)
    title = ImageFont.truetype(str(TITLE_FONT), 96)
    small = ImageFont.truetype(str(TITLE_FONT), 28)
    pen.text((WIDTH / 2, 250), "SPEEDHALL 2", font=title, fill=INK, anchor="mm")
    pen.rectangle((WIDTH / 2 - 220, 310, WIDTH / 2 + 220, 316), fill=ACCENT)
    pen.text((WIDTH / 2, 350), subtitle, font=small, fill=ACCENT, anchor="mm")
    return image


def pictures() -> dict[str, Image.Image]:
    """The splash of a 4:3 screen, of any other, and of a race loading; the game shows the top of each."""
    return {
        "splash_loading": _titled(_backdrop(1.0), "LOADING"),
        "splash_loading_iphone": _titled(_backdrop(1.0), "LOADING"),
        "loadingRace": _titled(_road(_backdrop(0.5)), "GET READY"),
    }


def make() -> Files:
    files = {f"{MOVIES}/loading_screen.swf": haxe.compile_movie("LoadingScreen", [KIT, LOADING_SCREEN])}
    for name, picture in pictures().items():
        files[f"{TEXTURES}/{name}.NOMIPMAP.tga"] = texture.encode(picture, mipmaps=False)
    return files


def jobs() -> list[Job]:
    return [Job("menus", make, (), [KIT, LOADING_SCREEN, haxe.BOOT, TITLE_FONT])]
