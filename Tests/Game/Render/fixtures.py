"""The rendering layer's effects and textures, as the game's data has them, and a small sky model."""

from pathlib import Path

import numpy as np

from Tools.formats import bdae, texture
from Tools.job import CONTENT
from Tools.recipes import render_effects, weather_effects

_SKY = CONTENT / "Shaders/Sky"


def sky_model() -> dict[str, bytes]:
    """A box round the camera, painted one colour, with its shaders; its first part has no mesh."""
    effect = bdae.Effect(
        "sky-fx",
        {f"Sky{number}": bdae.shader_pass(_SKY, depth="test", cull=False) for number in range(15)},
        [bdae.Parameter("DiffuseMapSampler"), bdae.Parameter("weatherFactor", 0.0)],
    )
    material = bdae.Material("sky", effect, {"DiffuseMapSampler": "sky_blue.tga"}, "Sky3")
    corners = np.array([[x, y, z] for x in (-50, 50) for y in (-50, 50) for z in (-50, 50)], np.float32)
    faces = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    triangles = np.array([[a, b, c, a, c, d] for a, b, c, d in faces]).reshape(-1, 3)
    uvs = np.full((8, 2), 0.5, np.float32)
    mesh = bdae.Mesh("sky-mesh", corners, [bdae.Group(triangles, material)], uvs=uvs)
    scene = bdae.Scene([bdae.Node("sky_sun_node"), bdae.Node("sky_node", [mesh])]).pack()
    return {"sky_test.bdae": scene} | bdae.shader_files([effect])


def write(out: Path) -> None:
    for name, contents in render_effects.files().items():
        (out / Path(name).name).write_bytes(contents)
    for name, contents in weather_effects.files().items():
        (out / Path(name).name).write_bytes(contents)
    # The weather's textures cut short and overwritten.
    damaged = out / "damaged"
    damaged.mkdir(exist_ok=True)
    drop = weather_effects.files()[f"{weather_effects.TEXTURES}/RainDropTexture.tga"]
    (damaged / "RainDropTexture.tga").write_bytes(drop[:40])
    (damaged / "RainSplash.tga").write_bytes(bytes(range(256)) * 4)
    for name, contents in sky_model().items():
        (out / name).write_bytes(contents)
    (out / "sky_blue.tga").write_bytes(texture.encode(np.full((4, 4, 3), (0.2, 0.4, 0.9), np.float32), mipmaps=False))
