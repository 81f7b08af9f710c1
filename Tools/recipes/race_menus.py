"""The movies of a race, on the widget kit of Content/Menus/kit: the HUD, the tutorial hints and the results."""

from pathlib import Path

from Tools.job import CONTENT, Files, Job
from Tools.menus import haxe

KIT = CONTENT / "Menus" / "kit"
SHARED = CONTENT / "Menus" / "RaceShared"  # what the three have in common
MOVIES = "data/swf.cvk"
# The file, its root class and the folder of its sources.
RACE_MENUS = [
    ("HUD.swf", "HUD", CONTENT / "Menus" / "HUD"),
    ("Tutorial.swf", "Tutorial", CONTENT / "Menus" / "Tutorial"),
    ("RewardsMenu.swf", "Rewards", CONTENT / "Menus" / "RewardsMenu"),
]


def make(file_name: str, root_class: str, folder: str) -> Files:
    return {f"{MOVIES}/{file_name}": haxe.compile_movie(root_class, [KIT, SHARED, Path(folder)])}


def jobs() -> list[Job]:
    return [
        Job(f"menus-{root_class.lower()}", make, (file_name, root_class, str(folder)), [KIT, SHARED, folder, haxe.BOOT])
        for file_name, root_class, folder in RACE_MENUS
    ]
