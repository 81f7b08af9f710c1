"""The ad server: signed reward items that stay until cleared, the encrypted links, the welcome pages with their
validation and cache tags, and the banner and interstitial pages."""

import base64
import hashlib
import re
import subprocess
import tempfile
from urllib.parse import urlsplit

from Service import ads
from Tests.Service.support import Client, ServiceTest, escape

KEY = ads.DEFAULT_LINK_KEY
MAC = "02:AB:00:00:00:01"
DEVICE = (("udid", MAC), ("idfa", "00000000-0000-0000-0000-000000000000"), ("idfv", "V-1"), ("d", "iPhone5,2"),
          ("f", "7.0"), ("lg", "EN"))


def plain(*pairs):
    return "&".join(f"{k}={escape(v)}" for k, v in pairs)


def recover(public_key_der, signature_text):
    with tempfile.NamedTemporaryFile() as signed:
        signed.write(base64.b64decode(signature_text))
        signed.flush()
        result = subprocess.run(("openssl", "pkeyutl", "-verifyrecover", "-pubin", "-keyform", "DER",
                                 "-inkey", public_key_der, "-in", signed.name), capture_output=True)
    return result.stdout.decode() if result.returncode == 0 else None


class LinkTest(ServiceTest):
    def test_links_equal_openssl_and_decrypt_back(self):
        for text, expected in (("abcdefgh", "lNRDa8O1tpP+uVm31GQvyw=="), ("abcdefg", "SGy4uByszbc="),
                               ("", "/rlZt9RkL8s=")):
            with self.subTest(text):
                link = ads.encrypt_link("12345678", text)
                self.assertEqual(link, f"data={expected}&enc=2")
                self.assertEqual(ads.decrypt_link("12345678", expected), text)
        query = plain(("from", "SPH2"), ("name", "a b&c=d+"))
        data = ads.encrypt_link(KEY, query)[len("data="):-len("&enc=2")]
        self.assertEqual(ads.decrypt_link(KEY, data), query)
        for bad in (data.replace("+", " "), data[:-4], "!!!!", ads.encrypt_link("otherkey", query)[5:-6]):
            with self.subTest(bad), self.assertRaises(ads.WireError):
                ads.decrypt_link(KEY, bad)


