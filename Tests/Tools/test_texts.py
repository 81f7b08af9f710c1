"""The game's texts: every pack complete, and a mistake named by file and field; and the words that names may not hold."""

import struct
import tempfile
import unittest
from pathlib import Path
from unittest import mock

from Tools.formats import string_packs
from Tools.job import ContentError
from Tools.recipes import name_filter, texts


def entry_counts(data: bytes) -> list[int]:
    packs, *sizes = struct.unpack_from("<H13i", data)
    counts, at = [], 54
    for size in sizes:
        count = struct.unpack_from("<H", data, at)[0] if size else 0
        counts.append(count)
        at += 2 + 2 * count + size if size else 0
    return counts if packs == 13 and at == len(data) else []


def text_of(data: bytes, pack: int, entry: int) -> str:
    """One entry of a written file, found as the game finds it."""
    packs, *sizes = struct.unpack_from("<H13i", data)
    at = 54
    for number, size in enumerate(sizes):
        count = struct.unpack_from("<H", data, at)[0] if size else 0
        if number == pack:
            start = struct.unpack_from("<H", data, at + 2 + 2 * entry)[0]
            block = at + 2 + 2 * count
            return data[block + start:data.index(b"\0", block + start)].decode()
        at += 2 + 2 * count + size if size else 0
    raise IndexError(pack)


class TextFilesTests(unittest.TestCase):
    def test_both_files_hold_every_entry_of_the_thirteen_packs(self):
        files = texts.make()
        for name in ("UK.bar", "ID.bar"):
            with self.subTest(name):
                self.assertEqual(entry_counts(files[f"data/strings/{name}"]), list(string_packs.ENTRY_COUNTS))

    def test_texts_the_game_asks_for_by_number_are_not_taken_by_made_ones(self):
        # The friends' invitation and the social log-in's progress are read by their fixed numbers; the achievements'
        # titles and texts, made from the game data, fill the pack around them.
        english = texts.make()["data/strings/UK.bar"]
        self.assertEqual(text_of(english, 4, 55), "Come and race me in Speedhall 2!")
        self.assertEqual(text_of(english, 4, 80), "Connecting...")
        self.assertEqual(text_of(english, 4, 22), "OK")

    def test_a_mistake_names_the_file_and_the_field(self):
        good = "pack = 0\nentries = 115\n[text]\n" + "".join(
            f'{i} = {{ name = "n{i}", text = "" }}\n' for i in range(115))
        cases = [
            ("entries = 115", "entries = 114", "entries"),
            ('98 = { name = "n98", text = "" }', '98 = { name = "n98", text = "%d %s left" }', "text.98.args"),
            ('98 = { name = "n98", text = "" }', '98 = { name = "n98", text = "%d left", args = "ds" }', "text.98.text"),
            ('98 = { name = "n98", text = "" }', '98 = { name = "n98", text = "100%" }', "text.98.text"),
            ('98 = { name = "n98", text = "" }\n', "", "text.98"),
            ('5 = { name = "n5", text = "" }', '115 = { name = "n5", text = "" }', "text.115"),
            ('7 = { name = "n7", text = "" }', '7 = { name = "", text = "" }', "text.7.name"),
        ]
        with tempfile.TemporaryDirectory() as folder:
            source = Path(folder) / "pack-00.toml"
            source.write_text(good)
            self.assertEqual(len(texts.load_pack(source, 0)), 115)
            for old, new, field in cases:
                with self.subTest(field):
                    source.write_text(good.replace(old, new, 1))
                    with self.assertRaises(ContentError) as raised:
                        texts.load_pack(source, 0)
                    self.assertEqual(raised.exception.args[:2], (source, field))

    def test_formats_list_their_conversions(self):
        self.assertEqual(texts.conversions("%d %s, %2.1f and %-3s"), "dsfs")
        self.assertEqual(texts.conversions("no format"), "")
        self.assertEqual(texts.conversions("error %error_code%, %d tries"), "d")


if __name__ == "__main__":
    unittest.main()


class ForbiddenWordsTests(unittest.TestCase):
    def test_the_words_are_written_as_the_game_reads_them(self):
        with tempfile.TemporaryDirectory() as folder:
            source = Path(folder) / "words.txt"
            source.write_text("# not a word\nFoo\n\n  bar  \n")
            with mock.patch.object(name_filter, "SOURCE", source):
                self.assertEqual(name_filter.make(), {"data/other.cvk/badWordList.csv": b"FOO\nBAR\n"})
                source.write_text("two words\n")
                with self.assertRaises(ContentError):
                    name_filter.make()
