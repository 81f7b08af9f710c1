"""Leaderboards: order, replacing scores, entries around a player, friends, expiry and clearing."""

import time
import unittest

from .support import ServiceTest

BOARD = "/leaderboards/{}/sprint_alder"


class Leaderboards(ServiceTest):
    def setUp(self):
        super().setUp()
        scope = "leaderboard leaderboard_ro leaderboard_override leaderboard_clear"
        self.players = [("access_token", self.authorize(user=f"cDE{n}", password=f"pw{n}", scope=scope))
                        for n in range(4)]

    def post(self, player, score, order="desc", *extra):
        return self.client.post(BOARD.format(order) + "/me", self.players[player], ("score", str(score)),
                                ("display_name", f"P{player}"), *extra)

    def board(self, order, *pairs, player=0, tail=""):
        reply = self.client.get(BOARD.format(order) + tail, self.players[player], *pairs)
        self.assertEqual(reply.status, 200, reply.body)
        return reply.json()["data"]

    def test_a_board_reads_in_the_asked_order(self):
        for player, score in enumerate((300, 100, 400, 200)):
            self.post(player, score, "desc", ("_clan_id", str(player)))
        top = self.board("desc")
        self.assertEqual([r["score"] for r in top], [400, 300, 200, 100])
        self.assertEqual([r["rank"] for r in top], [1, 2, 3, 4])
        self.assertEqual(top[0]["display_name"], "P2")
        self.assertEqual(top[0]["_clan_id"], "2")
        self.assertEqual([r["score"] for r in self.board("asc")], [100, 200, 300, 400])
        page = self.board("desc", ("offset", "1"), ("limit", "2"))
        self.assertEqual([(r["score"], r["rank"], r["index"]) for r in page], [(300, 2, 0), (200, 3, 1)])
        around = self.board("desc", ("limit", "3"), player=3, tail="/me")
        self.assertEqual([r["score"] for r in around], [300, 200, 100])

    def test_a_score_is_replaced_as_the_post_asks(self):
        cases = [  # order, rule, second score, kept score
            ("desc", None, 50, 100), ("desc", None, 150, 150), ("asc", None, 50, 50), ("asc", None, 150, 100),
            ("desc", "always", 50, 50), ("desc", "lower", 150, 100), ("asc", "higher", 150, 150),
        ]
        for order, rule, second, kept in cases:
            with self.subTest(order=order, rule=rule, second=second):
                self.client.post(BOARD.format("desc") + "/clear", self.players[0])
                self.post(0, 100, order)
                extra = [("replace_score_if", rule)] if rule else []
                self.assertEqual(self.post(0, second, order, *extra).status, 200)
                self.assertEqual([r["score"] for r in self.board(order)], [kept])
        self.assertEqual(self.post(0, 1, "desc", ("replace_score_if", "sometimes")).status, 400)
        self.assertEqual(self.post(0, "high").status, 400)

    def test_arbitrary_entries_friends_and_expiry(self):
        path = BOARD.format("desc") + "/weekly_bot"
        self.assertEqual(self.client.post(path, self.players[0], ("credential", "bot:1"), ("score", "999"),
                                          ("expiration_duration", "1")).status, 200)
        self.post(1, 10)
        self.assertEqual([r["credential"] for r in self.board("desc")][0], "bot:1")
        self.assertEqual([r["score"] for r in self.board("desc", player=1, tail="/me/friends")], [10])
        time.sleep(1.2)
        self.assertEqual([r["score"] for r in self.board("desc")], [10])
        self.assertEqual(self.post(2, 5, "desc", ("expiration_date", "2001-01-01 00:00:00")).status, 200)
        self.assertEqual([r["score"] for r in self.board("desc")], [10])
        self.assertEqual(self.post(2, 5, "desc", ("expiration_date", "next week")).status, 400)
        self.assertEqual(self.client.get(BOARD.format("desc") + "/nobody", self.players[0]).status, 404)

    def test_tokens_need_the_right_scope(self):
        reader = ("access_token", self.authorize(user="cmVhZA==", password="r", scope="leaderboard_ro"))
        self.assertEqual(self.client.get(BOARD.format("desc"), reader).status, 200)
        self.assertEqual(self.client.post(BOARD.format("desc") + "/me", reader, ("score", "1")).status, 403)
        self.assertEqual(self.client.post(BOARD.format("desc") + "/clear", reader).status, 403)


if __name__ == "__main__":
    unittest.main()
