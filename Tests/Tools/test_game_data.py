"""The circuit records and the career tables of the bundled game data."""

import tempfile
import tomllib
import unittest
from unittest import mock
from pathlib import Path

from Tools.gamedata import career, economy
from Tools.job import CONTENT, ContentError
from Tools.recipes import game_data, texts, tracks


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


class CareerTableTests(unittest.TestCase):
    TRACKS = {"alderpark": 1, "lumenquay": 2}
    CARS = {1001: 0, 1201: 2}
    GOOD = """
[[championship]]
name = "club"
title = "Club Cup"
unlock_min_price = 20
unlock_price = 10

[[championship.bracket]]
name = "first"
title = "First Steps"
stars = 0
cars = [1201]
first_prize = 5000
first_xp = 100
difficulty = 6.0
events = [{ title = "Park Sprint", track = "alderpark", type = "standard", laps = 2 },
          { title = "Quay Duel", track = "lumenquay", type = "one_on_one", laps = 1 }]
""" + "".join(f'\n[[daily]]\ntitle = "Daily {number}"\ntrack = "alderpark"\ntype = "standard"\nlaps = 2\nentry = 500\n'
              for number in range(3))

    def build(self, text: str) -> career.Career:
        with tempfile.TemporaryDirectory() as folder:
            source = Path(folder) / "championships.toml"
            source.write_text(text)
            return career.build(self.TRACKS, self.CARS, source)

    def test_events_are_numbered_along_the_championship_and_paid_by_place(self):
        built = self.build(self.GOOD)
        self.assertEqual([event.position for event in built.events], [1, 2])
        self.assertEqual(built.championships[0].events, [event.id for event in built.events])
        self.assertEqual({event.bracket_id for event in built.events}, {built.brackets[0].id})
        standard, duel = built.events
        self.assertEqual((standard.opponents, len(standard.coin_rewards), standard.coin_rewards[0]), (5, 6, 5000))
        self.assertEqual(standard.coin_rewards, sorted(standard.coin_rewards, reverse=True))
        self.assertEqual((duel.opponents, len(duel.coin_rewards), duel.track_id), (1, 2, 2))
        self.assertEqual(built.championships[0].car_id, 1201)
        self.assertEqual(len(built.daily_races), 3)
        daily = built.daily_races[0]
        self.assertEqual((daily.value2, daily.value3, daily.value4, daily.value5), (1, int(career.r.RaceType.STANDARD), 2, 5))

    def test_a_time_trial_pays_only_the_three_places_of_its_times(self):
        trial = '{ title = "Quay Trial", track = "lumenquay", type = "qualification", laps = 1, times = [60.0, 65.0, 70.0] }'
        built = self.build(self.GOOD.replace('{ title = "Quay Duel", track = "lumenquay", type = "one_on_one", laps = 1 }',
                                             trial))
        event = built.events[1]
        self.assertEqual(event.event_type, career.r.RaceType.QUALIFICATION)
        # The game pays nothing for a place beyond the list: a lap that beats no time wins nothing.
        self.assertEqual((len(event.coin_rewards), len(event.xp_rewards)), (3, 3))
        self.assertEqual(event.coin_rewards[0], 5000)

    def test_the_career_is_named_in_its_text_pack(self):
        built = self.build(self.GOOD)
        names = {text for _, text in built.texts.values()}
        self.assertEqual(names, {"Club Cup", "First Steps", "Park Sprint", "Quay Duel", "Daily 0", "Daily 1", "Daily 2"})
        first_event = career.string_packs.global_index(career.TEXT_PACK, career.EVENT_NAMES[0])
        self.assertEqual([event.name_text_id for event in built.events], [first_event, first_event + 1])
        self.assertEqual(built.texts[career.EVENT_NAMES[1]][1], "Quay Duel")

    TIME_LIMITED = """
[[time_limited]]
name = "nights"
car = 1201
prize_car = 1001
coin_prize = 8000
coin_stars = 3
cash_prize = 40
cash_stars = 6
car_stars = 9
first_prize = 3000
first_xp = 200
difficulty = 6.0

[[time_limited.group]]
title = "Night One"
events = [{ title = "Night Sprint", track = "alderpark", type = "standard", laps = 2 }]

[[time_limited.group]]
title = "Night Two"
events = [{ title = "Night Duel", track = "lumenquay", type = "one_on_one", laps = 1 },
          { title = "Night Trial", track = "lumenquay", type = "qualification", laps = 1, times = [60.0, 65.0, 70.0] }]
"""

    def test_a_time_limited_event_holds_its_groups_of_races_outside_the_brackets(self):
        built = self.build(self.GOOD + self.TIME_LIMITED)
        event, = built.time_limited
        races = built.time_limited_events
        self.assertEqual([race.id for race in races], [4003, 4004, 4005], "numbered after the career's events")
        self.assertEqual({race.bracket_id for race in races}, {-1})
        self.assertEqual([group.events for group in event.groups], [[4003], [4004, 4005]])
        self.assertEqual((event.coin_prize_stars, event.cash_prize_stars, event.value2), (3, 6, 9))
        self.assertEqual(event.prize_car, 1001)
        self.assertEqual(races[0].coin_rewards[0], 3000)
        group_title = career.string_packs.global_index(career.TEXT_PACK, career.TIME_LIMITED_GROUP_NAMES[1])
        self.assertEqual(event.groups[1].title_text_id, group_title)
        self.assertEqual(built.texts[career.TIME_LIMITED_EVENT_NAMES[2]][1], "Night Trial")
        for old, new, field in [("car_stars = 9", "car_stars = 10", "time_limited[0].car_stars"),
                                ("prize_car = 1001", "prize_car = 999", "time_limited[0].prize_car"),
                                ('track = "alderpark", type = "standard", laps = 2 }]', 'track = "nowhere", type = "standard", laps = 2 }]',
                                 "time_limited[0].group[0].events[0].track")]:
            with self.subTest(field), self.assertRaises(ContentError) as raised:
                self.build(self.GOOD + self.TIME_LIMITED.replace(old, new, 1))
            self.assertIn(f"championships.toml: {field}:", str(raised.exception))

    def test_a_mistake_names_the_file_and_the_field(self):
        cases = [
            ('track = "alderpark"', 'track = "nowhere"', "championship[0].bracket[0].events[0].track"),
            ('type = "standard"', 'type = "drag"', "championship[0].bracket[0].events[0].type"),
            ("laps = 2", "laps = 0", "championship[0].bracket[0].events[0].laps"),
            ("cars = [1201]", "cars = [999]", "championship[0].bracket[0].cars"),
            ("first_prize = 5000", 'first_prize = "lots"', "championship[0].bracket[0].first_prize"),
            ('type = "one_on_one", laps = 1', 'type = "overtake", laps = 1', "championship[0].bracket[0].events[1].times"),
            ('[[daily]]\ntitle = "Daily 2"\ntrack = "alderpark"', '[[daily]]\ntrack = "alderpark"', "daily[2].title"),
            ('title = "Daily 1"\ntrack = "alderpark"\ntype = "standard"', 'title = "Daily 1"\ntrack = "alderpark"\ntype = "overtake"',
             "daily[1].type"),
            ('title = "Park Sprint", ', 'title = "100% Sprint", ', "championship[0].bracket[0].events[0].title"),
        ]
        for old, new, field in cases:
            with self.subTest(field), self.assertRaises(ContentError) as raised:
                self.build(self.GOOD.replace(old, new, 1))
            self.assertIn(f"championships.toml: {field}:", str(raised.exception))

    def test_every_bundled_car_has_a_price_and_a_mistake_in_the_economy_is_named(self):
        cars = game_data._cars()
        economy.price_cars(cars)
        self.assertTrue(all(car.cost.price0 > 0 and car.cost.price_name for car in cars))
        text = economy.ECONOMY.read_text()
        for old, new, field in [
            ("1201 = 50000", "1201 = 0", "car_prices.1201"),
            ("price = [4, 6, 8, 10, 12]", "price = [4, 6]", "upgrades.price"),
            ("2 = { value = 100, min = 95, max = 105 }", "2 = { value = 90, min = 95, max = 105 }", "hidden.2.value"),
        ]:
            with self.subTest(field), tempfile.TemporaryDirectory() as folder:
                source = Path(folder) / "economy.toml"
                source.write_text(text.replace(old, new, 1))
                with self.assertRaises(ContentError) as raised:
                    economy.price_cars(game_data._cars(), source)
                    economy.build(source)
                self.assertIn(f"economy.toml: {field}:", str(raised.exception))

    def test_two_cars_with_one_id_name_the_second_file(self):
        with tempfile.TemporaryDirectory() as folder:
            cars = Path(folder) / "Cars"
            cars.mkdir()
            for stem in ("alpha", "beta"):
                (cars / f"{stem}.toml").write_text('id = 1001\nmake = "A"\nmodel = "B"\n')
            with mock.patch.object(game_data, "CONTENT", Path(folder)), self.assertRaises(ContentError) as raised:
                game_data._cars()
            self.assertIn("beta.toml: id:", str(raised.exception))

    def test_mechanics_and_crew_are_named_in_their_text_pack(self):
        with economy.ECONOMY.open("rb") as file:
            table = tomllib.load(file)
        records = economy.build()
        by_index = {economy.string_packs.global_index(economy.TEXT_PACK, entry): text
                    for entry, (_, text) in economy.texts().items()}
        for kind, field in ((economy.r.Mechanic, "name_text_id"), (economy.r.CrewItem, "title_text_id")):
            with self.subTest(kind.__name__):
                named = [by_index.get(getattr(record, field)) for record in records if isinstance(record, kind)]
                source = "mechanic" if kind is economy.r.Mechanic else "crew"
                self.assertEqual(named, [each["name"] for each in table[source]])
        self.assertEconomyRefused('name = "Lou Carver"', 'name = "   "', "mechanic[0].name")

    def test_every_achievement_has_its_title_and_text_in_its_text_pack(self):
        with economy.ECONOMY.open("rb") as file:
            table = tomllib.load(file)["achievement"]
        self.assertEqual(len(table), economy.MAX_ACHIEVEMENTS)
        by_index = {economy.string_packs.global_index(economy.ACHIEVEMENT_PACK, entry): text
                    for entry, (_, text) in economy.achievement_texts().items()}
        records = [record for record in economy.build() if isinstance(record, economy.r.Achievement)]
        self.assertEqual([record.id for record in records], list(range(economy.MAX_ACHIEVEMENTS)))
        self.assertEqual([by_index.get(record.title_text_id) for record in records], [each["title"] for each in table])
        self.assertEqual([by_index.get(record.text_text_id) for record in records], [each["text"] for each in table])
        self.assertEconomyRefused('label = "no_assists"', 'label = "backwards_finish"', "achievement[1].label")

    def test_every_bonus_that_the_results_list_has_a_title(self):
        pack = 7
        titles = {economy.string_packs.global_index(pack, entry): text
                  for entry, (_, text) in texts.load_pack(texts.pack_file(pack), pack).items()}
        rewards = {record.slot: record.text_id for record in economy.build() if isinstance(record, economy.r.RaceReward)}
        # Slot 0, the finish, is paid by the place and never listed.
        for slot in range(1, 7):
            with self.subTest(slot=slot):
                self.assertTrue(titles.get(rewards[slot]))

    def assertEconomyRefused(self, old: str, new: str, field: str):
        """The bundled economy with its first `old` made `new` is refused, naming the field."""
        with tempfile.TemporaryDirectory() as folder:
            source = Path(folder) / "economy.toml"
            source.write_text(economy.ECONOMY.read_text().replace(old, new, 1))
            with self.assertRaises(ContentError) as raised:
                economy.build(source)
            self.assertIn(f"economy.toml: {field}:", str(raised.exception))


if __name__ == "__main__":
    unittest.main()
