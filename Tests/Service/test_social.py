"""The social graph: the service, not the client, decides who may connect, edit, remove, post or hand over."""

import unittest

from .support import ServiceTest, escape

SCOPE = "social social_group social_event social_trophies"


class Social(ServiceTest):
    def setUp(self):
        super().setUp()
        self.names = ["QW5u", "QmVu", "Q2Fy"]  # three devices
        self.cred = [f"anonymous:{n}" for n in self.names]
        self.tok = [("access_token", self.authorize(user=n, password="pw", scope=SCOPE)) for n in self.names]

    def call(self, method, path, player, *pairs, status=200):
        reply = self.client.request(method, path, (self.tok[player],) + pairs)
        self.assertEqual(reply.status, status, f"{method} {path}: {reply.body}")
        return reply.json() if reply.body and status == 200 else None

    def befriend(self, a, b):
        self.call("POST", "/accounts/me/connections/friend", a, ("target_credential", self.cred[b]))
        request = self.call("GET", "/accounts/me/requests/connection_approval", b)[0]
        self.call("POST", f"/accounts/me/requests/{request['id']}/accept", b)


class Connections(Social):
    def test_a_friend_request_makes_a_connection_both_see(self):
        self.befriend(0, 1)
        for me, other in ((0, 1), (1, 0)):
            friends = self.call("GET", "/accounts/me/connections/friend", me, ("game", "2002"))
            self.assertEqual([f["credential"] for f in friends], [self.cred[other]])
            self.call("GET", f"/accounts/me/connections/friend/{escape(self.cred[other])}", me)
        self.call("GET", f"/accounts/me/connections/neighbor/{escape(self.cred[1])}", 0, status=404)
        self.call("POST", f"/accounts/me/connections/friend/{escape(self.cred[1])}/delete", 0)
        self.assertEqual(self.call("GET", "/accounts/me/connections/friend", 1), [])

    def test_requests_are_answered_only_by_their_target_and_cancelled_by_their_sender(self):
        self.call("POST", "/accounts/me/connections/friend", 0, ("target_credential", self.cred[1]))
        sent = self.call("GET", "/accounts/me/requests/sent", 0, ("request_type", "connection_approval"))
        self.assertEqual(len(sent), 1)
        request = self.call("GET", "/accounts/me/requests", 1)[0]
        self.assertEqual((request["game"], request["sender"]["credential"]), ("2002", self.cred[0]))
        self.call("POST", f"/accounts/me/requests/{request['id']}/accept", 0, status=404)
        self.call("POST", f"/accounts/me/requests/{request['id']}/accept", 2, status=404)
        self.call("POST", f"/accounts/me/requests/sent/{request['id']}/cancel", 1, status=404)
        self.call("POST", f"/accounts/me/requests/sent/{request['id']}/cancel", 0)
        self.call("POST", f"/accounts/me/requests/{request['id']}/accept", 1, status=404)
        self.assertEqual(self.call("GET", "/accounts/me/connections/friend", 1), [])

    def test_a_connection_without_approval_needs_the_override_scope(self):
        direct = ("target_credential", self.cred[1]), ("required_approval", "false")
        self.call("POST", "/accounts/me/connections/friend", 0, *direct, status=403)
        self.tok[0] = ("access_token", self.authorize(user=self.names[0], password="pw",
                                                      scope="social social_connection_override"))
        self.call("POST", "/accounts/me/connections/friend", 0, *direct)
        self.assertEqual(len(self.call("GET", "/accounts/me/connections/friend", 1)), 1)

    def test_the_account_record(self):
        self.call("POST", "/accounts/me", 0, ("name", "Ann"), ("country", "GB"))
        self.call("POST", "/accounts/me/status_line", 0, ("status_line", "racing at Alder"))
        record = self.call("GET", f"/accounts/{escape(self.cred[0])}", 1)
        self.assertEqual((record["name"], record["country"], record["status_line"]), ("Ann", "GB", "racing at Alder"))
        self.call("GET", "/accounts/kestrin%3Anobody", 1, status=404)
        self.call("POST", "/accounts/me/trophies", 0, ("trophy_id", "first_win"))
        self.call("POST", "/accounts/me/trophies", 0, ("trophy_id", "first_win"))
        trophies = self.call("GET", f"/accounts/{escape(self.cred[0])}/trophies", 1, ("game", "2002"))
        self.assertEqual([t["trophy_id"] for t in trophies], ["first_win"])


