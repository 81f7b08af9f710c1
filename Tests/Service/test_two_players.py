"""Two players' whole online day, and a restart of the service in the middle of it that loses nothing."""

import json
import unittest

from .support import ServiceTest, escape

A, B = "anonymous:QWxpY2U=", "anonymous:Qm9i"
SCOPE = "auth storage message leaderboard leaderboard_ro social social_group"


class TwoPlayers(ServiceTest):
    def token(self, user):
        return ("access_token", self.authorize(user=user, password=f"{user}-pw", scope=SCOPE))

    def test_everything_two_players_share_survives_a_restart(self):
        a, b = self.token("QWxpY2U="), self.token("Qm9i")
        c = self.client
        c.post("/data/me/save_data", a, ("data", "private save"), ("visibility", "private"))
        c.post("/data/me/garage", a, ("data", "public garage"), ("visibility", "public"))
        c.post("/leaderboards/desc/global_dominator/me", a, ("score", "900"), ("display_name", "Alice"))
        c.post("/leaderboards/desc/global_dominator/me", b, ("score", "400"), ("display_name", "Bob"))
        c.post(f"/messages/inbox/{B}", a, ("payload", json.dumps({"type": "challenge", "track": 3})))
        c.post("/accounts/me/connections/friend", a, ("target_credential", B))
        request_id = c.get("/accounts/me/requests", b).json()[0]["id"]
        c.post(f"/accounts/me/requests/{request_id}/accept", b)
        gid = c.post("/groups", a, ("name", "Crew"), ("category", "clan"), ("membership", "open")).json()["id"]
        c.post(f"/groups/{gid}/members", b, ("credential", "me"))
        c.post(f"/groups/{gid}/wall", a, ("text", "welcome Bob"), ("language", "en"))

        self.restart()
        a, b = self.token("QWxpY2U="), self.token("Qm9i")
        c = self.client
        self.assertEqual(c.get(f"/data/{escape(A)}/garage", b).text, "public garage")
        self.assertEqual(c.get(f"/data/{escape(A)}/save_data", b).status, 403)
        self.assertEqual(c.get("/data/me/save_data", a).text, "private save")
        board = c.get("/leaderboards/desc/global_dominator", b).json()["data"]
        self.assertEqual([(r["credential"], r["score"]) for r in board], [(A, 900), (B, 400)])
        inbox = c.get("/messages/inbox/me", b, ("delete", "1")).json()
        self.assertEqual([(m["sender"], m["type"]) for m in inbox], [(A, "challenge")])
        self.assertEqual(c.get("/messages/inbox/me", b).json(), [])
        for me, other in ((a, B), (b, A)):
            self.assertEqual([f["credential"] for f in c.get("/accounts/me/connections/friend", me).json()], [other])
        wall = c.get(f"/groups/{gid}/wall", b).json()
        self.assertEqual([(p["actor"]["credential"], p["text"]) for p in wall], [(A, "welcome Bob")])
        self.assertEqual(c.post(f"/groups/{gid}/members/me/delete", b).status, 200)

        self.restart()
        members = self.client.get(f"/groups/{gid}/members", self.token("QWxpY2U=")).json()
        self.assertEqual([m["credential"] for m in members], [A])


if __name__ == "__main__":
    unittest.main()
