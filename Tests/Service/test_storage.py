"""Data items and profiles: who may read and write them, ETags, merges, matchers."""

import unittest

from .support import ANONYMOUS_USER, ServiceTest, escape

A = f"anonymous:{ANONYMOUS_USER}"
B_USER = "Ym9i"
B = f"anonymous:{B_USER}"


class TwoPlayers(ServiceTest):
    def setUp(self):
        super().setUp()
        self.a = ("access_token", self.authorize(scope="storage storage_admin"))
        self.b = ("access_token", self.authorize(user=B_USER, password="b-pw", scope="storage"))


class DataItems(TwoPlayers):
    def test_visibility_decides_what_another_account_reads_and_writes(self):
        cases = [  # visibility, B reads, B writes
            ("private", 403, 403),
            ("public", 200, 403),
            ("public_write", 200, 200),
        ]
        for visibility, reads, writes in cases:
            with self.subTest(visibility):
                self.assertEqual(self.client.post(f"/data/me/{visibility}", self.a, ("data", "A's"),
                                                  ("visibility", visibility)).status, 200)
                path = f"/data/{escape(A)}/{visibility}"
                self.assertEqual(self.client.get(path, self.b).status, reads)
                self.assertEqual(self.client.post(path, self.b, ("data", "B's")).status, writes)
                self.assertEqual(self.client.get(f"/data/me/{visibility}", self.a).text,
                                 "B's" if writes == 200 else "A's")
        self.assertEqual(self.client.get(f"/data/{escape(A)}/nothing", self.b).status, 404)
        self.assertEqual(self.client.get("/data/kestrin%3Anobody/x", self.b).status, 404)
        self.assertEqual(self.client.post("/data/me/x", self.a, ("data", "1"), ("visibility", "secret")).status, 400)

    def test_bytes_round_trip_and_a_delete_removes_the_item(self):
        data = bytes(range(256))
        body = "access_token=" + escape(self.a[1]) + "&data=" + "".join(f"%{b:02X}" for b in data)
        reply = self.client.request("POST", "/data/me/blob", body=body.encode(),
                                    headers={"Content-Type": "application/x-www-form-urlencoded"})
        self.assertEqual(reply.status, 200)
        self.assertEqual(self.client.get("/data/me/blob", self.a).body, data)
        self.assertEqual(self.client.post("/data/me/blob/delete", self.a).status, 200)
        self.assertEqual(self.client.get("/data/me/blob", self.a).status, 404)

    def test_an_escaped_slash_or_dot_stays_inside_its_segment(self):
        key = "../profiles/x y"
        self.assertEqual(self.client.post(f"/data/me/{escape(key)}", self.a, ("data", "kept")).status, 200)
        self.assertEqual(self.log()[-1]["path"], "/data/me/..%2Fprofiles%2Fx%20y")
        self.assertEqual(self.client.get(f"/data/me/{escape(key)}", self.a).text, "kept")
        self.assertEqual(self.client.get("/data/me/x%20y", self.a).status, 404)

    def test_etags_make_reads_and_writes_conditional(self):
        etag = self.client.post("/data/me/save", self.a, ("data", "v1")).headers["ETag"]
        self.assertEqual(self.client.get("/data/me/save", self.a, headers={"If-None-Match": etag}).status, 304)
        self.assertEqual(self.client.post("/data/me/save", self.a, ("data", "v2"),
                                          headers={"If-Match": '"other"'}).status, 412)
        self.assertEqual(self.client.post("/data/me/save", self.a, ("data", "v2"),
                                          headers={"If-Match": etag}).status, 200)
        self.assertEqual(self.client.get("/data/me/save", self.a, headers={"If-None-Match": etag}).text, "v2")
        self.assertEqual(self.client.post("/data/me/new", self.a, ("data", "x"), headers={"If-Match": etag}).status,
                         412)


