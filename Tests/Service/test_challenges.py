"""A challenge between two players against one service: A's run is recorded and reaches B, B finds it and races it,
both see the outcome, and B's revenge reaches A."""

import json
import unittest

from Service import gameweb

from .support import ServiceTest, escape
from .test_gameweb import CLIENT_ID, SCRIPT, body, run

A, B = "anonymous:QWxpY2U=", "anonymous:Qm9i"
SCOPE = "auth storage message leaderboard_ro social"
FIELDS = "credential,_display_name,_rating,_rating_group,modified,_challenge_data"
TRACK = 7003


class Player:
    """What one game sends: its token, and the game web service's envelope."""

    def __init__(self, test, credential, name):
        self.test, self.credential, self.name = test, credential, name
        user = credential.split(":", 1)[1]
        self.token = test.authorize(user=user, password=f"{user}-pw", scope=SCOPE)
        self.test.client.post("/profiles/me/myprofile", self.auth,
                              ("object", json.dumps({"_display_name": name, "inventory": {"cash": 5}})),
                              ("operation", "merge"))

    @property
    def auth(self):
        return ("access_token", self.token)

    def game(self, handler, **members):
        document = {"handler": handler, "client_id": CLIENT_ID, "access_token": escape(self.token), **members}
        reply = self.test.client.request("POST", SCRIPT, body=body(document),
                                         headers={"Content-Type": "application/x-www-form-urlencoded"})
        self.test.assertEqual(reply.status, 200, reply.body)
        return reply.json()

    def search(self, matcher="matcher_2", power=31, track=TRACK):
        reply = self.test.client.get(f"/profiles/matchers/{matcher}/matches", self.auth, ("limit", "80"),
                                     ("include_fields", FIELDS), ("_challenge_data.car_power", str(power)),
                                     ("_challenge_data.track_id", str(track)))
        self.test.assertEqual(reply.status, 200, reply.body)
        return reply.json()

    def rewards(self, ratings):
        return self.game("rewards", challenger={"credential": escape(self.credential), "_rating": 0, "_level": 1},
                         car_tier=2, upgrades_engine=1, upgrades_brakes=0, upgrades_suspension=0,
                         upgrades_gearbox=0, upgrades_racemod=False, opponents=ratings or None, isPro=False)

    def results(self, opponents, mine, revenge=("", "")):
        challenger = {"display_name": self.name, "credential": escape(self.credential), "_rating": 0,
                      "finish_time": mine, "car_id": 12, "checkpoints_data": run(TRACK, 12)}
        return self.game("results", challenger=challenger, isPro=False, revenge_opponent=revenge[0],
                         revenge_timestamp=revenge[1],
                         opponents=[{"credential": c, "_display_name": "x", "_rating": r,
                                     "_challenge_data": {"car_power": 31}, "finish_time": t}
                                    for c, r, t in opponents])

    def inbox(self):
        return self.test.client.get("/messages/inbox/me", self.auth, ("delete", "1")).json()

    def profile(self):
        return self.test.client.get("/profiles/me/myprofile", self.auth).json()