class AdPagesTest(ServiceTest):
    def page(self, path, *pairs, key=KEY, suffix="", headers=None):
        return self.client.get(f"{path}?{ads.encrypt_link(key, plain(*pairs))}{suffix}", headers=headers)

    def test_lists_and_the_paying_check(self):
        common = (("game_code", "SPH2"),) + DEVICE + (("game_ver", "1.0.0"),)
        cases = {(): "CORVANTI", (("interstitials", "1"),): "INTERSTITIALS:CORVANTI",
                 (("freecash", "1"),): "FREE:CV_VIDEOSWALL|CV_DIRECTVIDEOS", (("cinema", "1"),): "CINEMA:CORVANTI"}
        for extra, expected in cases.items():
            with self.subTest(expected):
                reply = self.page("/redir/appleads.php", *common, *extra, ("qzx_rev", "2"))
                self.assertEqual((reply.status, reply.text), (200, expected))
        reply = self.page("/redir/ads_server.php", *common, ("check_pau", "1"), ("qzx_rev", "2"))
        self.assertEqual(reply.json(), {"banners": "0", "interstitials": "0"})
        for path in ("/redir/ads_capping.php", "/redir/iadsdkinitializing.php"):
            with self.subTest(path):
                reply = self.page(path, ("game", "20020"), ("udid", MAC), ("idfa", "A"), ("provider", "TAPJOY"))
                self.assertEqual((reply.status, reply.text), (200, "OK"))
        self.assertEqual(self.page("/redir/appleads.php", *common, key="otherkey").status, 400)
        self.assertEqual(self.page("/redir/appleads.php", ("game_code", "SPH2")).status, 400)

    def test_banner_and_interstitial_pages(self):
        keys = (("from", "SPH2"), ("country", "XX")) + DEVICE + (("width", "480"), ("height", "320"))
        for path in ("/redir/ads/interstitial_view.php", "/redir/freecash/ro_view.php",
                     "/redir/freecash/rv_view.php", "/redir/freecash/cinema_view.php"):
            with self.subTest(path):
                reply = self.page(path, *keys)
                self.assertEqual(reply.status, 200, reply.body)
                self.assertIn('href="goto:shop"', reply.text)
                self.assertIn('href="exit:"', reply.text)
        banner = self.page("/redir/ads/appleads_view.php", ("from", "SPH2"), *DEVICE, suffix="&ingamebrowser=1")
        self.assertIn('href="goto:shop"', banner.text)
        self.assertEqual(self.page("/redir/ads/interstitial_view.php", ("from", "SPH2"), *DEVICE).status, 400)

    def test_welcome_pages_validate_and_keep_their_cache_tag(self):
        def welcome(token, page_id=None, headers=None):
            pairs = (("from", "SPH2"), ("country", "FR")) + DEVICE + (("game_ver", "1.0.0"), ("ver", "1.0.0"))
            if page_id is not None:
                pairs += (("id", page_id),)
            pairs += (("tk", token), ("is_pau", "0"))
            return self.page("/redir/ads/splashscreen_view.php", *pairs, suffix="&qzx_rev=1&ingamebrowser=1",
                             headers=headers)

        token = hashlib.md5(b"1400000000.000000").hexdigest()
        reply = welcome(token, "crm_7")
        self.assertEqual(reply.status, 200, reply.body)
        marker = reply.text.split("CntntVldtnIdntfr", 1)[1].split(";", 1)[0].split('"')[1]
        self.assertEqual(marker, hashlib.md5((token + KEY).encode()).hexdigest())
        tag = reply.headers["ETag"]
        self.assertEqual(welcome("another", "crm_7", {"If-None-Match": tag}).status, 304)
        self.assertNotEqual(welcome(token, "crm_8").headers["ETag"], tag)
        self.assertEqual(welcome(token).status, 200)
        support = re.search(r'href="browser:([^"]+)"', reply.text).group(1)
        url = urlsplit(support)
        self.assertEqual((url.scheme, url.netloc), ("https", self.service.service_address))
        answer = self.client.post(url.path, ("data", ads.encrypt_link(KEY, plain(("from", "SPH2")))[5:-6]),
                                  ("enc", "2"))
        self.assertEqual(answer.status, 200, answer.body)
        for bad in ("../x", ""):
            with self.subTest(bad):
                self.assertEqual(welcome(token, bad).status, 400)


