"""The fonts of the menus: Debian's DejaVu, under the file names that the game's font table asks for."""

from pathlib import Path

from Tools.job import Files, Job

DEJAVU = Path("/usr/share/fonts/truetype/dejavu")
FONTS = {
    "ACCID.ttf": DEJAVU / "DejaVuSansCondensed-Bold.ttf",  # "Arial" and "Accidental Presidency"
    "SourceSansPro-Black.ttf": DEJAVU / "DejaVuSans-Bold.ttf",  # "Source Sans Pro Black" and the two DIN names
    "Kelson_Sans_Regular_RU.otf": DEJAVU / "DejaVuSansCondensed-Bold.ttf",  # every face in Russian
    "PalatinoSansArabic-Regular.ttf": DEJAVU / "DejaVuSans.ttf",  # every face in Arabic
}


def make() -> Files:
    return {f"data/fonts/{name}": source.read_bytes() for name, source in FONTS.items()}


def jobs() -> list[Job]:
    return [Job("fonts", make, (), list(FONTS.values()))]