class Challenge(ServiceTest):
    def test_a_challenge_between_two_players(self):
        a, b = Player(self, A, "Alice"), Player(self, B, "Bob")
        for player in (a, b):
            player.game("lb_entry", credential=escape(player.credential), fazob="SH2CHALNG1")

        # A's search on a track that nobody has raced finds nobody; A races five opponents of its own making.
        self.assertEqual(a.search(), [])
        generated = [(f"generated{i}", 1300 + i, 70000 + 1000 * i) for i in range(5)]
        offer = a.rewards([r for _, r, _ in generated])
        self.assertEqual(offer["car_power"], 31)     # the power that the search named
        first = a.results(generated, mine=65000)
        self.assertEqual((first["rank"], first["medalsCounts"], first["trackId"]), (1, [1, 0, 0], TRACK))
        self.assertEqual(first["rating_change"], offer["rewards"][0]["points"])

        # B, who raced no one, is sent A's run as a challenge, and A's record is what B's search finds.
        challenge, = b.inbox()
        self.assertEqual({k: challenge[k] for k in ("type", "challenge_status", "from", "player_display_name",
                                                    "rating", "track_id", "car_id", "isPro")},
                         {"type": "challenge", "challenge_status": 0, "from": A, "player_display_name": "Alice",
                          "rating": first["new_rating"], "track_id": TRACK, "car_id": 12, "isPro": False})
        self.assertTrue(challenge["id"])
        found, = b.search()
        self.assertEqual(set(found), set(FIELDS.split(",")))
        self.assertEqual((found["credential"], found["_display_name"], found["_rating"]),
                         (A, "Alice", first["new_rating"]))
        self.assertEqual(found["_challenge_data"], {"track_id": TRACK, "car_power": 31,
                                                    "checkpoints_data": run(TRACK, 12)})
        self.assertNotIn("inventory", self.client.get("/profiles", b.auth, ("credentials", A)).json()[0])
        self.assertEqual(b.search(power=31 + 26), [])
        self.assertEqual(b.search(power=31 - 35), [])
        self.assertEqual(len(b.search("matcher_3", power=31 - 35)), 1)   # the pro window reaches further up
        self.assertEqual(b.search(track=TRACK + 1), [])
        refused = self.client.get("/profiles/matchers/matcher_2/matches", b.auth, ("limit", "80"),
                                  ("_challenge_data.car_power", str(2**40)), ("_challenge_data.track_id", "1"))
        self.assertEqual(refused.status, 400)
        stored = self.client.get(f"/data/{escape(A)}/{escape(challenge['timestamp'])}", b.auth)
        self.assertEqual(json.loads(stored.body), {"car_power": 31, "rating": first["new_rating"],
                                                   "rating_group": first["new_rating_group"],
                                                   "checkpoints_data": run(TRACK, 12)})

        # B answers it: a revenge against A's run and four made-up opponents, and B beats A.
        self.assertEqual(b.game("revenge_reservation", credential=escape(B), challengeTS=challenge["timestamp"],
                                challengeCred=A), {"reserved": True})
        field = [(A, found["_rating"], 65000)] + [(f"generated{i}", 1300, 90000) for i in range(4)]
        offer = b.rewards([r for _, r, _ in field])
        answer = b.results(field, mine=64000, revenge=(A, challenge["timestamp"]))
        self.assertEqual((answer["rank"], answer["revenge"]), (1, True))
        self.assertEqual(answer["rating_change"], offer["rewards"][0]["points"])

        # The revenge reaches A: B's run as a challenge that answers A's own, and the notice.
        notice, back = sorted(a.inbox(), key=lambda m: m["type"], reverse=True)
        self.assertEqual((back["type"], back["from"], back["challenge_status"]), ("challenge", B, 1))
        self.assertEqual((notice["type"], notice["from"], notice["timestamp"]),
                         ("revenge_notice", B, challenge["timestamp"]))

        # Both profiles show what the service decided, also as stored, and so do the boards.
        mine, theirs = a.profile(), b.profile()
        with self.service.state.transaction() as db:
            stored = json.loads(db.execute("SELECT document FROM profiles ORDER BY account").fetchone()["document"])
        self.assertEqual((stored["_rating"], stored["_gold_medals"], stored["inventory"]),
                         (first["new_rating"], {str(TRACK): 1}, {"cash": 5}))
        self.assertEqual((mine["_rating"], mine["_gold_medals"]), (first["new_rating"], {str(TRACK): 1}))
        self.assertEqual((theirs["_rating"], theirs["_rating_group"]),
                         (answer["new_rating"], gameweb.rating_group(answer["new_rating"])))
        board = self.client.get("/leaderboards/desc/global_dominator", a.auth).json()["data"]
        self.assertEqual(sorted((r["credential"], r["score"]) for r in board),
                         sorted([(A, first["new_rating"]), (B, answer["new_rating"])]))

        # A revenge counts once: the same challenge raced again is no revenge.
        again = b.results(field, mine=63000, revenge=(A, challenge["timestamp"]))
        self.assertFalse(again["revenge"])

    def test_the_best_laps_of_the_profiles_make_the_months_fastest_lap_boards(self):
        a, b = Player(self, A, "Alice"), Player(self, B, "Bob")
        for player, laps, car in ((a, {"1": 61000, "2": 6000000}, 4), (b, {"1": 59500, "x": 1}, 9),
                                  (a, {"1": 62000}, 5), (a, {"1": 58000}, 6)):
            self.client.post("/profiles/me/myprofile", player.auth, ("object", json.dumps(
                {"_best_laps": laps, "_current_car_info": {"id": car}})), ("operation", "merge"))
        board = self.client.get("/leaderboards/asc/monthly_blazer_1", b.auth).json()["data"]
        self.assertEqual([(r["credential"], r["display_name"], r["score"], r["_car_id"]) for r in board],
                         [(A, "Alice", 58000, "6"), (B, "Bob", 59500, "9")])
        self.assertEqual(self.client.get("/leaderboards/asc/monthly_blazer_2", b.auth).json()["data"], [])
        self.service.set_clock_offset(40 * 86400)     # a month later the boards start again
        self.assertEqual(self.client.get("/leaderboards/asc/monthly_blazer_1", b.auth).status, 401)
        b.token = self.authorize(user="Qm9i", password="Qm9i-pw", scope=SCOPE)
        self.assertEqual(self.client.get("/leaderboards/asc/monthly_blazer_1", b.auth).json()["data"], [])

    def test_a_run_that_is_not_one_publishes_nothing(self):
        a, b = Player(self, A, "Alice"), Player(self, B, "Bob")
        a.search()
        for text in ("", "not base64!", run(TRACK, 12)[:-8], escape(run(TRACK, 12))):
            with self.subTest(text=text[:12]):
                document = {"display_name": "Alice", "credential": escape(A), "finish_time": 60000, "car_id": 12,
                            "checkpoints_data": text}
                self.assertEqual(a.game("results", challenger=document, opponents=[])["rank"], 1)
        self.assertEqual((b.inbox(), b.search()), ([], []))
        self.assertEqual(gameweb.read_run(run(TRACK, 12, version=False)), (TRACK, 12, 3))
        self.assertEqual(gameweb.read_run(run(TRACK, 12)), (TRACK, 12, 3))


if __name__ == "__main__":
    unittest.main()
