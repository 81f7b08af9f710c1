import re
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

# The top floor of the game: only these folders of Source know the Game object.
TOP_FLOOR = ("Source/App/", "Source/States/", "Source/Menus/")

GAME_INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]*/)?Game\.h[">]', re.MULTILINE)
GAME_GLOBAL = re.compile(r"\bg_game\b")


def sources() -> list[str]:
    # Walked, not asked of git, so that a copy of the tree without its history is checked too.
    return sorted(path.relative_to(ROOT).as_posix() for path in (ROOT / "Source").rglob("*")
                  if path.suffix in (".h", ".cpp") and path.is_file())


def read_source(name: str) -> str:
    return (ROOT / name).read_text(encoding="utf-8", errors="replace")


def offenders(pattern: re.Pattern, names: list[str], read=read_source) -> list[str]:
    found = []
    for name in names:
        if name.startswith(TOP_FLOOR):
            continue
        text = read(name)
        for match in pattern.finditer(text):
            found.append(f"{name}:{text.count(chr(10), 0, match.start()) + 1}")
    return found


class GameFloorTest(unittest.TestCase):
    """Below App, States and Menus, a folder reaches the game only through services that it declares itself."""

    def test_no_lower_folder_includes_the_game(self):
        self.assertEqual(offenders(GAME_INCLUDE, sources()), [])

    def test_no_lower_folder_names_the_global_game(self):
        self.assertEqual(offenders(GAME_GLOBAL, sources()), [])

    def test_every_folder_below_the_top_floor_is_checked(self):
        planted = {
            "Source/Online/CChallengeManager.cpp": '#include "App/Game.h"\n',
            "Source/Scenes/TrackScene.cpp": "int a;\n#include <App/Game.h>\n",
            "Source/Render/Car/RaceCar.cpp": "",
            "Source/States/Race/GS_Race.cpp": '#include "App/Game.h"\n',
            "Source/Menus/MenuManager.cpp": '#include "App/Game.h"\n',
        }
        self.assertEqual(offenders(GAME_INCLUDE, list(planted), planted.__getitem__),
                         ["Source/Online/CChallengeManager.cpp:1", "Source/Scenes/TrackScene.cpp:2"])
        uses = {"Source/Online/Ads/AdManager.cpp": "if (g_game)\n", "Source/App/Game.cpp": "Game* g_game;\n"}
        self.assertEqual(offenders(GAME_GLOBAL, list(uses), uses.__getitem__), ["Source/Online/Ads/AdManager.cpp:1"])
        listed = sources()
        for folder in ("Source/Online/", "Source/Scenes/"):
            self.assertTrue(any(name.startswith(folder) for name in listed), folder)

    def test_the_patterns_catch_every_spelling(self):
        spellings = ('#include "App/Game.h"', '#include <App/Game.h>', '#  include "../App/Game.h"', '#include "Game.h"')
        for line in spellings:
            self.assertRegex(line, GAME_INCLUDE)
        for line in ('#include "App/GameApp.h"', '#include "Sound/GameRaceSounds.h"'):
            self.assertNotRegex(line, GAME_INCLUDE)
        self.assertRegex("if (g_game)", GAME_GLOBAL)
        self.assertNotRegex("g_gameOrientation = 4;", GAME_GLOBAL)


if __name__ == "__main__":
    unittest.main()
