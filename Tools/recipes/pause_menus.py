"""The movies drawn over the race and the menus, on the widget kit of Content/Menus/kit: the pause menu, the currency
bar with its pop-ups, and the player-profile screen."""

from Tools.job import CONTENT, Files, Job
from Tools.menus import haxe

KIT = CONTENT / "Menus" / "kit"
MOVIES = "data/swf.cvk"
# The file, its root class and the folder of its sources.
OVERLAY_MENUS = [
    ("IGM.swf", "IGM", CONTENT / "Menus" / "IGM"),
    ("FreemiumBar.swf", "FreemiumBar", CONTENT / "Menus" / "FreemiumBar"),
    ("PlayerProfile.swf", "PlayerProfile", CONTENT / "Menus" / "PlayerProfile"),
]


def make(file_name: str, root_class: str, folder: str) -> Files:
    return {f"{MOVIES}/{file_name}": haxe.compile_movie(root_class, [KIT, CONTENT / "Menus" / folder])}


def jobs() -> list[Job]:
    return [
        Job(f"menus-{root_class.lower()}", make, (file_name, root_class, folder.name), [KIT, folder, haxe.BOOT])
        for file_name, root_class, folder in OVERLAY_MENUS
    ]