class CrossPromotionTest(ServiceTest):
    def get(self, path, query, suffix=""):
        return self.client.get(f"{path}?{ads.encrypt_link(KEY, query)}{suffix}")

    def test_the_cross_promotion_page_and_its_redirect_links(self):
        page = self.get("/redir/freemium/ifreemium.php", plain(("from", "SP3X"), ("country", "FR"), ("lg", "FR"),
                                                               ("udid", MAC), ("ver", "1.0.0"), ("d", "iPad3,1"),
                                                               ("f", "7.0"), ("idfa", ""), ("idfv", "V-1")))
        self.assertEqual(page.status, 200, page.body)
        self.assertNotIn("exit:", page.text)
        game = urlsplit(re.search(r'href="play:([^"]+)"', page.text).group(1))
        self.assertEqual((game.scheme, game.netloc), ("https", self.service.service_address))
        self.assertIn("Speedhall 2", self.client.get(f"{game.path}?{game.query}").text)

        base = (("from", "SPH2"), ("op", "IPHO"), ("game", "SPH2"), ("country", "XX"), ("lg", "EN"), ("udid", MAC),
                ("ver", "1.0.0"), ("d", "iPhone5,2"), ("f", "7.0"))
        device = (("idfa", "A-1"), ("idfv", "V-1"))
        kinds = [(), (("ctg", "PUSH"),), (("ctg", "PUSH_R"),), (("t", "facebook"),), (("t", "twitter"),),
                 (("t", "review"), ("ctg", "GAME_REVIEW"))]
        for extra in kinds:
            with self.subTest(extra=extra):
                reply = self.get("/redir/", plain(*base, *extra, *device), "&pp=1")
                self.assertEqual((reply.status, reply.headers["Content-Type"].split(";")[0]), (200, "text/plain"))
                target = urlsplit(reply.text)
                self.assertEqual((target.scheme, target.netloc), ("https", self.service.service_address))
                self.assertEqual(self.client.get(f"{target.path}?{target.query}").status, 200, reply.text)
        # The update and promotion links (encrypted, "pp" inside) and the rating link (plain) answer an address too.
        update = self.get("/redir/", plain(*base[:2], ("pp", "1"), ("t", "game"), *base[2:], ("ctg", "UPDATE"),
                                           *device))
        promotion = self.get("/redir/", plain(*base[:2], ("pp", "1"), ("game", "SP9Z"), ("ctg", "PUSH"),
                                              ("ctg_source", "1"), *base[6:], ("country", "XX"), ("lg", "EN"),
                                              ("udid", MAC), *device))
        rating = self.client.get("/redir/?" + plain(*base[:2], ("pp", "1"), ("t", "review"), *base[2:],
                                                    ("ctg", "GAME_REVIEW"), *device))
        for reply, title in ((update, "Speedhall 2"), (promotion, "Game SP9Z"), (rating, "Speedhall 2")):
            self.assertEqual((reply.status, reply.headers["Content-Type"].split(";")[0]), (200, "text/plain"),
                             reply.body)
            target = urlsplit(reply.text)
            self.assertIn(title, self.client.get(f"{target.path}?{target.query}").text)
        refusals = [(self.get("/redir/", plain(*base[:1], *base[2:]), "&pp=1"), 400),        # no op
                    (self.get("/redir/", plain(*base[:2], ("game", "x y"), *base[3:]), "&pp=1"), 400),
                    (self.get("/redir/", plain(*base), "&pp=2"), 400),
                    (self.client.get("/redir/?data=%21%21&enc=2&pp=1"), 400)]
        for reply, status in refusals:
            self.assertEqual(reply.status, status, reply.body)

    def test_customer_care_takes_its_category_in_the_url(self):
        query = plain(("from", "SPH2"), ("op", "IPHO"), ("country", "XX"), ("lg", "EN"), ("udid", MAC),
                      ("game_ver", "1.0.0"), ("d", "PC"), ("f", "7.0"), ("anonymous", "ANONYMOUS_ACCOUNT"),
                      ("fbid", "FACEBOOK_ID"), ("cvliveusername", "CVLIVE_USERNAME"), ("gcid", "GAMECENTER_UID"),
                      ("idfa", "A"), ("idfv", "V"))
        body = "data=" + escape(ads.encrypt_link(KEY, query)[5:-6]) + "&enc=2"   # form-encoded: %2B, %2F, %3D
        headers = {"Content-Type": "application/x-www-form-urlencoded"}
        reply = self.client.request("POST", "/redir/ingamebrowser.php?ctg=SUPPORT", body=body.encode(),
                                    headers=headers)
        self.assertEqual(reply.status, 200, reply.body)
        self.assertIn('href="exit:"', reply.text)
        self.assertEqual(self.log()[-1]["query"], [["ctg", "string", "SUPPORT"]])
        for path in ("/redir/ingamebrowser.php", "/redir/ingamebrowser.php?ctg=HELP",
                     "/redir/ingamebrowser.php?ctg=SUPPORT&x=1", "/redir/support.php?ctg=SUPPORT"):
            with self.subTest(path):
                self.assertEqual(self.client.request("POST", path, body=body.encode(), headers=headers).status, 400)