class Profiles(TwoPlayers):
    def test_a_profile_is_made_merged_and_extended_a_field_at_a_time(self):
        self.assertEqual(self.client.get("/profiles/me/myprofile", self.a).status, 404)
        self.assertEqual(self.client.post("/profiles/me/myprofile", self.a,
                                          ("object", '{"total_playtime": 0, "level": 1}')).status, 200)
        self.client.post("/profiles/me/myprofile", self.a, ("object", '{"level": 4, "xp": 10}'),
                         ("operation", "merge"))
        self.client.post("/profiles/me/myprofile/inventory", self.a, ("object", '{"cars": [3]}'),
                         ("operation", "set"))
        self.assertEqual(self.client.get("/profiles/me/myprofile", self.a).json(),
                         {"total_playtime": 0, "level": 4, "xp": 10, "inventory": {"cars": [3]}})
        self.assertEqual(self.client.get("/profiles/me/myprofile/inventory", self.a).json(),
                         {"inventory": {"cars": [3]}})
        self.assertEqual(self.client.get("/profiles/me/myprofile", self.a, ("include_fields", "xp,level")).json(),
                         {"level": 4, "xp": 10})
        self.client.post("/profiles/me/myprofile", self.a, ("object", '{"fresh": true}'))
        self.assertEqual(self.client.get("/profiles/me/myprofile", self.a).json(), {"fresh": True})
        self.assertEqual(self.client.post("/profiles/me/myprofile", self.a, ("object", "[1]")).status, 400)
        self.assertEqual(self.client.post("/profiles/me/myprofile", self.a, ("object", "{}"),
                                          ("operation", "replace")).status, 400)
        self.assertEqual(self.client.post("/profiles/me/myprofile/delete", self.a).status, 200)
        self.assertEqual(self.client.get("/profiles/me/myprofile", self.a).status, 404)

    def test_other_accounts_see_only_public_fields(self):
        self.client.post("/profiles/me/myprofile", self.a, ("object", '{"level": 4, "country": "GB", "cash": 9}'))
        path = f"/profiles/{escape(A)}/myprofile"
        self.assertEqual(self.client.get(path, self.b).json(), {"credential": A})
        self.client.post("/profiles/me/myprofile/visibility", self.a,
                         ("visibility", '{\n\t"*" : "public",\n\t"cash" : "private"\n}\n'))
        self.assertEqual(self.client.get("/profiles/me/myprofile/visibility", self.a).json(),
                         {"*": "public", "cash": "private"})
        self.assertEqual(self.client.get(path, self.b).json(), {"level": 4, "country": "GB", "credential": A})
        self.assertEqual(self.client.get(path + "/cash", self.b).status, 403)
        self.assertEqual(self.client.post(path, self.b, ("object", '{"level": 99}')).status, 403)
        profiles = self.client.get("/profiles", self.b, ("credentials", f"{A},kestrin:nobody"),
                                   ("include_fields", "level")).json()
        self.assertEqual(profiles, [{"level": 4, "credential": A}])
        self.assertEqual(self.client.post("/profiles/me/myprofile/visibility", self.a,
                                          ("visibility", '{"*": "everyone"}')).status, 400)

    def test_matchers_find_other_profiles_by_their_public_fields(self):
        self.client.post("/profiles/me/myprofile", self.b, ("object", '{"level": 5, "country": "FR"}'))
        self.client.post("/profiles/me/myprofile/visibility", self.b, ("visibility", '{"*": "public"}'))
        self.client.post("/profiles/me/myprofile", self.a, ("object", '{"level": 7}'))
        self.assertEqual(self.client.post("/profiles/matchers/near", self.a,
                                          ("condition", "level >= 3 and level < 9")).status, 200)
        self.assertEqual(self.client.post("/profiles/matchers/bad", self.a, ("condition", "level about 3")).status,
                         400)
        self.assertEqual(self.client.post("/profiles/matchers/x", self.b, ("condition", "level > 1")).status, 403,
                         "making matchers needs storage_admin")
        matches = self.client.get("/profiles/matchers/near/matches", self.a, ("limit", "5")).json()
        self.assertEqual(matches, [{"level": 5, "country": "FR", "credential": B}])
        self.assertEqual(self.client.get("/profiles/matchers/near/matches", self.a, ("country", "DE")).json(), [])
        self.assertEqual(len(self.client.get("/profiles/matchers/near/matches", self.a, ("country", None)).json()), 1)
        self.assertEqual(self.client.get("/profiles/matchers", self.a).json(),
                         [{"name": "near", "condition": "level >= 3 and level < 9"}])
        self.assertEqual(self.client.post("/profiles/matcher/near/delete", self.a).status, 200)
        self.assertEqual(self.client.get("/profiles/matchers/near/matches", self.a).status, 404)


if __name__ == "__main__":
    unittest.main()
