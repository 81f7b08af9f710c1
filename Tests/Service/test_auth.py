"""Accounts, credentials and tokens: the device's log-in chain, scopes, expiry and who may act for whom."""

import time
import unittest

from .support import ANONYMOUS_USER, ServiceTest, escape

CLIENT_ID = "2002:20020:1.0.0v:ios:appstore"


class LogInChain(ServiceTest):
    def test_a_fresh_device_authorizes_reads_its_record_and_registers(self):
        token = self.authorize(scope="auth")
        me = self.client.get("/users/me", ("access_token", token))
        self.assertEqual(me.status, 200)
        self.assertEqual(me.json()["credentials"], [f"anonymous:{ANONYMOUS_USER}"])
        device = self.client.post("/devices/mydevice", ("access_token", token), ("model", "iPhone"),
                                  ("carrier", "N/A"), ("country", "GB"), ("language", "en"))
        self.assertEqual(device.status, 200)
        again = self.authorize(scope="message auth")
        self.assertEqual(self.client.get("/users/me", ("access_token", again)).json()["id"], me.json()["id"])
        self.assertEqual([e["path"] for e in self.log()], ["/authorize", "/users/me", "/devices/mydevice",
                                                           "/authorize", "/users/me"])

    def test_a_wrong_password_or_an_unmade_account_is_refused(self):
        self.authorize()
        for user, password, kind in ((ANONYMOUS_USER, "another", "anonymous"), ("bob", "pw", "kestrin")):
            reply = self.client.post("/authorize", ("username", f"{kind}:{user}"), ("password", password),
                                     ("grant_type", "password"), ("scope", "auth"))
            self.assertEqual(reply.status, 401, kind)

    def test_scopes_are_granted_whole_or_not_at_all(self):
        token = self.authorize(scope="storage auth storage")
        self.assertEqual(self.client.get("/users/me", ("access_token", token)).status, 200)
        reply = self.client.post("/authorize", ("username", f"anonymous:{ANONYMOUS_USER}"),
                                 ("password", "device-password"), ("grant_type", "password"),
                                 ("scope", "auth superuser"))
        self.assertEqual(reply.status, 400)
        storage_only = self.authorize(scope="storage")
        self.assertEqual(self.client.get("/users/me", ("access_token", storage_only)).status, 403)

    def test_the_bare_token_form_and_the_refresh_grant(self):
        reply = self.client.post("/authorize", ("client_id", CLIENT_ID), ("username", f"anonymous:{ANONYMOUS_USER}"),
                                 ("password", "pw"), ("grant_type", "password"), ("scope", "auth"),
                                 ("access_token_only", "1"))
        self.assertEqual(reply.status, 200)
        self.assertTrue(reply.headers["Content-Type"].startswith("text/plain"))
        self.assertEqual(self.client.get("/users/me", ("access_token", reply.text)).status, 200)

        granted = self.client.post("/authorize", ("username", f"anonymous:{ANONYMOUS_USER}"), ("password", "pw"),
                                   ("grant_type", "password"), ("scope", "auth storage")).json()
        refresh = ("grant_type", "refresh_token"), ("refresh_token", granted["refresh_token"])
        self.assertEqual(self.client.post("/authorize", *refresh, ("scope", "auth message")).status, 403)
        renewed = self.client.post("/authorize", *refresh, ("scope", "auth"))
        self.assertEqual(renewed.status, 200)
        self.assertTrue(renewed.headers["Content-Type"].startswith("text/plain"))
        self.assertEqual(self.client.get("/users/me", ("access_token", renewed.text)).status, 200)
        self.assertEqual(self.client.get("/users/me", ("access_token", granted["refresh_token"])).status, 401)
        self.assertEqual(self.client.post("/authorize", ("grant_type", "refresh_token"),
                                          ("refresh_token", "forged")).status, 401)

    def test_the_state_file_holds_no_password_or_token(self):
        token = self.authorize(password="a-long-device-password")
        self.service.stop()
        self.service = None
        data = b""
        import glob
        for path in glob.glob(self.state_file + "*"):
            with open(path, "rb") as state:
                data += state.read()
        self.assertNotIn(b"a-long-device-password", data)
        self.assertNotIn(token.encode(), data)
        self.service = self.start()


