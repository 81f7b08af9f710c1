"""The tracking event definitions: sorted, complete, and a mistake named by file and field."""

import json
import tempfile
import unittest
from pathlib import Path

from Tools.job import ContentError
from Tools.recipes import event_parameters


def definitions(source: Path = event_parameters.SOURCE) -> dict:
    return json.loads(event_parameters.make(source)[event_parameters.OUTPUT])["events"]


class EventParametersTests(unittest.TestCase):
    def test_every_event_lists_its_parameters_in_byte_order_with_the_level_last(self):
        events = definitions()
        self.assertTrue(event_parameters.REQUIRED_IDS <= {int(event_id) for event_id in events})
        for event_id, event in events.items():
            with self.subTest(event_id):
                names = [param["p"].encode() for param in event["params"]]
                self.assertEqual(names, sorted(names))
                self.assertEqual(names[-1], b"xp_level")
                self.assertLessEqual(len(names), 35)
                self.assertNotIn("batch_size", event)
        self.assertEqual(len(events["51906"]["params"]), 28)
        self.assertEqual(len(events["51908"]["params"]), 17)

    def test_a_mistake_names_the_file_and_the_field(self):
        source = json.loads(event_parameters.SOURCE.read_text())
        wide = {f"p{i:02}": "int" for i in range(35)}
        cases = [
            (("51811", "params", "gt"), "int", "51811.gt"),
            (("51811", "params", "xp_level"), "uint", "51811.xp_level"),
            (("51811", "params", "friend_id"), "text", "51811.friend_id"),
            (("51811", "params"), wide, "51811"),
            (("51811", "name"), "", "51811"),
        ]
        with tempfile.TemporaryDirectory() as folder:
            for path, value, field in cases:
                with self.subTest(field):
                    document = json.loads(json.dumps(source))
                    target = document["events"]
                    for key in path[:-1]:
                        target = target[key]
                    target[path[-1]] = value
                    file = Path(folder) / "Events.json"
                    file.write_text(json.dumps(document))
                    with self.assertRaises(ContentError) as raised:
                        event_parameters.make(file)
                    self.assertIn(field, str(raised.exception))
            document = json.loads(json.dumps(source))
            del document["events"]["51908"]
            file = Path(folder) / "Events.json"
            file.write_text(json.dumps(document))
            with self.assertRaisesRegex(ContentError, "51908"):
                event_parameters.make(file)


if __name__ == "__main__":
    unittest.main()
