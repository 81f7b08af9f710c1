"""The race menus' movies and the pause menu, which draws the racers' name plates, as the game builds them, a
stand-in HUD that notes its calls, the HUD's texts and the player's effects."""

from pathlib import Path

from Tools.formats import game_data, string_packs
from Tools.formats import game_records as r
from Tools.menus import haxe
from Tools.recipes import pause_menus, race_menus
from Tools.recipes.swfplayer_effects import player_files

# The HUD's texts in pack 0: the formats take a distance and its unit.
HUD_TEXTS = {
    98: "%d %s to a 150 m lead",
    99: "LEADING",
    101: "%d %s to the last car",
    102: "%d %s to the car ahead",
    105: "%d %s to the next car",
    113: "m",
    114: "ft",
}


def write(out: Path) -> None:
    probe = out / "probe"
    strings = out / "strings"
    for folder in out, probe:
        folder.mkdir(exist_ok=True)
        for name, contents in player_files().items():
            (folder / name).write_bytes(contents)
    for file_name, root_class, folder in race_menus.RACE_MENUS:
        for name, contents in race_menus.make(file_name, root_class, str(folder)).items():
            (out / Path(name).name).write_bytes(contents)
    for name, contents in pause_menus.make("IGM.swf", "IGM", "IGM").items():
        (out / Path(name).name).write_bytes(contents)
    (probe / "HUD.swf").write_bytes(haxe.compile_movie("HudProbe", [Path(__file__).parent / "haxe"]))

    strings.mkdir(exist_ok=True)
    texts = {(0, entry): text for entry, text in HUD_TEXTS.items()}
    (strings / string_packs.LANGUAGE_FILES["english"]).write_bytes(string_packs.write(string_packs.arrange(texts)))
    names = string_packs.arrange({}, string_packs.NO_NAME)
    (strings / string_packs.NAMES_FILE).write_bytes(string_packs.write(names))

    # The bonuses of a race: slot n pays 10 (n + 1) coins and n + 2 XP.
    rewards = out / "rewards"
    rewards.mkdir(exist_ok=True)
    bonuses = [r.RaceReward(slot=slot, coins=10 * (slot + 1), xp=slot + 2) for slot in range(7)]
    (rewards / "gamedata.lvc").write_bytes(game_data.write(bonuses))
