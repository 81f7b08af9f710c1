"""The main menu: its movie, on the widget kit of Content/Menus/kit, and the picture that the game draws under the
career screens."""

import numpy as np
from PIL import Image

from Tools.formats import texture
from Tools.job import CONTENT, Files, Job
from Tools.menus import haxe

KIT = CONTENT / "Menus" / "kit"
MAIN_MENU = CONTENT / "Menus" / "MainMenu"
MOVIES = "data/swf.cvk"
TEXTURES = "tex_pvx/swf_tex.cvk"

# The kit's colours, as Look.hx has them.
NIGHT = np.array([0x07, 0x0B, 0x12], np.float32)
PANEL = np.array([0x16, 0x20, 0x2C], np.float32)
RAISED = np.array([0x22, 0x32, 0x46], np.float32)

# The game shows the whole width and the top of the picture that has the screen's shape, so a 4:3 picture serves
# every screen.
WIDTH, HEIGHT = 1024, 768


def background() -> Image.Image:
    """A pit garage at night: a lit back wall with its panel seams and a floor whose lines run to the horizon, under a
    soft light from above. No bright line runs across it, since the career screens' panels stand over it."""
    y, x = np.mgrid[0:HEIGHT, 0:WIDTH].astype(np.float32)
    horizon = HEIGHT * 0.58

    wall = PANEL + (RAISED - PANEL) * np.clip(1.0 - np.abs(x / WIDTH - 0.5) * 1.6, 0, 1)[..., None]
    seams = (np.abs(((x + 64) % 256) - 128) > 125) | (np.abs((y % 192) - 96) > 94)
    wall = np.where(seams[..., None], wall * 0.78, wall)

    depth = np.clip((y - horizon) / (HEIGHT - horizon), 1e-3, 1)
    floor = NIGHT + (PANEL - NIGHT) * (1 - depth[..., None]) * 0.8
    spread = (x - WIDTH / 2) / depth
    lanes = np.abs(((spread + 40) % 160) - 80) > 77
    floor = np.where(lanes[..., None], floor + 26, floor)
    across = np.sin(1.0 / depth * 2.2) > 0.985
    floor = np.where(across[..., None], floor + 14, floor)

    picture = np.where((y < horizon)[..., None], wall, floor)
    glow = np.exp(-(((x - WIDTH / 2) / (WIDTH * 0.45)) ** 2 + ((y - horizon * 0.35) / (HEIGHT * 0.5)) ** 2))
    picture = picture * (0.55 + 0.45 * glow[..., None]) + 10 * glow[..., None]
    return Image.fromarray(np.clip(picture, 0, 255).astype(np.uint8), "RGB")


def make() -> Files:
    return {
        f"{MOVIES}/MainMenu.swf": haxe.compile_movie("MainMenu", [KIT, MAIN_MENU]),
        f"{TEXTURES}/menu_bg.NOMIPMAP.tga": texture.encode(background(), mipmaps=False),
    }


def jobs() -> list[Job]:
    return [Job("menus-mainmenu", make, (), [KIT, MAIN_MENU, haxe.BOOT])]
