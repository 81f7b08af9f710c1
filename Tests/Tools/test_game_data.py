"""The circuit records of the bundled career."""

import unittest

from Tools.job import CONTENT
from Tools.recipes import game_data, tracks


class CircuitRecordTests(unittest.TestCase):
    def test_each_circuit_record_has_a_depth_range_and_the_fog_and_lens_of_its_look(self):
        sources = sorted((CONTENT / "Tracks").glob("*.toml"))
        records = game_data._tracks()
        self.assertEqual([record.key for record in records], [source.stem for source in sources])
        for number, (record, source) in enumerate(zip(records, sources), 1):
            look = tracks.load(source).look
            with self.subTest(record.key):
                self.assertEqual((record.id, record.sort_key), (number, number))
                self.assertGreater(record.far_distance, 0)
                self.assertTrue(0 < record.depth_split_percent < 100)
                self.assertEqual((record.look.fog.start, record.look.fog.end), tuple(round(value) for value in look.fog))
                clear_day = not look.night and not look.wet
                self.assertEqual(bool(record.has_lens_flare), clear_day)
                self.assertEqual(bool(record.is_night), look.night)
                self.assertEqual(record.has_start_line, 1)


if __name__ == "__main__":
    unittest.main()
