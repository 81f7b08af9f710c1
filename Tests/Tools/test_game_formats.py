"""The writers of the game's own formats, against sizes and bytes that are known beforehand."""

import struct
import unittest

from Tools.formats import cvk, game_objects, game_records, object_components, sound_splines, string_packs
from Tools.formats.binary_stream import BinaryStream


class GameFormatsTest(unittest.TestCase):
    def test_blank_records_have_the_sizes_of_the_format(self):
        cost = open_graph = 5 * 4
        sizes = {
            game_records.RaceEvent: 24 * 4 + 2 + open_graph,
            game_records.Championship: 19 * 4 + cost + open_graph,
            game_records.Track: 72 * 4 + open_graph,
            game_records.MenuScene: 24 * 4,
            game_records.Car: 38 * 4 + cost + open_graph,
            game_records.Upgrade: 23 * 4 + cost + open_graph,
            game_records.Boost: 20 * 4 + 1 + cost,
            game_records.CrewItem: 14 * 4 + 1,
            game_records.Mechanic: 10 * 4,
            game_records.TimeLimitedEvent: 11 * 4,
            object_components.Base: 10 * 4 + 2,
            object_components.BuiltinBox: 15 * 4,
            object_components.SpeedZoneInfo: 7 * 4 + 2,
        }
        for kind, size in sizes.items():
            stream = BinaryStream()
            start = stream.position
            stream.write(kind())
            self.assertEqual(stream.position - start, size, kind.__name__)

    def test_type_hashes_drop_the_top_bit(self):
        self.assertEqual(game_objects.type_hash("Cup"), 0x00019B0E)
        self.assertEqual(game_objects.type_hash("TimeLimitedEvent"), 0x1DE64DCB)

    def test_splines_are_stored_with_z_up(self):
        data = sound_splines.write([[((1, 3, -2),) * 4]])
        self.assertEqual(struct.unpack_from("<3f", data, 9), (1, 2, 3))

    def test_what_the_game_could_not_read_is_refused(self):
        plain = game_objects.ObjectType(1, "plain", [object_components.Base()])
        attempts = [
            lambda: cvk.pack({"a.png": b"", "A.PNG": b""}),
            lambda: cvk.pack({"folder/a.png": b""}),
            lambda: game_objects.write_scene([game_objects.PlacedObject(plain, [object_components.Mesh()])]),
            lambda: string_packs.write(string_packs.arrange({(0, 0): "x" * 0x10000, (0, 1): "y"})),
            lambda: string_packs.global_index(1, 24),
        ]
        for number, attempt in enumerate(attempts):
            with self.subTest(number), self.assertRaises(ValueError):
                attempt()
