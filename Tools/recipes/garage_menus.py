"""The garage and car dealer movie, on the widget kit of Content/Menus/kit."""

from Tools.job import CONTENT, Files, Job
from Tools.menus import haxe

KIT = CONTENT / "Menus" / "kit"
GARAGE = CONTENT / "Menus" / "Garage"
MOVIES = "data/swf.cvk"


def make() -> Files:
    return {f"{MOVIES}/Garage.swf": haxe.compile_movie("Garage", [KIT, GARAGE])}


def jobs() -> list[Job]:
    return [Job("menus-garage", make, (), [KIT, GARAGE, haxe.BOOT])]