class RewardTest(ServiceTest):
    def retrieve(self, path, user, nonce="n0nce"):
        return self.client.post(path, ("action", "retrieveItems"), ("game", "20020"), ("user", user),
                                ("idfa", "A"), ("idfv", "V"), ("nonce", nonce))

    def clear(self, path, user, items=None):
        pairs = [("action", "clearItems"), ("game", "20020"), ("user", user), ("idfa", "A"), ("idfv", "V")]
        if items is not None:
            pairs.append(("items", ",".join(items)))
        return self.client.post(path, *pairs)

    def test_items_are_signed_and_stay_until_cleared(self):
        first = ads.add_reward(self.service.state, "adcolony", MAC, 150)
        second = ads.add_reward(self.service.state, "adcolony", MAC, 20, kind="coins")
        ads.add_reward(self.service.state, "flurry", MAC, 5)
        items = self.retrieve("/ope/adcolony/", MAC).json()["items"]
        self.assertEqual([(i["id"], i["type"], i["amount"]) for i in items],
                         [(first, "cash", "150"), (second, "coins", "20")])
        public = ads.reward_public_key(self.service)
        for item in items:
            expected = hashlib.sha256(f"{item['id']}\n{item['type']}\n{item['amount']}\n{MAC}\nn0nce".encode())
            self.assertEqual(recover(public, item["signature"]), expected.hexdigest())
        again = self.retrieve("/ope/adcolony/", MAC, nonce="other").json()["items"]
        self.assertEqual([i["id"] for i in again], [first, second])  # a clear that never came: offered again
        self.assertNotEqual(again[0]["signature"], items[0]["signature"])
        self.assertEqual(self.clear("/ope/adcolony/", MAC, [first, "unknown"]).json(), {"cleared": [first]})
        self.restart()
        self.assertEqual([i["id"] for i in self.retrieve("/ope/adcolony/", MAC).json()["items"]], [second])
        self.assertEqual(self.clear("/ope/adcolony/", MAC).json(), {"cleared": [second]})
        self.assertEqual(self.retrieve("/ope/adcolony/", MAC).json(), {"items": []})
        self.assertEqual(len(self.retrieve("/ope/flurry/", MAC).json()["items"]), 1)
        self.assertEqual(self.retrieve("/ope/flurry/", "someone else").json(), {"items": []})

    def test_the_offer_wall_house_offers_and_refusals(self):
        user = ads.offer_wall_user(MAC)
        self.assertEqual(user, "mac:" + hashlib.md5(MAC.lower().encode()).hexdigest())
        ads.add_reward(self.service.state, "tapjoy", user, 40)
        self.assertEqual(self.retrieve("/tapjoy/rewards", user).json()["items"][0]["amount"], "40")
        ads.add_reward(self.service.state, "corvanti", MAC, 75)
        house = ("/redir/rewards.php", ("action", "retrieveItems"), ("game_code", "SPH2"), ("game_ver", "1.0.0"),
                 ("user", MAC), ("lang", "en"), ("idfa", "A"), ("idfv", "V"), ("nonce", "n"))
        self.assertEqual(self.client.get(*house).json()["items"][0]["amount"], "75")
        self.assertEqual(self.client.get(*house).json(), {"items": []})  # no clear request: answered once
        plain_client = Client(self.service, plain=True)
        self.addCleanup(plain_client.close)
        self.assertEqual(plain_client.post("/ope/adcolony/", ("action", "retrieveItems")).status, 404)
        without_nonce = self.client.post("/ope/adcolony/", ("action", "retrieveItems"), ("game", "1"),
                                         ("user", MAC), ("idfa", "A"), ("idfv", "V"))
        self.assertEqual(without_nonce.status, 400)
        self.assertEqual(self.clear("/ope/adcolony/", MAC, ["../x"]).status, 400)
        for source, amount in (("video", 5), ("flurry", 0), ("flurry", ads.MAX_AMOUNT + 1)):
            with self.subTest(source=source, amount=amount), self.assertRaises(ValueError):
                ads.add_reward(self.service.state, source, MAC, amount)

    def test_located_addresses(self):
        plain_client = Client(self.service, plain=True)
        self.addCleanup(plain_client.close)
        configuration = plain_client.get("/config/2002:20020:1.0.0v:ios:appstore").json()
        base = f"https://{self.service.service_address}"
        self.assertEqual(configuration["cvlive-ope"], base + "/ope/")
        self.assertEqual(configuration["tapjoy"], base + "/tapjoy/rewards")