class Administrators(ServiceTest):
    settings = {"admins": "kestrin:operator"}

    def test_only_named_credentials_get_the_administrators_scopes(self):
        self.assertEqual(self.client.post("/kestrin:operator", ("password", "op-pw")).status, 200)
        self.authorize(user="operator", password="op-pw", kind="kestrin", scope="asset_upload leaderboard_clear")
        reply = self.client.post("/authorize", ("username", f"anonymous:{ANONYMOUS_USER}"), ("password", "pw"),
                                 ("grant_type", "password"), ("scope", "storage asset_upload"))
        self.assertEqual(reply.status, 403)
        self.authorize(scope="storage leaderboard")


class Expiry(ServiceTest):
    settings = {"token_lifetime": 0.5}

    def test_an_expired_token_is_refused_and_a_new_grant_works(self):
        token = self.authorize()
        self.assertEqual(self.client.get("/users/me", ("access_token", token)).status, 200)
        time.sleep(0.7)
        self.assertEqual(self.client.get("/users/me", ("access_token", token)).status, 401)
        self.assertEqual(self.client.get("/users/me", ("access_token", self.authorize())).status, 200)


class Credentials(ServiceTest):
    def create(self, kind, user, password):
        return self.client.post(f"/{kind}:{escape(user)}", ("password", password), ("contact_address", "a@b.c"),
                                ("language", "en"))

    def test_an_account_of_its_own_credential_logs_in_and_authenticates(self):
        self.assertEqual(self.create("kestrin", "bob smith", "s3cret").status, 200)
        self.assertEqual(self.create("kestrin", "bob smith", "other").status, 409)
        self.assertEqual(self.create("anonymous", "x", "y").status, 400)
        token = self.authorize(user="bob smith", password="s3cret", kind="kestrin")
        self.assertEqual(self.client.get("/users/me", ("access_token", token)).json()["credentials"],
                         ["kestrin:bob smith"])
        path = "/kestrin:bob%20smith/authenticate"
        self.assertEqual(self.client.post(path, ("password", "s3cret"), ("client_id", CLIENT_ID)).status, 200)
        self.assertEqual(self.client.post(path, ("password", "wrong")).status, 401)
        self.assertEqual(self.client.get(path, ("password", "s3cret")).status, 405)
        self.assertEqual(self.client.post("/kestrin:nobody/authenticate", ("password", "x")).status, 404)
        self.assertEqual(self.client.post("/kestrin:bob%20smith/password").status, 200)
        self.assertEqual(self.client.post("/kestrin:nobody/password").status, 404)

    def test_credentials_are_linked_unlinked_and_moved_only_with_their_password(self):
        device = self.authorize()
        add = ("credential", "gamecenter:G:42"), ("password", "gc-pw"), ("access_token", device)
        self.assertEqual(self.client.post("/users/me/credentials", *add).status, 200)
        me = self.client.get("/users/me", ("access_token", device)).json()
        self.assertEqual(me["credentials"], [f"anonymous:{ANONYMOUS_USER}", "gamecenter:G:42"])

        other = self.authorize(user="b3RoZXI=", password="other-device")
        steal = ("credential", "gamecenter:G:42"), ("password", "guess"), ("access_token", other)
        self.assertEqual(self.client.post("/users/me/credentials", *steal).status, 409)
        self.assertEqual(self.client.post("/users/me/credentials", *steal, ("if_exists", "relink")).status, 401)
        move = ("credential", "gamecenter:G:42"), ("password", "gc-pw"), ("access_token", other), \
            ("if_exists", "relink")
        self.assertEqual(self.client.post("/users/me/credentials", *move).status, 200)
        self.assertEqual(len(self.client.get("/users/me", ("access_token", device)).json()["credentials"]), 1)

        unlink = "/users/me/credentials/gamecenter:G%3A42/unlink"
        self.assertEqual(self.client.post(unlink, ("credential", "gamecenter:G:42"), ("access_token", device)).status,
                         404)
        self.assertEqual(self.client.post(unlink, ("credential", "gamecenter:G:43"), ("access_token", other)).status,
                         400)
        self.assertEqual(self.client.post(unlink, ("credential", "gamecenter:G:42"), ("access_token", other)).status,
                         200)
        last = f"/users/me/credentials/anonymous:{escape('b3RoZXI=')}/unlink"
        self.assertEqual(self.client.post(last, ("credential", "anonymous:b3RoZXI="), ("access_token", other)).status,
                         409)

    def test_a_token_for_another_account_needs_its_permission(self):
        owner = self.authorize(user="b3duZXI=", password="owner-pw")
        self.create("kestrin", "helper", "helper-pw")
        on_behalf = (("username", "kestrin:helper"), ("password", "helper-pw"), ("grant_type", "password"),
                     ("scope", "storage"), ("for_username", "b3duZXI="), ("for_credential_type", "anonymous"))
        self.assertEqual(self.client.post("/authorize", *on_behalf).status, 403)
        self.assertEqual(self.client.post("/me/permissions", ("username", "helper"), ("access_token", owner),
                                          ("credential_type", "kestrin"), ("scope", "storage")).status, 200)
        granted = self.client.post("/authorize", *on_behalf)
        self.assertEqual(granted.status, 200)
        self.client.post("/data/me/save", ("access_token", granted.json()["access_token"]), ("data", "by helper"))
        owner_storage = self.authorize(user="b3duZXI=", password="owner-pw", scope="storage")
        self.assertEqual(self.client.get("/data/me/save", ("access_token", owner_storage)).text, "by helper")


