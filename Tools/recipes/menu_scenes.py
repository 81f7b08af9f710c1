"""Makes the archives of the two scenes behind the menus: the garage (template 0, which also holds the navigation
lines and the collision of both) and the dealer's showroom (template 1)."""

import math

import numpy as np

from Tools.formats import bdae, game_objects, texture
from Tools.job import Files, Job
from Tools.menuscenes import halls, objects, textures
from Tools.menuscenes.halls import DEALER, GARAGE, dealer_point
from Tools.particles import placed

SPHERES = "tex_pvx/common_textures_tex.cvk"
"""The cars' reflection pictures, which they load after the scene's own archives are closed."""


def _archives(key: str, hall: halls.Hall, extra: dict[str, bytes], pictures: dict[str, np.ndarray]) -> Files:
    scene = bdae.Scene(hall.nodes, extensions=[hall.animation] if hall.animation else [])
    entries = {f"{key}.bdae": scene.pack(), **bdae.shader_files([halls.HALL_EFFECT, placed.EFFECT, placed.ADDITIVE]), **extra}
    tex = {f"{key}_{name}.tga": texture.encode(picture) for name, picture in hall.textures.items()}
    tex |= {f"{name}.tga": texture.encode(picture) for name, picture in pictures.items()}
    archives = {f"data/MenuScene/{key}.cvk": entries, f"tex_pvx/{key}_tex.cvk": tex}
    return {f"{archive}/{name}": contents for archive, files in archives.items() for name, contents in files.items()}


def make() -> Files:
    garage, dealer = halls.garage(), halls.dealer()
    clouds, cloud_pictures = halls.clouds()
    turn = math.degrees(halls.DEALER_TURN)
    dealer_objects = [
        objects.drifting_clouds(1, halls.CLOUDS_FILE, dealer_point((-16.0, 4.0, -60.0)), dealer_point((16.0, 5.0, -60.0)),
                                90.0, turn),
        objects.parked_car(2, "valdieri_lampo", dealer_point((-8.0, 0.3, -4.0)), 140.0 + turn, 1),
        objects.parked_car(3, "korvath_nemesis", dealer_point((8.0, 0.3, -4.0)), -140.0 + turn, 2),
    ]
    files = _archives(GARAGE, garage, {
        f"{GARAGE}.lvc": game_objects.write_scene([]),
        f"{GARAGE}Nav.NVL": halls.garage_lines(),
        f"{GARAGE}.cln": halls.collision_file([garage, dealer]),
    }, {})
    files |= _archives(DEALER, dealer, {
        f"{DEALER}.lvc": game_objects.write_scene(dealer_objects),
        halls.CLOUDS_FILE: clouds,
    }, cloud_pictures)
    spheres = {
        "menu_sphere": textures.reflection_sphere((0.55, 0.6, 0.7), (1.0, 1.0, 1.0), (0.08, 0.08, 0.1)),
        "showroom_sphere": textures.reflection_sphere((0.85, 0.9, 1.0), (1.0, 1.0, 1.0), (0.55, 0.55, 0.57)),
    }
    files |= {f"{SPHERES}/{name}.tga": texture.encode(picture) for name, picture in spheres.items()}
    return files


def jobs() -> list[Job]:
    return [Job("menu-scenes", make, (), [*halls.SHADERS])]
