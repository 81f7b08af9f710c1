"""The game's own web service: the "jsonRequest" envelope and its four handlers, as the game sends them."""

import json
import unittest

from Tests.Service.support import ANONYMOUS_USER, ServiceTest, escape

CLIENT_ID = "2002:20020:1.0.0v:ios:appstore"
SCRIPT = "/ios/2002/public/sph2.wsgi"
ME = f"anonymous:{ANONYMOUS_USER}"


def body(document):
    """The game's body: "jsonRequest=", the compact JSON with its members in byte order, and a line feed."""
    return ("jsonRequest=" + json.dumps(document, separators=(",", ":"), sort_keys=True) + "\n").encode()


class GameWebServiceTest(ServiceTest):
    def setUp(self):
        super().setUp()
        self.token = self.authorize(scope="auth storage")

    def envelope(self, handler, token=None, **members):
        document = {"handler": handler, "client_id": CLIENT_ID, "access_token": escape(token or self.token)}
        document.update(members)
        return document

    def send(self, document, path=SCRIPT, raw=None):
        return self.client.request("POST", path, body=raw if raw is not None else body(document),
                                   headers={"Content-Type": "application/x-www-form-urlencoded"})

    def rewards(self, opponents, pro=False):
        challenger = {"credential": escape(ME), "_rating": 1000, "_level": 3}
        return self.send(self.envelope("rewards", challenger=challenger, car_tier=2, upgrades_engine=3,
                                       upgrades_brakes=1, upgrades_suspension=0, upgrades_gearbox=2,
                                       upgrades_racemod=True, opponents=opponents, isPro=pro))

    def results(self, times, ratings=(1000, 1000), mine=60.5, **members):
        opponents = [{"credential": escape(f"anonymous:opponent{i}"), "_display_name": f"O{i}", "_rating": r,
                      "_challenge_data": {"car_power": 30}, "finish_time": t}
                     for i, (r, t) in enumerate(zip(ratings, times))]
        challenger = {"display_name": "Me", "credential": escape(ME), "_rating": 1000, "finish_time": mine,
                      "car_id": 4, "checkpoints_data": [10.1, 20.2]}
        members.setdefault("revenge_opponent", "")
        members.setdefault("revenge_timestamp", "")
        return self.send(self.envelope("results", challenger=challenger, opponents=opponents, isPro=False,
                                       **members))

    def test_rewards_rates_each_opponent_and_pays_every_place(self):
        reply = self.rewards([1000, 1400, 600])
        self.assertEqual(reply.status, 200, reply.body)
        answer = reply.json()
        self.assertEqual(answer["opponents"], [10, 14, 6])
        self.assertEqual(answer["car_power"], 2 * 10 + 6 + 5)
        self.assertEqual(answer["ratings"][0], [16, -16])
        win_strong, lose_strong = answer["ratings"][1]
        self.assertGreater(win_strong, 16)       # beating a stronger opponent gives more
        self.assertGreater(lose_strong, -16)     # and losing to it costs less
        self.assertEqual(len(answer["rewards"]), 4)
        coins = [row["coins"] for row in answer["rewards"]]
        self.assertEqual(coins, sorted(coins, reverse=True))
        self.assertEqual(set(answer["rewards"][0]), {"points", "coins", "exp"})
        pro = self.rewards([1000], pro=True).json()
        self.assertEqual(pro["rewards"][0]["coins"], 3 * self.rewards([1000]).json()["rewards"][0]["coins"])

    def test_an_empty_opponent_list_is_sent_as_null(self):
        answer = self.rewards(None).json()
        self.assertEqual((answer["opponents"], answer["ratings"], len(answer["rewards"])), ([], [], 1))

    def test_results_keep_the_rating_and_medals_on_the_service(self):
        first = self.results([61.0, 70.0]).json()    # faster than both: a win
        self.assertEqual((first["rank"], first["rating_change"], first["new_rating"]), (1, 32, 1032))
        self.assertEqual((first["new_rating_group"], first["medalsCounts"], first["revenge"]), (10, [1, 0, 0], False))
        self.assertGreater(first["win_coins"], 0)
        second = self.results([50.0, 0], mine=55.0).json()   # beaten by one, the other did not finish
        self.assertEqual(second["rank"], 2)
        self.assertEqual(second["medalsCounts"], [1, 1, 0])
        self.assertEqual(second["new_rating"], 1032 + second["rating_change"])
        self.restart()
        self.token = self.authorize(scope="auth storage")
        third = self.results([50.0, 51.0], mine=0).json()     # not finished: last, no medal, no coins
        self.assertEqual((third["rank"], third["medalsCounts"], third["win_coins"]), (3, [1, 1, 0], 0))
        self.assertLess(third["rating_change"], 0)

    def test_the_same_results_sent_again_count_once(self):
        first = self.results([61.0, 70.0]).json()
        self.restart()
        self.token = self.authorize(scope="auth storage")    # a game started again sends them with a new token
        self.assertEqual(self.results([61.0, 70.0]).json(), first)
        other_race = self.results([61.0, 70.5]).json()
        self.assertEqual(other_race["new_rating"], first["new_rating"] + other_race["rating_change"])
        self.assertEqual(other_race["medalsCounts"], [2, 0, 0])

    def test_a_real_opponent_counts_with_the_rating_the_service_keeps(self):
        self.authorize(user="opponent0", password="p0")
        inflated = self.results([70.0, 80.0], ratings=(3000, 1000)).json()
        # opponent0 is a real account that has raced nothing yet: it counts at 1000, whatever the request says.
        self.assertEqual(inflated["rating_change"], 32)
        made_up = self.results([70.0, 81.0], ratings=(1000, 3000)).json()
        self.assertGreater(made_up["rating_change"], 40)    # opponent1 has no account: its sent rating counts
        not_objects = self.send(self.envelope("results", challenger={"credential": escape(ME)}, opponents=[1000]))
        self.assertEqual(not_objects.status, 400)

    def test_a_reserved_revenge_counts_once(self):
        other = self.authorize(user="opponent0", password="p0")
        self.assertTrue(other)
        reply = self.send(self.envelope("revenge_reservation", credential=escape(ME), challengeTS="1388534400",
                                        challengeCred="anonymous:opponent0"))
        self.assertEqual((reply.status, reply.json()), (200, {"reserved": True}))
        revenge = dict(revenge_opponent="anonymous:opponent0", revenge_timestamp="1388534400")
        self.assertTrue(self.results([70.0, 80.0], **revenge).json()["revenge"])
        self.assertFalse(self.results([70.0, 81.0], **revenge).json()["revenge"])
        unreserved = dict(revenge_opponent="anonymous:opponent0", revenge_timestamp="1388534401")
        self.assertFalse(self.results([70.0, 82.0], **unreserved).json()["revenge"])
        unknown = self.send(self.envelope("revenge_reservation", credential=escape(ME), challengeTS="1",
                                          challengeCred="anonymous:nobody"))
        self.assertEqual(unknown.status, 404)

    def test_a_leaderboard_entry_posts_the_rating_on_the_global_board(self):
        self.results([61.0, 70.0])
        for key in ("SH2L", "SH2CHALNG1"):
            reply = self.send(self.envelope("lb_entry", credential=escape(ME), fazob=key))
            self.assertEqual(reply.status, 200, reply.body)
        token = self.authorize(scope="leaderboard_ro")
        board = self.client.get("/leaderboards/desc/global_dominator", ("access_token", token)).json()["data"]
        self.assertEqual([(r["credential"], r["score"], r["rank"]) for r in board], [(ME, 1032, 1)])
        self.results([50.0, 51.0])    # a later result moves the entry
        board = self.client.get("/leaderboards/desc/global_dominator", ("access_token", token)).json()["data"]
        self.assertLess(board[0]["score"], 1032)
        refused = self.send(self.envelope("lb_entry", credential=escape(ME), fazob="XXXX"))
        self.assertEqual(refused.status, 403)

    def test_the_alpha_path_and_a_text_holding_an_ampersand_and_a_percent(self):
        reply = self.send(self.envelope("rewards", challenger={"credential": escape(ME)}, opponents=[1000],
                                        note="a&b=c %zz"), path="/ios/2002/sph2.wsgi")
        self.assertEqual(reply.status, 200, reply.body)
        logged = self.log()[-1]
        self.assertEqual(logged["path"], "/ios/2002/sph2.wsgi")
        key, kind, shown = logged["body"][0]
        self.assertEqual((key, kind), ("jsonRequest", "string"))
        self.assertEqual(json.loads(shown)["access_token"], "<secret>")
        self.assertNotIn(self.token, json.dumps(self.log()))

    def test_refusals(self):
        other = self.authorize(user="someone", password="x")
        good = self.envelope("lb_entry", credential=escape(ME), fazob="SH2L")
        cases = [
            ("not JSON", None, b"jsonRequest={nope\n", SCRIPT, 400),
            ("another field", None, b"request=" + body(good)[len("jsonRequest="):], SCRIPT, 400),
            ("a JSON array", None, b"jsonRequest=[1]\n", SCRIPT, 400),
            ("an unknown handler", dict(good, handler="jackpot"), None, SCRIPT, 400),
            ("another game's client id", dict(good, client_id="9:9:1v:ios:appstore"), None, SCRIPT, 400),
            ("another game's script", good, None, "/ios/9999/public/sph2.wsgi", 404),
            ("no token", {k: v for k, v in good.items() if k != "access_token"}, None, SCRIPT, 400),
            ("an unknown token", dict(good, access_token="bogus"), None, SCRIPT, 401),
            ("another player's credential", dict(good, credential=escape("anonymous:someone")), None, SCRIPT, 403),
            ("a token of another player", self.envelope("lb_entry", other, credential=escape(ME), fazob="SH2L"),
             None, SCRIPT, 403),
            ("a rating that is no number", self.envelope("rewards", challenger={"credential": escape(ME)},
                                                         opponents=["high"]), None, SCRIPT, 400),
            ("a boolean for a number", self.envelope("rewards", challenger={"credential": escape(ME)},
                                                     opponents=[True]), None, SCRIPT, 400),
        ]
        for name, document, raw, path, status in cases:
            with self.subTest(name):
                self.assertEqual(self.send(document, path=path, raw=raw).status, status)


if __name__ == "__main__":
    unittest.main()
