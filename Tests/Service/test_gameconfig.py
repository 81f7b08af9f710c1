"""The game's configuration: the signed price list, the dated configuration chain, "onlineConfig.json", the
connection-status reports and redirect hits it points at, and the online save kept private."""

import base64
import glob
import hashlib
import json
import os
import subprocess
import tempfile
import time
import unittest
from urllib.parse import urlsplit

from Service import config, gameconfig, prices
from Tests.Service.support import Client, ServiceTest, escape

CLIENT_ID = "2002:20020:1.0.0v:ios:appstore"
NONCE = "aB3-._~" + "x" * 57


def read(path):
    with open(path, "rb") as source:
        return source.read()


def recover(public_key_der, signature_text):
    """What the game recovers from a signature with the public key, as openssl does it: None when it fails."""
    with tempfile.NamedTemporaryFile() as signed:
        signed.write(base64.b64decode(signature_text))
        signed.flush()
        result = subprocess.run(("openssl", "pkeyutl", "-verifyrecover", "-pubin", "-keyform", "DER",
                                 "-inkey", public_key_der, "-in", signed.name), capture_output=True)
    return result.stdout.decode() if result.returncode == 0 else None


class PriceListTest(ServiceTest):
    def fetch(self, nonce=NONCE, pairs=(("format", "json"), ("product", "20020"), ("extid", "1"))):
        headers = {"X-App": "speedhall2", "X-App-Version": "1.0.0v", "X-App-Nounce": nonce}
        return self.client.get("/pricelist", *pairs, headers=headers)

    def test_the_list_is_signed_over_its_body_and_the_nonce(self):
        prices.set_price_list(self.service.state, {"coins": [{"id": 1, "price": 99}]})
        reply = self.fetch()
        self.assertEqual(reply.status, 200, reply.body)
        self.assertEqual(reply.json(), {"coins": [{"id": 1, "price": 99}]})
        recovered = recover(self.service.price_public_key, reply.headers["X-InApp-Hash"])
        expected = hashlib.md5(reply.body + NONCE.encode()).hexdigest().upper()
        self.assertEqual(recovered, expected)
        other = hashlib.md5(reply.body + b"another nonce").hexdigest().upper()
        self.assertNotEqual(recovered, other)
        self.assertEqual(self.log()[-1]["X-App-Nounce"], NONCE)

    def test_the_key_stays_across_restarts_and_is_private(self):
        public = read(self.service.price_public_key)
        private = os.path.join(self.folder, prices.PRIVATE_KEY)
        self.assertEqual(os.stat(private).st_mode & 0o077, 0)
        self.restart()
        self.assertEqual(read(self.service.price_public_key), public)
        self.assertIsNotNone(recover(self.service.price_public_key, self.fetch().headers["X-InApp-Hash"]))

    def test_an_operators_key_signs_and_a_bad_one_stops_the_start(self):
        key = os.path.join(self.folder, "operator.pem")
        subprocess.run(("openssl", "genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:1024", "-out", key),
                       check=True, capture_output=True)
        der = os.path.join(self.folder, "operator.der")
        subprocess.run(("openssl", "pkey", "-in", key, "-pubout", "-outform", "DER", "-out", der), check=True)
        self.client.close()
        self.service.stop()
        self.service = self.start(price_key=key)
        self.client = Client(self.service)
        reply = self.fetch()
        self.assertEqual(recover(der, reply.headers["X-InApp-Hash"]),
                         hashlib.md5(reply.body + NONCE.encode()).hexdigest().upper())
        self.assertIsNone(self.service.price_public_key)
        broken = os.path.join(self.folder, "broken.pem")
        with open(broken, "w") as out:
            out.write("not a key\n")
        with self.assertRaises(prices.PriceKeyError):
            self.start(state_file=os.path.join(self.folder, "other.sqlite"), price_key=broken)

    def test_without_a_list_the_configurations_prices_are_signed(self):
        config.set_document(self.service.state, {"offline_store": {"cars": [{"id": 3, "cash": 20}]}})
        reply = self.fetch()
        self.assertEqual(reply.json(), {"cars": [{"id": 3, "cash": 20}]})

    def test_refusals(self):
        cases = [
            ("no nonce", "", None, 400),
            ("a nonce with a blank", "a b", None, 400),
            ("another format", NONCE, (("format", "xml"), ("product", "20020"), ("extid", "1")), 400),
            ("no product", NONCE, (("format", "json"), ("extid", "1")), 400),
        ]
        for name, nonce, pairs, status in cases:
            with self.subTest(name):
                reply = self.fetch(nonce, pairs) if pairs else self.fetch(nonce)
                self.assertEqual(reply.status, status)
                self.assertNotIn("X-InApp-Hash", reply.headers)


