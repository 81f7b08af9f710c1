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
        c.post("/leaderboards/desc/drift_points/me", a, ("score", "900"), ("display_name", "Alice"))
        c.post("/leaderboards/desc/drift_points/me", b, ("score", "400"), ("display_name", "Bob"))
        self.assertEqual(c.post("/leaderboards/desc/global_dominator/me", a, ("score", "9999")).status, 403)
        self.assertEqual(c.post("/leaderboards/asc/monthly_blazer_2/me", a, ("score", "1")).status, 403)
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
        board = c.get("/leaderboards/desc/drift_points", b).json()["data"]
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


    def test_a_team_of_two_players(self):
        a, b = self.token("QWxpY2U="), self.token("Qm9i")
        c = self.client
        for token, name in ((a, "Alice"), (b, "Bob")):     # the game keeps its profile private
            c.post("/profiles/me/myprofile", token, ("object", json.dumps({"_display_name": name, "coins": 9})))
            c.post("/profiles/me/myprofile/visibility", token, ("visibility", json.dumps({"*": "private"})))
        team = c.post("/groups", a, ("name", "Night <Riders>"), ("category", "clan"), ("member_limit", "20"),
                      ("membership", "open"), ("_color1", "1"), ("_color2", "4"), ("_logo", "7")).json()
        gid = team["id"]
        self.assertEqual((team["owner"]["credential"], team["_logo"], team["member_count"]), (A, "7", 1))
        # B joins by his own request, leaves, and comes back through A's invitation.
        self.assertEqual(c.post(f"/groups/{gid}/members", b, ("credential", "me")).status, 200)
        self.assertEqual(c.post(f"/groups/{gid}/members/me/delete", b).status, 200)
        self.assertEqual(c.post(f"/groups/{gid}/members", a, ("credential", B)).status, 200)
        invitation, = c.get("/accounts/me/requests/group_invitation", b).json()
        self.assertEqual((invitation["game"], invitation["group"]["id"]), ("2002", gid))
        self.assertEqual(c.post(f"/accounts/me/requests/{invitation['id']}/accept", b).status, 200)
        self.assertEqual(c.get("/accounts/me/requests/group_invitation", b).json(), [])
        # Both post, and each sees the other's post and name.
        c.post(f"/groups/{gid}/wall", a, ("text", "welcome Bob"), ("language", "en"))
        c.post(f"/groups/{gid}/wall", b, ("text", "thanks & hi"), ("language", "en"))
        for token in (a, b):
            wall = c.get(f"/groups/{gid}/wall", token).json()
            self.assertEqual([(p["actor"]["credential"], p["text"]) for p in wall],
                             [(B, "thanks & hi"), (A, "welcome Bob")])
            posters = c.get("/profiles", token, ("credentials", f"{B},{A}"),
                            ("include_fields", "credential,_display_name")).json()
            self.assertEqual([(p["credential"], p["_display_name"]) for p in posters], [(B, "Bob"), (A, "Alice")])
        # The member is refused the owner's rights; the owner hands over and leaves.
        self.assertEqual(c.post(f"/groups/{gid}", b, ("name", "Mine"), ("category", "clan")).status, 403)
        self.assertEqual(c.post(f"/groups/{gid}/members/{escape(A)}/delete", b).status, 403)
        self.assertEqual(c.post(f"/groups/{gid}/delete", b).status, 403)
        self.assertEqual(c.post(f"/groups/{gid}", a, ("name", "Night <Riders>"), ("category", "clan"),
                                ("owner", B)).status, 200)
        self.assertEqual(c.post(f"/groups/{gid}/members/me/delete", a).status, 200)
        self.restart()
        b = self.token("Qm9i")
        group = self.client.get(f"/groups/{gid}", b).json()
        self.assertEqual((group["owner"]["credential"], [m["credential"] for m in group["members"]]), (B, [B]))


if __name__ == "__main__":
    unittest.main()
