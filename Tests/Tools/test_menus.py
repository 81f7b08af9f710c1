"""The menu tool chain. What its output does on the player is tested in Tests/SwfPlayer/Avm2."""

import tempfile
import unittest
from pathlib import Path

from Tools.job import ContentError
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