class ConfigurationChainTest(ServiceTest):
    CHAIN = [
        {"expiry": "2014-01-01 00:00:00", "offline_store": {"price": 1}},
        {"expiry": "2014-01-01 00:01:00", "offline_store": {"price": 2}},
        {"offline_store": {"price": 3}},
    ]

    def fetch(self, now=None, etag=None):
        token = self.authorize(scope="config")
        pairs = [("access_token", token), ("profile_name", "myprofile"), ("clusters_space", "default")]
        if now:
            pairs.append(("now", now))
        return self.client.get("/configs/users/me", *pairs, headers={"If-None-Match": etag} if etag else {})

    def test_each_look_ahead_gets_the_document_that_follows(self):
        config.set_chain(self.service.state, self.CHAIN)
        steps = [("2013-12-31 23:59:59Z", 1), ("2014-01-01 00:00:00Z", 2), ("2014-01-01 00:01:00Z", 3),
                 ("2030-01-01 00:00:00Z", 3), (None, 3)]
        for now, price in steps:
            with self.subTest(now=now):
                reply = self.fetch(now)
                self.assertEqual(reply.json()["offline_store"]["price"], price)
        current = self.fetch()
        self.assertEqual(self.fetch(etag=current.headers["ETag"]).status, 304)
        self.restart()
        self.assertEqual(self.fetch("2013-06-01 00:00:00Z").json()["offline_store"]["price"], 1)

    def test_a_chain_that_does_not_hold_together_is_refused(self):
        cases = [
            ("empty", []),
            ("not objects", [1, 2]),
            ("an expiry that is no date", [{"expiry": "soon"}]),
            ("an open document ahead of another", [{}, {"expiry": "2014-01-01 00:00:00"}]),
            ("expiries out of order", [{"expiry": "2014-01-02 00:00:00"}, {"expiry": "2014-01-01 00:00:00"}, {}]),
        ]
        for name, chain in cases:
            with self.subTest(name), self.assertRaises(ValueError):
                config.set_chain(self.service.state, chain)