class AccountExtras(ServiceTest):
    def test_alias_approvals_and_token_encryption(self):
        token = self.authorize(scope="auth approval_grant approval_mail")
        alias = self.client.post("/games/mygame/alias", ("access_token", token)).text
        self.assertRegex(alias, r"^[0-9A-F]{8}$")
        self.assertEqual(self.client.post("/games/mygame/alias", ("access_token", token)).text, alias)
        found = self.client.get(f"/games/mygame/alias/{alias}", ("access_token", token))
        self.assertEqual(found.text, f"anonymous:{ANONYMOUS_USER}")
        self.assertEqual(self.client.get("/games/mygame/alias/NOTTHERE", ("access_token", token)).status, 404)

        self.assertEqual(self.client.get("/users/me/approvals/coppa/set", ("access_token", token),
                                         ("granted", "False")).status, 200)
        self.assertEqual(self.client.get("/users/me/approvals/coppa/set", ("access_token", token),
                                         ("granted", "True")).status, 400)
        self.assertEqual(self.client.post("/users/me/approvals/mail/request", ("access_token", token),
                                          ("recipient", "parent@example.org")).status, 200)
        grant = self.client.post("/authorize", ("username", f"anonymous:{ANONYMOUS_USER}"),
                                 ("password", "device-password"), ("grant_type", "password"), ("scope", "auth"))
        self.assertEqual(grant.json()["approvals"], {"coppa": "rejected", "mail": "requested"})

        first = self.client.post("/encrypt_token", ("access_token", token), ("nonce", "n1")).body
        self.assertEqual(self.client.post("/encrypt_token", ("access_token", token), ("nonce", "n1")).body, first)
        self.assertNotEqual(self.client.post("/encrypt_token", ("access_token", token), ("nonce", "n2")).body, first)
        self.assertEqual(self.client.post("/encrypt_token", ("access_token", "forged"), ("nonce", "n1")).status, 401)


if __name__ == "__main__":
    unittest.main()
