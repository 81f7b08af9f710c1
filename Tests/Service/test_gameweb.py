"""The game's own web service: the "jsonRequest" envelope and its four handlers, as the game sends them."""

import base64
import json
import struct
import unittest

from Tests.Service.support import ANONYMOUS_USER, ServiceTest, escape

CLIENT_ID = "2002:20020:1.0.0v:ios:appstore"
SCRIPT = "/ios/2002/public/sph2.wsgi"
ME = f"anonymous:{ANONYMOUS_USER}"


def run(track, car, times=(9000, 20000, 31000), version=True):
    """A recorded run's text: its header (the newer one with a version, or the older one), then its checkpoints."""
    if version:
        header = struct.pack("<7i13f4i", 1, track, 2, 0, 1, car, 255, *([0.5] * 13), 1, 2, 3, 0)
    else:
        header = struct.pack("<4i13f4i", track, 2, car, 255, *([0.5] * 13), 1, 2, 3, 0)
    points = b"".join(struct.pack("<fi", 50.0 * (i + 1), t) for i, t in enumerate(times))
    return base64.b64encode(header + struct.pack("<I", len(times)) + points).decode()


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
        challenger = {"credential": escape(ME), "_rating": 1300, "_level": 3}
        return self.send(self.envelope("rewards", challenger=challenger, car_tier=2, upgrades_engine=3,
                                       upgrades_brakes=1, upgrades_suspension=0, upgrades_gearbox=2,
                                       upgrades_racemod=True, opponents=opponents, isPro=pro))

    def results(self, times, ratings=(1300, 1300), mine=60500, track=7001, **members):
        opponents = [{"credential": f"generated{i}", "_display_name": f"O{i}", "_rating": r,
                      "_challenge_data": {"car_power": 30}, "finish_time": t}
                     for i, (r, t) in enumerate(zip(ratings, times))]
        challenger = {"display_name": "Me", "credential": escape(ME), "_rating": 1300, "finish_time": mine,
                      "car_id": 4, "checkpoints_data": run(track, 4)}
        members.setdefault("revenge_opponent", "")
        members.setdefault("revenge_timestamp", "")
        return self.send(self.envelope("results", challenger=challenger, opponents=opponents, isPro=False,
                                       **members))

    def test_rewards_rate_each_opponent_and_pay_every_place(self):
        reply = self.rewards([1300, 1700, 700])
        self.assertEqual(reply.status, 200, reply.body)
        answer = reply.json()
        self.assertEqual(answer["opponents"], [11, 23, 1])
        self.assertEqual(answer["car_power"], 2 * 10 + 6 + 5)
        points = [row["points"] for row in answer["rewards"]]
        self.assertEqual(len(points), 4)
        self.assertEqual(points, sorted(points, reverse=True))
        self.assertGreater(points[0], 0)
        self.assertLess(points[-1], 0)
        # Each opponent's list has one value per place; the stronger one gains less for a win.
        self.assertEqual([len(r) for r in answer["ratings"]], [4, 4, 4])
        self.assertLess(answer["ratings"][1][0], answer["ratings"][2][0])
        coins = [row["coins"] for row in answer["rewards"]]
        self.assertEqual(coins, sorted(coins, reverse=True))
        self.assertEqual(set(answer["rewards"][0]), {"points", "coins", "exp"})
        pro = self.rewards([1300], pro=True).json()
        self.assertEqual(pro["rewards"][0]["coins"], 3 * self.rewards([1300]).json()["rewards"][0]["coins"])

    def test_an_empty_opponent_list_is_sent_as_null(self):
        answer = self.rewards(None).json()
        self.assertEqual((answer["opponents"], answer["ratings"], answer["rewards"][0]["points"]), ([], [], 0))

    def test_numbers_beyond_32_bits_are_held_within_them(self):
        challenger = {"credential": escape(ME)}
        reply = self.send(self.envelope("rewards", challenger=challenger, car_tier=10**30, upgrades_engine=-10**30,
                                        opponents=[10**30]))
        self.assertEqual(reply.status, 200, reply.body)
        self.assertEqual(reply.json()["opponents"], [39])

    def test_results_pay_what_the_rewards_promised_and_keep_rating_and_medals(self):
        promised = [row["points"] for row in self.rewards([1300, 1300]).json()["rewards"]]
        first = self.results([61000, 70000]).json()    # faster than both: a win
        self.assertEqual((first["rank"], first["rating_change"], first["new_rating"]),
                         (1, promised[0], 1300 + promised[0]))
        self.assertEqual((first["new_rating_group"], first["medalsCounts"], first["revenge"], first["trackId"]),
                         (11, [1, 0, 0], False, 7001))
        self.assertGreater(first["win_coins"], 0)
        second = self.results([50000, -1], mine=55000).json()   # beaten by one, the other quit
        self.assertEqual((second["rank"], second["medalsCounts"]), (2, [0, 1, 0]))
        self.assertEqual(second["new_rating"], first["new_rating"] + second["rating_change"])
        self.restart()
        self.token = self.authorize(scope="auth storage")
        third = self.results([50000, 51000], mine=-1).json()     # quit: last, no medal, no coins
        self.assertEqual((third["rank"], third["medalsCounts"], third["win_coins"]), (3, [0, 0, 0], 0))
        self.assertLess(third["rating_change"], 0)
        profile = self.client.get("/profiles/me/myprofile", ("access_token", self.token))
        self.assertEqual(profile.status, 404)    # the game has not written its profile: nothing to lay over
        self.client.post("/profiles/me/myprofile", ("access_token", self.token),
                         ("object", json.dumps({"_display_name": "Me", "_rating": 9999, "_gold_medals": {"1": 0}})))
        record = self.client.get("/profiles/me/myprofile", ("access_token", self.token)).json()
        self.assertEqual(record["_rating"], third["new_rating"])     # the player's own claim does not count
        self.assertEqual(record["_rating_group"], third["new_rating_group"])
        self.assertEqual((record["_gold_medals"], record["_silver_medals"]), ({"1": 0, "7001": 1}, {"7001": 1}))
        self.assertEqual(record["_challenge_data"]["track_id"], 7001)

    def test_the_same_results_sent_again_count_once(self):
        first = self.results([61000, 70000]).json()
        self.restart()
        self.token = self.authorize(scope="auth storage")    # a game started again sends them with a new token
        self.assertEqual(self.results([61000, 70000]).json(), first)
        other_race = self.results([61000, 70500]).json()
        self.assertEqual(other_race["new_rating"], first["new_rating"] + other_race["rating_change"])
        self.assertEqual(other_race["medalsCounts"], [1, 0, 0])

    def test_a_real_opponent_counts_with_the_rating_the_service_keeps(self):
        self.authorize(user="opponent0", password="p0")
        opponents = [{"credential": "anonymous:opponent0", "_rating": 3000, "finish_time": 70000},
                     {"credential": "generated1", "_rating": 1300, "finish_time": 80000}]
        challenger = {"display_name": "Me", "credential": escape(ME), "finish_time": 60000, "car_id": 4,
                      "checkpoints_data": run(7001, 4)}
        inflated = self.send(self.envelope("results", challenger=challenger, opponents=opponents)).json()
        # opponent0 is a real account that has raced nothing yet: it counts at 1300, whatever the request says.
        self.assertEqual(inflated["rating_change"], 16)
        made_up = self.results([70000, 81000], ratings=(1300, 3000)).json()
        self.assertGreater(made_up["rating_change"], 20)    # generated1 has no account: its sent rating counts
        not_objects = self.send(self.envelope("results", challenger={"credential": escape(ME)}, opponents=[1000]))
        self.assertEqual(not_objects.status, 400)

    def test_a_leaderboard_entry_posts_the_rating_on_the_global_board(self):
        for key in ("SH2L", "SH2CHALNG1"):
            reply = self.send(self.envelope("lb_entry", credential=escape(ME), fazob=key))
            self.assertEqual(reply.status, 200, reply.body)
        token = self.authorize(scope="leaderboard_ro")
        board = self.client.get("/leaderboards/desc/global_dominator", ("access_token", token)).json()["data"]
        self.assertEqual([(r["credential"], r["score"], r["rank"], r["_gold"]) for r in board], [(ME, 1300, 1, "0")])
        won = self.results([61000, 70000]).json()    # a result moves the entry
        board = self.client.get("/leaderboards/desc/global_dominator", ("access_token", token)).json()["data"]
        self.assertEqual([(r["score"], r["display_name"], r["_gold"]) for r in board], [(won["new_rating"], "Me", "1")])
        monthly = self.client.get("/leaderboards/desc/monthly_winner", ("access_token", token)).json()["data"]
        self.assertEqual([(r["score"], r["_gold"]) for r in monthly], [(won["rating_change"], "1")])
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
