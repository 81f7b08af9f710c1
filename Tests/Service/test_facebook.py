"""The social network's stand-in: its log-in page, the Graph requests of the social library and its error objects."""

import json
import unittest
from urllib.parse import parse_qs, urlsplit

from Service import facebook

from .support import ServiceTest, escape

APP = "424242"
REDIRECT = f"fb{APP}://authorize"
F = facebook.PREFIX


class Facebook(ServiceTest):
    def log_in(self, user="Ann Lee", scope="email,user_birthday,publish_actions", choice="allow"):
        # The page's form comes back as the web view posts it: a blank as "+".
        body = "&".join(f"{k}={escape(v).replace('%20', '+')}" for k, v in (
            ("client_id", APP), ("redirect_uri", REDIRECT), ("response_type", "token"), ("scope", scope),
            ("user", user), ("choice", choice)))
        reply = self.client.request("POST", f"{F}/dialog/oauth", body=body.encode(),
                                    headers={"Content-Type": "application/x-www-form-urlencoded"})
        self.assertEqual(reply.status, 302, reply.body)
        return reply.headers["Location"]

    def token(self, **kw):
        location = self.log_in(**kw)
        self.assertTrue(location.startswith(REDIRECT + "#"), location)
        fragment = parse_qs(urlsplit(location).fragment)
        self.assertEqual(fragment["expires_in"], ["5183999"])
        return ("access_token", fragment["access_token"][0])

    def graph(self, method, path, *pairs, status=200):
        reply = self.client.request(method, F + path, pairs)
        self.assertEqual(reply.status, status, f"{method} {path}: {reply.body}")
        return reply

    def test_the_log_in_page_names_the_user_and_hands_the_token_to_the_application_only(self):
        page = self.client.get(f"{F}/dialog/oauth", ("client_id", APP), ("redirect_uri", REDIRECT),
                               ("response_type", "token"), ("scope", "email,publish_actions"))
        self.assertEqual(page.status, 200)
        for part in ('name="user"', 'value="allow"', 'value="cancel"', f'value="{REDIRECT}"'):
            self.assertIn(part, page.text)
        self.assertEqual(self.client.get(f"{F}/dialog/oauth", ("client_id", APP), ("redirect_uri", "https://x.test/"),
                                         ("response_type", "token")).status, 400)
        self.assertEqual(self.log_in(choice="cancel"), f"{REDIRECT}?error=access_denied&error_reason=user_denied")
        token = self.token()
        me = self.graph("GET", "/me", token).json()
        self.assertEqual(me, {"id": facebook.user_id("Ann Lee"), "name": "Ann Lee"})
        self.assertEqual(len(me["id"]), 17)
        self.assertEqual(self.token()[1] != token[1], True)           # each log-in a fresh token, the same user
        url = self.graph("GET", "/me", token, ("fields", "picture")).json()["picture"]["data"]["url"]
        self.assertTrue(url.startswith(f"https://{self.service.service_address}{F}/picture/"))
        picture = self.client.get(urlsplit(url).path)
        self.assertEqual((picture.status, picture.headers["Content-Type"], picture.body[:4]),
                         (200, "image/png", b"\x89PNG"))
        self.assertEqual(self.graph("GET", "/me/permissions", token).json(),
                         {"data": [{"email": 1, "user_birthday": 1, "publish_actions": 1}]})
        self.assertEqual(self.graph("DELETE", "/me/permissions", token).text, "true")
        error = self.graph("GET", "/me", token, status=400).json()["error"]
        self.assertEqual((error["type"], error["code"]), ("OAuthException", 190))
        self.assertEqual(self.graph("GET", "/me", ("access_token", "nope"), status=400).json()["error"]["code"], 190)

    def test_a_facebook_credential_signs_in_with_any_live_token_of_its_user(self):
        first = self.token()[1]
        uid = facebook.user_id("Ann Lee")
        device = ("access_token", self.authorize())
        link = ("credential", f"facebook:{uid}"), ("password", first), device
        self.assertEqual(self.client.post("/users/me/credentials", *link).status, 200)
        second = self.token()[1]                                       # the next log-in hands out a new token
        other = self.token(user="Bob Roe")[1]

        def grant(password):
            return self.client.post("/authorize", ("client_id", "2002:20020:1.0.0v:ios:appstore"),
                                    ("username", f"facebook:{uid}"), ("password", password),
                                    ("grant_type", "password"), ("scope", "auth")).status

        def authenticate(password):
            return self.client.post(f"/facebook:{uid}/authenticate", ("password", password),
                                    ("client_id", "2002:20020:1.0.0v:ios:appstore")).status

        self.assertEqual((grant(second), grant(first), authenticate(second)), (200, 200, 200))
        self.assertEqual(self.graph("DELETE", "/me/permissions", ("access_token", first)).text, "true")
        for refused in (first, other, "not a token"):
            with self.subTest(refused=refused):
                self.assertEqual((grant(refused), authenticate(refused)), (401, 401))
        # Another account takes the credential over with a live token only.
        thief = ("access_token", self.authorize(user="dGhpZWY=", password="pw"))
        def relink(password):
            return self.client.post("/users/me/credentials", ("credential", f"facebook:{uid}"),
                                    ("password", password), thief, ("if_exists", "relink")).status

        self.assertEqual((relink(other), relink(second)), (401, 200))
        self.service.set_clock_offset(facebook.TOKEN_LIFETIME + 1)
        self.assertEqual(grant(second), 401)

    def test_friends_come_in_pages_and_the_queries_tell_who_plays(self):
        token = self.token()
        me = facebook.user_id("Ann Lee")
        friends = [facebook.add_user(self.service.state, f"Friend {n:03}", "female" if n % 2 else "male")
                   for n in range(150)]
        facebook.befriend(self.service.state, me, friends)
        for friend in friends[:3]:
            facebook.uses_app(self.service.state, APP, friend)
        first = self.graph("GET", "/me/friends", ("limit", "100"), token).json()
        self.assertEqual(len(first["data"]), 100)
        following = urlsplit(first["paging"]["next"])
        self.assertTrue(first["paging"]["next"].startswith(f"https://{self.service.service_address}{F}/me/friends"))
        second = self.client.get(f"{following.path}?{following.query}").json()
        self.assertEqual((len(second["data"]), "paging" in second), (50, False))
        self.assertEqual({f["id"] for f in first["data"] + second["data"]}, set(friends))

        playing = "SELECT uid FROM user WHERE uid IN (SELECT uid2 FROM friend WHERE uid1 = me()) AND is_app_user = 1"
        rows = self.graph("GET", "/method/fql.query", ("query", playing), ("format", "json"), token).json()
        self.assertEqual(sorted(r["uid"] for r in rows), sorted(int(f) for f in friends[:3]))
        idle = playing[:-1] + "0"
        self.assertEqual(len(self.graph("GET", "/method/fql.query", ("query", idle), ("format", "json"),
                                        token).json()), 147)
        some = (f"SELECT uid,name FROM user WHERE uid IN (SELECT uid2 FROM friend WHERE uid1 = me() AND uid2 IN "
                f"({friends[0]},{friends[5]}))AND is_app_user = 1")
        self.assertEqual([r["uid"] for r in self.graph("GET", "/method/fql.query", ("query", some), token).json()],
                         [int(friends[0])])
        data = ("SELECT uid,name,sex,profile_update_time,pic FROM user WHERE uid IN (SELECT uid2 FROM friend WHERE "
                "uid1 = me()) LIMIT 10 OFFSET 140")
        page = self.graph("GET", "/method/fql.query", ("query", data), ("format", "json"), token).json()
        self.assertEqual((len(page), set(page[0])), (10, {"uid", "name", "sex", "profile_update_time", "pic"}))
        self.assertEqual(self.graph("GET", "/method/fql.query", ("query", "SELECT * FROM page"), token,
                                    status=400).json()["error"]["code"], 601)
        users = self.graph("GET", "/", ("ids", f"{friends[1]},{me}"), ("fields", "id,name,picture,gender"),
                           token).json()
        self.assertEqual((users[friends[1]]["gender"], users[me]["name"]), ("female", "Ann Lee"))
        self.assertEqual(set(self.graph("GET", "/", ("ids", me), ("fields", "id,name"), token).json()[me]),
                         {"id", "name"})

    def test_what_a_player_writes_needs_the_publish_permission_and_is_kept(self):
        reader = self.token(user="Reader", scope="email")
        post = (("message", "I won & you lost"), ("link", "https://game.test/"), ("name", "Speedhall"),
                ("caption", "c"), ("description", "d"), ("picture", "https://game.test/p.png"), ("app_id", APP))
        refused = self.graph("POST", "/me/feed", reader, *post, status=403).json()["error"]
        self.assertEqual(refused["code"], 200)
        writer = self.token()
        actions = json.dumps({"name": "Play", "link": "https://game.test/"})
        posted = self.graph("POST", "/me/feed", *post, ("actions", actions), writer).json()
        self.assertTrue(posted["id"].startswith(facebook.user_id("Ann Lee") + "_"))
        feed = self.graph("GET", "/me/feed", writer).json()["data"]
        self.assertEqual([(p["id"], p["message"]) for p in feed], [(posted["id"], "I won & you lost")])
        self.assertEqual(facebook.writes(self.service.state, "post")[0]["actions"], json.loads(actions))
        plain = [(k, "" if k in ("picture", "caption", "description") else v) for k, v in post]
        self.assertTrue(self.graph("POST", "/me/feed", *plain, writer).json()["id"])    # empty keys are ordinary
        empty = [(k, "" if k != "app_id" else v) for k, v in post]
        self.assertEqual(self.graph("POST", "/me/feed", *empty, writer, status=400).json()["error"]["code"], 100)

        self.assertEqual(self.graph("POST", "/me/scores", ("score", "1200"), writer).text, "true")
        rows = self.graph("GET", f"/{APP}/scores", writer).json()["data"]
        self.assertEqual([(r["score"], r["user"]["name"], r["application"]["id"]) for r in rows],
                         [(1200, "Ann Lee", APP)])
        self.assertEqual(self.graph("GET", "/me/scores", writer).json()["data"][0]["score"], 1200)
        self.assertEqual(self.graph("DELETE", "/me/scores", writer).text, "true")
        self.assertEqual(self.graph("GET", "/me/scores", writer).json(), {"data": []})

        won = "https://game.test/achievements/first_win"
        self.assertEqual(self.graph("POST", "/me/achievements", ("achievement", won), writer).text, "true")
        earned, = self.graph("GET", "/me/achievements", writer).json()["data"]
        self.assertEqual((earned["achievement"]["url"], earned["from"]["name"]), (won, "Ann Lee"))
        self.assertEqual(self.graph("DELETE", "/me/achievements", ("achievement", won), writer).text, "true")
        self.assertEqual(self.graph("GET", "/me/achievements", writer).json(), {"data": []})

        self.assertEqual(self.graph("GET", f"/{APP}", writer).json()["name"], "Speedhall 2")
        self.assertEqual(self.graph("POST", "/98765/likes", writer).text, "true")
        action = self.graph("POST", "/me/speedhall:race", ("track", "https://game.test/t/1"), writer).json()
        self.assertTrue(action["id"])
        self.graph("POST", "/me/race", ("track", "x"), writer, status=400)

        boundary = "b0undary"

        def post_photo(message, name, kind, picture):
            photo = (f"--{boundary}\r\nContent-Disposition: form-data; name=\"access_token\"\r\n\r\n{writer[1]}\r\n"
                     f"--{boundary}\r\nContent-Disposition: form-data; name=\"message\"\r\n\r\n{message}\r\n"
                     f"--{boundary}\r\nContent-Disposition: form-data; name=\"picture\"; filename=\"{name}\"\r\n"
                     f"Content-Type: {kind}\r\n\r\n").encode() + picture + f"\r\n--{boundary}--\r\n".encode()
            return self.client.request("POST", f"{F}/me/photos", body=photo,
                                       headers={"Content-Type": f"multipart/form-data; boundary={boundary}"})

        for message, name, kind, picture in (("my car 100%", "car.png", "image/png", b"\x89PNG\r\n\x1a\n\x00\r\n"),
                                             ("finish", "picture.jpg", "image/jpeg", b"\xff\xd8\xff\xe0\x00\x10JFIF")):
            reply = post_photo(message, name, kind, picture)
            self.assertEqual(reply.status, 200, reply.body)
        self.assertEqual([(w["message"], w["type"]) for w in facebook.writes(self.service.state, "photo")],
                         [("my car 100%", "png"), ("finish", "jpeg")])
        refused = post_photo("gif", "car.gif", "image/gif", b"GIF89a\x01\x00")
        self.assertEqual((refused.status, refused.json()["error"]["code"]), (400, 324))
        self.assertEqual(len(facebook.writes(self.service.state, "photo")), 2)
        self.assertNotIn(writer[1], json.dumps(self.log()))

    def test_the_dialogs_answer_through_the_redirect(self):
        feed = (("app_id", APP), ("redirect_uri", REDIRECT), ("link", "https://game.test/"), ("name", "n"),
                ("message", "hello there"))
        page = self.client.get(f"{F}/dialog/feed", *feed)
        self.assertIn('value="send"', page.text)
        body = "&".join(f"{k}={escape(v).replace('%20', '+')}" for k, v in feed + (("choice", "send"),))
        headers = {"Content-Type": "application/x-www-form-urlencoded"}
        posted = self.client.request("POST", f"{F}/dialog/feed", body=body.encode(), headers=headers)
        self.assertTrue(posted.headers["Location"].startswith(f"{REDIRECT}?post_id="))
        self.assertEqual(facebook.writes(self.service.state, "post")[0]["message"], "hello there")
        ask = (("app_id", APP), ("redirect_uri", REDIRECT), ("message", "race me"), ("to", "11,22"), ("title", "t"))
        body = "&".join(f"{k}={escape(v)}" for k, v in ask + (("choice", "send"),))
        sent = self.client.request("POST", f"{F}/dialog/apprequests", body=body.encode(), headers=headers)
        location = urlsplit(sent.headers["Location"])
        self.assertEqual(parse_qs(location.query)["to[1]"], ["22"])
        body = "&".join(f"{k}={escape(v)}" for k, v in ask + (("choice", "cancel"),))
        cancelled = self.client.request("POST", f"{F}/dialog/apprequests", body=body.encode(), headers=headers)
        self.assertEqual(cancelled.headers["Location"], REDIRECT)


if __name__ == "__main__":
    unittest.main()
