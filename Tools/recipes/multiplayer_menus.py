"""The multiplayer movie, on the widget kit of Content/Menus/kit: the hub, the challenges, the friends and their
profiles, the leaderboards and the teams."""

from Tools.job import CONTENT, Files, Job
from Tools.menus import haxe

KIT = CONTENT / "Menus" / "kit"
MULTIPLAYER = CONTENT / "Menus" / "MultiPlayer"
MOVIES = "data/swf.cvk"


def make() -> Files:
    return {f"{MOVIES}/MultiPlayer.swf": haxe.compile_movie("MultiPlayer", [KIT, MULTIPLAYER])}


def jobs() -> list[Job]:
    return [Job("menus-multiplayer", make, (), [KIT, MULTIPLAYER, haxe.BOOT])]