class Groups(Social):
    def create(self, membership="open", limit="20"):
        group = self.call("POST", "/groups", 0, ("name", "Night Riders"), ("category", "clan"),
                          ("member_limit", limit), ("membership", membership), ("_logo", "3"), ("_color1", "7"))
        return group["id"]

    def test_only_the_owner_edits_removes_and_hands_over(self):
        gid = self.create()
        self.call("POST", f"/groups/{gid}/members", 1, ("credential", "me"))
        self.call("POST", f"/groups/{gid}/members", 2, ("credential", "me"))
        self.call("POST", f"/groups/{gid}", 1, ("name", "Mine now"), status=403)
        self.call("POST", f"/groups/{gid}/delete", 1, status=403)
        self.call("POST", f"/groups/{gid}/members/{escape(self.cred[2])}/delete", 1, status=403)
        self.call("POST", f"/groups/{gid}/members/{escape(self.cred[0])}", 1, ("_rating", "9"), status=403)
        self.call("POST", f"/groups/{gid}/members/me", 1, ("_rating", "5"))
        self.call("POST", f"/groups/{gid}", 0, ("owner", "kestrin:stranger"), status=404)
        group = self.call("POST", f"/groups/{gid}", 0, ("name", "Night Riders II"), ("owner", self.cred[1]))
        self.assertEqual((group["name"], group["owner"]["credential"], group["_logo"]),
                         ("Night Riders II", self.cred[1], "3"))
        self.call("POST", f"/groups/{gid}/members/{escape(self.cred[2])}/delete", 0, status=403)
        self.call("POST", f"/groups/{gid}/members/{escape(self.cred[2])}/delete", 1)
        member = self.call("GET", f"/groups/{gid}/members/{escape(self.cred[1])}", 0)
        self.assertEqual((member["role"], member["_rating"]), ("owner", "5"))
        self.assertEqual([m["credential"] for m in self.call("GET", f"/groups/{gid}/members", 0)],
                         [self.cred[0], self.cred[1]])

    def test_a_closed_group_is_joined_by_invitation_and_a_full_one_not_at_all(self):
        gid = self.create("owner_approved", limit="2")
        self.call("POST", f"/groups/{gid}/members", 1, ("credential", "me"), status=403)
        self.call("POST", f"/groups/{gid}/members", 1, ("credential", self.cred[2]), status=403)
        self.call("POST", f"/groups/{gid}/members", 0, ("credential", self.cred[1]))
        invitation = self.call("GET", "/accounts/me/requests/group_invitation", 1)[0]
        self.assertEqual(invitation["group"]["id"], gid)
        self.call("POST", f"/accounts/me/requests/{invitation['id']}/accept", 1)
        self.call("POST", f"/groups/{gid}/members", 0, ("credential", self.cred[2]))
        invitation = self.call("GET", "/accounts/me/requests", 2)[0]
        self.call("POST", f"/accounts/me/requests/{invitation['id']}/accept", 2, status=409)
        self.assertEqual(self.call("GET", f"/groups/{gid}", 2)["member_count"], 2)

    def board(self, name, entry=""):
        token = ("access_token", self.authorize(user=self.names[0], password="pw", scope="leaderboard_ro"))
        rows = self.client.get(f"/leaderboards/desc/{name}{entry}", token).json()["data"]
        return [(r["credential"], r["display_name"], r["score"], r["_member_count"], r["_logo"], r["_color2"])
                for r in rows]

    def test_a_player_is_in_one_team_and_the_team_boards_follow_the_teams(self):
        gid = self.create()
        self.call("POST", "/groups", 0, ("name", "Second"), ("category", "clan"), status=409)
        self.call("POST", "/groups", 0, ("name", "Readers"), ("category", "book_club"))
        self.call("POST", f"/groups/{gid}/members", 1, ("credential", "me"))
        self.call("POST", "/groups", 1, ("name", "Mine"), ("category", "clan"), status=409)
        other = self.call("POST", "/groups", 2, ("name", "Owls"), ("category", "clan"), ("_logo", "5"))["id"]
        self.call("POST", f"/groups/{other}/members", 2, ("credential", self.cred[1]))
        invitation = self.call("GET", "/accounts/me/requests/group_invitation", 1)[0]
        self.call("POST", f"/accounts/me/requests/{invitation['id']}/accept", 1, status=409)
        self.call("POST", f"/groups/{other}/members", 1, ("credential", "me"), status=409)

        self.assertEqual(self.board("weekly_team_battle_total"),
                         [(gid, "Night Riders", 2600, "2", "3", "0"), (other, "Owls", 1300, "1", "5", "0")])
        self.assertEqual(self.board("weekly_team_battle_avg"),
                         [(gid, "Night Riders", 1300, "2", "3", "0"), (other, "Owls", 1300, "1", "5", "0")])
        self.assertEqual(self.board("weekly_team_battle_total", f"/{other}")[1][0], other)
        self.assertEqual(self.board("weekly_team_battle_avg", "/me")[0][0], gid)    # around the player's team
        self.call("POST", f"/groups/{gid}/members/me/delete", 1)
        self.call("POST", f"/groups/{other}/delete", 2)
        self.assertEqual(self.board("weekly_team_battle_total"), [(gid, "Night Riders", 1300, "1", "3", "0")])

    def test_an_owner_who_leaves_hands_over_and_the_last_member_ends_the_group(self):
        gid = self.create()
        self.call("POST", f"/groups/{gid}/members", 1, ("credential", "me"))
        self.call("POST", f"/groups/{gid}/members/me/delete", 0)
        self.assertEqual(self.call("GET", f"/groups/{gid}", 1)["owner"]["credential"], self.cred[1])
        self.call("POST", f"/groups/{gid}/members/me/delete", 1)
        self.call("GET", f"/groups/{gid}", 1, status=404)

    def test_an_empty_id_in_a_path_reaches_no_other_operation(self):
        gid = self.create()
        for path in (f"/groups/{gid}/members//delete", f"/groups/{gid}/members/", "/groups//delete", "/groups/"):
            with self.subTest(path):
                self.assertEqual(self.client.post(path, self.tok[0]).status, 404)
        self.call("GET", f"/groups/{gid}", 0)

    def test_the_wall_belongs_to_the_members(self):
        gid = self.create()
        self.call("POST", f"/groups/{gid}/wall", 1, ("text", "let me in"), ("language", "en"), status=403)
        self.call("GET", f"/groups/{gid}/wall", 1, status=403)
        self.call("POST", f"/groups/{gid}/members", 1, ("credential", "me"))
        self.call("POST", f"/groups/{gid}/wall", 1, ("text", "hello & welcome"), ("language", "en"))
        self.call("POST", f"/groups/{gid}/wall", 0, ("text", "salut"), ("language", "fr"))
        wall = self.call("GET", f"/groups/{gid}/wall", 0, ("language", "en"))
        self.assertEqual([(p["actor"]["credential"], p["text"]) for p in wall], [(self.cred[1], "hello & welcome")])
        self.assertRegex(wall[0]["creation"], r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$")
        self.call("POST", f"/groups/{gid}/wall/{wall[0]['id']}/vote", 0, ("activity_type", "like"))
        self.assertEqual(self.call("GET", f"/groups/{gid}/wall", 1, ("sort_type", "votes"))[0]["votes"], {"like": 1})
        self.assertEqual([p["text"] for p in self.call("GET", f"/groups/{gid}/wall", 1, ("sort_type", "oldest"))],
                         ["hello & welcome", "salut"])
        found = self.call("GET", "/groups", 2, ("category", "clan"), ("keywords", "riders"), ("limit", "5"))
        self.assertEqual([g["id"] for g in found], [gid])

    def test_a_wall_read_answers_one_page_of_its_order(self):
        gid = self.create()
        for n in range(53):
            self.call("POST", f"/groups/{gid}/wall", 0, ("text", f"post {n}"), ("language", "en"))
        newest = self.call("GET", f"/groups/{gid}/wall", 0)
        self.assertEqual([p["text"] for p in newest], [f"post {n}" for n in range(52, 2, -1)])
        oldest = self.call("GET", f"/groups/{gid}/wall", 0, ("sort_type", "oldest"))
        self.assertEqual([p["text"] for p in oldest], [f"post {n}" for n in range(50)])
        # The post with the most votes heads its page even when it is the oldest.
        first = oldest[0]["id"]
        self.call("POST", f"/groups/{gid}/wall/{first}/vote", 0, ("activity_type", "like"))
        voted = self.call("GET", f"/groups/{gid}/wall", 0, ("sort_type", "votes"))
        self.assertEqual((len(voted), voted[0]["id"], voted[0]["votes"]), (50, first, {"like": 1}))
        self.assertEqual(len(self.call("GET", "/accounts/me/feed", 0)), 50)

    def test_a_creation_sent_again_with_its_group_id_makes_no_second_group(self):
        # The game refunds a team's price when its creation fails, so a repeat must fail rather than add a team.
        gid = self.call("POST", "/groups", 0, ("name", "Readers"), ("category", "book_club"), ("group_id", "rd"))["id"]
        self.assertEqual(gid, "rd")
        self.call("POST", "/groups", 1, ("name", "Thieves"), ("category", "book_club"), ("group_id", "rd"), status=409)
        group = self.call("GET", "/groups/rd", 1)
        self.assertEqual((group["name"], group["owner"]["credential"]), ("Readers", self.cred[0]))

    def test_account_walls_take_posts_from_friends_and_feeds_collect_them(self):
        wall = f"/accounts/{escape(self.cred[1])}/wall"
        self.call("POST", wall, 0, ("text", "hi"), ("language", "en"), status=403)
        self.befriend(0, 1)
        self.call("POST", wall, 0, ("text", "hi"), ("language", "en"))
        self.assertEqual([p["text"] for p in self.call("GET", wall, 2)], ["hi"])
        self.assertEqual([p["text"] for p in self.call("GET", "/accounts/me/feed", 1)], ["hi"])
        self.call("GET", f"/accounts/{escape(self.cred[1])}/feed", 2, status=403)


class Events(Social):
    def test_only_the_creator_changes_an_event(self):
        dates = ("start_date", "2020-01-01 00:00:00"), ("end_date", "2099-01-01 00:00:00")
        event = self.call("POST", "/events", 0, ("name", "Cup"), ("category", "race"), ("description", "A cup"),
                          *dates, ("_prize", "car"))
        eid = event["id"]
        self.assertEqual((event["status"], event["_prize"]), ("running", "car"))
        self.call("POST", f"/events/{eid}", 1, ("name", "Mine"), ("category", "race"), ("description", "x"), *dates,
                  status=403)
        self.call("POST", f"/events/{eid}/tournament", 0, ("type", "score"), ("leaderboard", "cup_board"))
        self.call("POST", f"/events/{eid}/awards", 0, ("start_rank", "1"), ("end_rank", "3"), ("gifts", "coins:50"))
        self.call("POST", f"/events/{eid}/awards", 0, ("start_rank", "4"), ("end_rank", "2"), ("gifts", "x"),
                  status=400)
        got = self.call("GET", f"/events/{eid}", 1)
        self.assertEqual(got["tournament"], {"type": "score", "leaderboard": "cup_board"})
        self.assertEqual(got["awards"], [{"start_rank": 1, "end_rank": 3, "gifts": "coins:50"}])
        self.call("POST", f"/events/{eid}/awards/1/delete", 1, status=403)
        self.call("POST", f"/events/{eid}/awards/1/delete", 0)
        self.assertEqual([e["id"] for e in self.call("GET", "/events", 1, ("category", "race"), ("status", "running"),
                                                     ("limit", "5"))], [eid])
        self.assertEqual(self.call("GET", "/events", 1, ("category", "race"), ("status", "ended"), ("limit", "5")), [])
        self.call("POST", f"/events/{eid}/delete", 1, status=403)
        self.call("POST", f"/events/{eid}/delete", 0)
        self.call("GET", f"/events/{eid}", 0, status=404)


if __name__ == "__main__":
    unittest.main()
