"""Lobby rooms: finding, quick joining and automatch."""

import threading
import unittest

from .support import Client, ServiceTest

CID = "2002"


class Lobby(ServiceTest):
    def setUp(self):
        super().setUp()
        self.tokens = [("access_token", self.authorize(user=f"bG9i{n}", password="pw", scope="lobby"))
                       for n in range(3)]

    def join(self, player, filters="track=alder", command="max_players=2"):
        reply = self.client.post(f"/rooms/{CID}/quick_join", self.tokens[player], ("filters", filters),
                                 ("create_command", command), ("name", "Alder"))
        self.assertEqual(reply.status, 200, reply.body)
        return reply.json()[0]

    def test_quick_join_fills_a_room_before_making_another(self):
        first, second, third = self.join(0), self.join(1), self.join(2)
        self.assertEqual(first["id"], second["id"])
        self.assertEqual(len(second["members"]), 2)
        self.assertNotEqual(third["id"], first["id"])
        self.assertEqual(self.join(0, "track=oak")["attributes"], {"track": "oak"})
        self.assertEqual(len(self.client.get(f"/rooms/{CID}", ("track", "alder")).json()), 2)
        self.assertEqual(len(self.client.get(f"/rooms/{CID}").json()), 3)
        self.assertEqual(self.client.get("/rooms/other").json(), [])
        self.assertEqual(self.client.post(f"/rooms/{CID}/quick_join", self.tokens[0],
                                          ("filters", "track")).status, 400)

    def test_automatch_answers_when_the_room_is_filled(self):
        results = {}

        def ask(player):
            client = Client(self.service)
            reply = client.post(f"/rooms/{CID}/automatch/duel", self.tokens[player], ("timeout", "10"),
                                ("filter", "mode=race"), ("user", f"P{player}"))
            results[player] = reply.json()[0]
            client.close()

        waiting = threading.Thread(target=ask, args=(0,))
        waiting.start()
        ask(1)
        waiting.join()
        self.assertEqual(results[0]["id"], results[1]["id"])
        self.assertEqual(results[0]["status"], "matched")
        self.assertEqual(len(results[0]["members"]), 2)
        self.assertEqual(self.client.get(f"/rooms/{CID}").json(), [], "an automatch room is isolated")
        alone = self.client.post(f"/rooms/{CID}/automatch/duel", self.tokens[2], ("timeout", "0"),
                                 ("filter", "mode=race"), ("user", "P2")).json()[0]
        self.assertEqual(alone["status"], "waiting")


if __name__ == "__main__":
    unittest.main()
