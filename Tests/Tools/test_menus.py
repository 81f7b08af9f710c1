"""The menu tool chain. What its output does on the player is tested in Tests/SwfPlayer/Avm2."""

import re
import tempfile
import unittest
from pathlib import Path

from Tools.job import CONTENT, PROJECT, ContentError
from Tools.menus import container, haxe


def compile_menu(members: str) -> bytes:
    with tempfile.TemporaryDirectory() as folder:
        source = f"class Menu extends flash.display.MovieClip {{ public function new() super(); {members} }}"
        (Path(folder) / "Menu.hx").write_text(source)
        return haxe.compile_movie("Menu", [Path(folder)], haxe.Stage(480, 320))


class MenuToolChainTest(unittest.TestCase):
    def test_root_gets_the_class_and_the_bytes_repeat(self):
        members = "function open() addChild(new flash.text.TextField());"
        swf = compile_menu(members)
        self.assertEqual(container.read(swf).find(container.SYMBOL_CLASS).data, b"\x01\0\0\0Menu\0")
        self.assertEqual(swf, compile_menu(members))

    def test_rejects_by_name_what_the_player_cannot_run(self):
        captured = range(40)
        cases = {
            "Menu.a: try and catch": "function a() try play() catch (e:Dynamic) {}",
            "Menu.b: the player has no flash.display.Shape": "function b() return () -> new flash.display.Shape();",
            "Menu.stop: super.stop of a built-in class": "override function stop() super.stop();",
            "Menu.c: super.play outside": "function c() super.play();",
            "Menu.d: Type.typeof": "function d(v) return untyped __typeof__(v);",
            "Menu.e: a variable number": "function e(...v:Int) {}",
            "Menu.f: more than 31 captured": f"function f({','.join(f'v{i}:Int' for i in captured)}) "
            f"return () -> {'+'.join(f'v{i}' for i in captured)};",
        }
        with self.assertRaises(ContentError) as raised:
            compile_menu("\n".join(cases.values()))
        for message in cases:
            self.assertIn(message, str(raised.exception))

    def test_rejects_ordering_of_strings(self):
        with self.assertRaisesRegex(ContentError, "Menu.hx:1.*orders strings"):
            compile_menu("function g(a:String, b:String) return a < b;")


class TutorialStepsTest(unittest.TestCase):
    """The movies and the game number the menu tutorial's steps in two lists, which must agree."""

    def test_the_kit_and_the_game_give_each_step_one_number(self):
        header = (PROJECT / "Source" / "Profile" / "TutorialStep.h").read_text()
        body = re.search(r"enum class TutorialStep : int32_t\s*\{(.*?)\};", header, re.S).group(1)
        game = {re.sub(r"(?<!^)(?=[A-Z])", "_", name).upper(): int(number)
                for name, number in re.findall(r"\b([A-Z]\w*)\s*=\s*(\d+)\s*,", body)}
        count = int(re.search(r"kTutorialStepCount = (\d+);", header).group(1))
        locking = re.search(r"kLastStepLockingBar = TutorialStep::(\w+);", header).group(1)

        kit = (CONTENT / "Menus" / "kit" / "kit" / "TutorialStep.hx").read_text()
        constants = dict(re.findall(r"public static inline var (\w+) = (-?\w+);", kit))
        self.assertEqual(constants.pop("NONE"), "-1")
        self.assertEqual(re.sub(r"(?<!^)(?=[A-Z])", "_", locking).upper(), constants.pop("LAST_STEP_LOCKING_BAR"))
        self.assertEqual({name: int(number) for name, number in constants.items()}, game)
        self.assertEqual(sorted(game.values()), list(range(len(game))), "the steps are numbered from 0 without gaps")
        self.assertLess(len(game), count, "the profile keeps a flag for every step")