class OnlineConfigTest(ServiceTest):
    def test_the_built_in_file_names_this_services_https_addresses(self):
        reply = self.client.get(f"/assets/{escape(CLIENT_ID)}/onlineConfig.json")
        self.assertEqual(reply.status, 200)
        document = reply.json()
        for key in ("connectivity_tracker_url", "hit_link_url"):
            url = urlsplit(document[key])
            self.assertEqual((url.scheme, url.netloc), ("https", self.service.service_address))
        self.assertEqual(document["data_time_to_upload"], 600)
        self.assertIn("english", document["banned_from_game"]["message_body"])
        prizes = {entry[0].split("/", 1)[1]: entry for entry in document["leaderboard_prize"]["k_leaderboards"]}
        tracks = len(glob.glob("Content/Tracks/*.toml"))
        self.assertGreater(tracks, 0)
        blazers = {f"monthly_blazer_{n}" for n in range(1, tracks + 1)}
        self.assertEqual(set(prizes), {"global_dominator", "monthly_winner", "weekly_team_battle_total",
                                       "weekly_team_battle_avg"} | blazers)
        placements = document["interstitial_config"]
        self.assertEqual(set(placements), {"car_dealer", "race_loading", "level_up", "car_grid", "leaderboards",
                                           "time_limited_event_groups"})
        loading = placements["race_loading"]
        self.assertEqual((loading["is_active"], loading["non_paying_player_settings"]["limits"],
                          loading["paying_player_settings"]["is_active"]),
                         (True, {"limit_type": "day", "limit_frequency": 2}, False))
        self.assertFalse(placements["car_grid"]["is_active"])
        for name, shown, groups, ranks, table in prizes.values():
            self.assertEqual((shown, groups, len(table)), (True, len(table), groups), name)
            self.assertGreater(ranks, 0)
            self.assertTrue(all(text.split(".", 1)[1] in ("cash", "coins") and amount > 0 for text, amount in table))
        self.assertEqual(self.client.get(f"/assets/{escape(CLIENT_ID)}/onlineConfig.json",
                                         headers={"If-None-Match": reply.headers["ETag"]}).status, 304)

    def test_an_uploaded_file_takes_its_place(self):
        token = self.authorize(scope="asset_upload")
        uploaded = self.client.post(f"/assets/{escape(CLIENT_ID)}/onlineConfig.json", ("access_token", token),
                                    ("data", '{"time_to_retrieve_messages":300}'), ("override", "true"))
        self.assertEqual(uploaded.status, 200, uploaded.body)
        reply = self.client.get(f"/assets/{escape(CLIENT_ID)}/onlineConfig.json")
        self.assertEqual(reply.json(), {"time_to_retrieve_messages": 300})

    def report_pairs(self, kind, status, located=True):
        pairs = [("action", "logConnectStatus"), ("connectionstatus", status)]
        if located:
            pairs.append(("domain", "127.0.0.1"))
        pairs += [("game_version", "1.0.0v"), ("mac_addr", "00:00:00:00:00:00")]
        if located:
            pairs.append(("port", "443"))
        return pairs + [("type", kind), ("xjw", "20020")]

    def test_connection_status_reports_are_kept(self):
        path = urlsplit(json.loads(self.client.get(f"/assets/{escape(CLIENT_ID)}/onlineConfig.json").body)
                        ["connectivity_tracker_url"]).path
        sent = [("auth", "HLV_AUTH_SUCCESS", True), ("data", "CONFIG_FILE_NOT_FOUND", True),
                ("Matchmaking ", "OFFLINE_MATCHER_EMPTY_RESULT", False)]
        for kind, status, located in sent:
            reply = self.client.get(path, *self.report_pairs(kind, status, located))
            self.assertEqual((reply.status, reply.text), (200, "OK"))
        self.restart()
        self.assertEqual(gameconfig.reports(self.service.state), [(k, s) for k, s, _ in sent])
        refused = [
            ("an unknown status", self.report_pairs("auth", "FINE")),
            ("a port for matchmaking", self.report_pairs("Matchmaking ", "OFFLINE_MATCHER_SUCCESS")),
            ("keys out of order", list(reversed(self.report_pairs("auth", "HLV_AUTH_FAILED")))),
        ]
        for name, pairs in refused:
            with self.subTest(name):
                self.assertEqual(self.client.get(path, *pairs).status, 400)

    def test_a_redirect_hit_is_accepted_with_its_filled_template(self):
        query = gameconfig.HIT_QUERY.replace("PHONEIDFA", "")
        self.client.connection.request("GET", "/redir?" + query)
        reply = self.client.connection.getresponse()
        reply.read()
        self.assertEqual(reply.status, 200)
        self.assertEqual(self.client.get("/redir").status, 400)


class OnlineSaveTest(ServiceTest):
    def test_the_save_is_private_and_read_with_its_own_accounts_token(self):
        owner = self.authorize(user="deviceA", password="a", scope="storage")
        save = bytes(range(256)) * 4
        stored = self.client.request("POST", "/data/me/save_data", body=b"access_token=" + escape(owner).encode() +
                                     b"&data=" + "".join(f"%{b:02X}" for b in save).encode(),
                                     headers={"Content-Type": "application/x-www-form-urlencoded"})
        self.assertEqual(stored.status, 200)
        self.assertEqual(self.client.get("/data/me/save_data", ("access_token", owner)).body, save)
        other = self.authorize(user="deviceB", password="b", scope="storage")
        for visibility in (None, "public", "public_write"):
            with self.subTest(visibility=visibility):
                if visibility:
                    asked = self.client.post("/data/me/save_data", ("access_token", owner), ("data", "{}"),
                                             ("visibility", visibility))
                    self.assertEqual(asked.status, 200)
                refused = self.client.get(f"/data/{escape('anonymous:deviceA')}/save_data", ("access_token", other))
                self.assertEqual(refused.status, 403)
                written = self.client.post(f"/data/{escape('anonymous:deviceA')}/save_data", ("access_token", other),
                                           ("data", "{}"))
                self.assertEqual(written.status, 403)


if __name__ == "__main__":
    unittest.main()
