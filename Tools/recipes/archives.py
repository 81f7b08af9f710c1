"""The archives that the game mounts at every start but that none of our data fills yet: shipped empty, so that the
game finds each one. A recipe that puts an entry in one of them must take it off this list."""

from Tools.formats import cvk
from Tools.job import Files, Job

EMPTY = [
    "data/levels.cvk",
    "tex_pvx/image_tex.cvk",
    "tex_pvx/car_shadow_tex.cvk",
    "tex_pvx/car_interior_tex.cvk",
]


def make() -> Files:
    return {archive: cvk.pack({}) for archive in EMPTY}


def jobs() -> list[Job]:
    return [Job("empty-archives", make)]
