"""The second social network's stand-in: its log-in page, profiles, friends, wall posts and wall photos."""

import json
import unittest
from urllib.parse import parse_qs, quote, urlsplit

from Service import vk

from .support import ServiceTest

APP = "5151"
V = vk.PREFIX


def query(*pairs):
    return "&".join(f"{k}={quote(str(v), safe='')}" for k, v in pairs)


class Vk(ServiceTest):
    def redirect(self):
        return f"https://{self.service.service_address}{V}/blank.html"

    def log_in(self, user="Ivan Petrov", choice="allow"):
        keys = (("client_id", APP), ("scope", "wall,photos,friends"), ("redirect_uri", self.redirect()),
                ("display", "touch"), ("response_type", "token"), ("user", user), ("choice", choice))
        body = query(*keys).replace("%20", "+")     # as the web view posts the form
        reply = self.client.request("POST", f"{V}/oauth/authorize", body=body.encode(),
                                    headers={"Content-Type": "application/x-www-form-urlencoded"})
        self.assertEqual(reply.status, 302, reply.body)
        return reply.headers["Location"]

    def api(self, method, *pairs):
        reply = self.client.request("GET", f"{V}/method/{method}?{query(*pairs)}")
        self.assertEqual(reply.status, 200, reply.body)
        return reply.json()

    def test_a_player_signs_in_and_reads_his_friends(self):
        page = self.client.get(f"{V}/oauth/authorize?" + query(
            ("client_id", APP), ("scope", "wall,photos,friends"), ("redirect_uri", self.redirect()),
            ("display", "touch"), ("response_type", "token")))
        self.assertIn('name="user"', page.text)
        self.assertEqual(self.client.get(f"{V}/oauth/authorize?" + query(
            ("client_id", APP), ("redirect_uri", "https://elsewhere.test/"), ("response_type", "token"))).status, 400)
        self.assertIn("error=access_denied", self.log_in(choice="cancel"))
        location = self.log_in()
        self.assertTrue(location.startswith(self.redirect() + "#"))
        signed = parse_qs(urlsplit(location).fragment)
        token, uid = signed["access_token"][0], int(signed["user_id"][0])
        self.assertEqual((uid, signed["expires_in"]), (vk.user_id("Ivan Petrov"), ["86400"]))

        state = self.service.state
        friends = [vk.add_user(state, "Anna Volkova", 1), vk.add_user(state, "Oleg Sokolov"),
                   vk.add_user(state, "Mila")]
        vk.befriend(state, uid, friends)
        vk.uses_app(state, APP, friends[1])
        self.assertEqual(self.api("friends.get", ("uid", uid), ("access_token", token)),
                         {"response": sorted(friends)})
        listed = self.api("friends.get", ("uid", uid), ("fields", "uid,first_name,last_name,sex,photo"),
                          ("access_token", token))["response"]
        anna = next(f for f in listed if f["uid"] == friends[0])
        self.assertEqual((anna["first_name"], anna["last_name"], anna["sex"]), ("Anna", "Volkova", 1))
        picture = urlsplit(anna["photo"])
        self.assertEqual((picture.scheme, picture.netloc), ("https", self.service.service_address))
        self.assertEqual(self.client.get(picture.path).body[:4], b"\x89PNG")
        self.assertEqual(self.api("friends.getAppUsers", ("access_token", token)), {"response": [friends[1]]})
        profiles = self.api("getProfiles", ("uids", f"{uid},{friends[2]},42"), ("fields", "first_name,last_name"))
        self.assertEqual(profiles, {"response": [{"uid": uid, "first_name": "Ivan", "last_name": "Petrov"},
                                                 {"uid": friends[2], "first_name": "Mila", "last_name": ""}]})
        refused = self.api("friends.get", ("uid", uid), ("access_token", "nope"))
        self.assertEqual(refused, {"error": {"error_code": 5, "error_msg": "User authorization failed"}})
        self.assertEqual(self.client.get(f"{V}/oauth/logout?client_id={APP}").status, 200)
        self.assertEqual(self.client.get(f"{V}/method/friends.get?uid={uid}&access_token={token}&x=1").status, 400)

    def test_a_wall_post_with_an_uploaded_photo(self):
        location = self.log_in()
        signed = parse_qs(urlsplit(location).fragment)
        token, uid = signed["access_token"][0], int(signed["user_id"][0])
        upload = urlsplit(self.api("photos.getWallUploadServer", ("access_token", token))["response"]["upload_url"])
        boundary = "*****gfdal7sh*****"
        body = (f"--{boundary}\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"photo.jpg\"\r\n"
                "Content-Type: image/jpg\r\n\r\n").encode() + b"\x89PNG\r\n\x1a\nDATA\r\n"   # no closing "--"
        reply = self.client.request("POST", upload.path, body=body,
                                    headers={"Content-Type": f"multipart/form-data;  boundary={boundary}"})
        self.assertEqual(reply.status, 200, reply.body)
        uploaded = reply.json()
        delimited = body + f"--{boundary}\r\n".encode()      # or closed by a delimiter without its "--"
        again = self.client.request("POST", upload.path, body=delimited,
                                    headers={"Content-Type": f"multipart/form-data;  boundary={boundary}"})
        self.assertEqual((again.status, again.json()["server"]), (200, 5))
        saved = self.api("photos.saveWallPhoto", ("server", uploaded["server"]), ("photo", uploaded["photo"]),
                         ("hash", uploaded["hash"]), ("uid", uid), ("access_token", token))
        photo = saved["response"][0]["id"]
        self.assertTrue(photo.startswith(f"photo{uid}_"))
        forged = self.api("photos.saveWallPhoto", ("server", uploaded["server"]), ("photo", uploaded["photo"]),
                          ("hash", "0" * 32), ("uid", uid), ("access_token", token))
        self.assertEqual(forged["error"]["error_code"], 100)

        message = "I won & you lost #speedhall"
        posted = self.api("wall.post", ("owner_id", uid), ("access_token", token), ("attachments", photo),
                          ("message", message))
        self.assertIn("post_id", posted["response"])
        self.assertEqual(vk.posts(self.service.state), [(uid, uid, message, photo)])
        stranger = vk.add_user(self.service.state, "Someone Else")
        self.assertEqual(self.api("wall.post", ("owner_id", stranger), ("access_token", token),
                                  ("message", "hi"))["error"]["error_code"], 214)
        self.assertEqual(self.api("wall.post", ("owner_id", uid), ("access_token", token),
                                  ("attachments", "photo1_999"), ("message", "hi"))["error"]["error_code"], 100)
        self.assertNotIn(token, json.dumps(self.log()))


if __name__ == "__main__":
    unittest.main()
