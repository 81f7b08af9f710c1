"""Texture variants and a car for the game's scene-file factory."""

from pathlib import Path

import numpy as np
from PIL import Image

from Tools.formats import bdae, texture

TEXTURES = "road.tga road_rain.tga sky.tga sky_hd.tga gt_body.tga gt_body_color_3.tga sign.NOPVR.TGA sign.PVRTC4.tga menu_sphere.tga"


def write(out: Path) -> None:
    for name in TEXTURES.split():
        Image.new("RGB", (2, 2)).save(out / name, "TGA")
    mesh = bdae.Mesh("FullRes-mesh", [(0, 0, 0), (1, 0, 0), (0, 1, 0)], [bdae.Group([0, 1, 2])], normals=[(0, 0, 1)] * 3)
    (out / "car.bdae").write_bytes(bdae.Scene(entries=[mesh]).pack())
    # Four mip levels, from 8 x 8, twice under two names.
    for name in "levels.pvr", "levels2.pvr":
        (out / name).write_bytes(texture.encode(np.zeros((8, 8, 3), np.uint8)))
