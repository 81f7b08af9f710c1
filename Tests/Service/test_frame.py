"""The service's frame: bootstrap, TLS, the configuration service, refusals, the request log and restarts."""

import email.utils
import os
import signal
import ssl
import subprocess
import sys
import threading
import time
import unittest
from datetime import datetime, timezone

from Service import config

from .support import Client, ServiceTest, escape

CLIENT_ID = "2002:20020:1.0.0v:ios:appstore"
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class Bootstrap(ServiceTest):
    def test_configuration_names_the_locator_and_every_service(self):
        plain = Client(self.service, plain=True)
        reply = plain.get("/config/" + escape(CLIENT_ID))
        self.assertEqual(reply.status, 200)
        document = reply.json()
        self.assertEqual(document["lumeth"], f"https://127.0.0.1:{self.service.tls_port}")
        self.assertEqual(document["status"], "none")
        for name in ("auth", "config"):
            self.assertEqual(document[name], f"127.0.0.1:{self.service.tls_port}", name)
        self.assertTrue(all(isinstance(v, str) for v in document.values()))
        self.assertEqual(self.log()[0]["path"], "/config/2002%3A20020%3A1.0.0v%3Aios%3Aappstore")
        plain.close()

    def test_locate_gives_a_bare_address_and_the_time_in_utc(self):
        self.assertEqual(self.client.get("/locate", ("service", "config")).status, 200)
        plain = Client(self.service, plain=True)
        reply = plain.get("/locate", ("service", "auth"))
        self.assertEqual(reply.status, 200)
        self.assertEqual(reply.text, f"127.0.0.1:{self.service.tls_port}")
        date = email.utils.parsedate_to_datetime(reply.headers["Date"])
        self.assertTrue(reply.headers["Date"].endswith(" GMT"))
        self.assertLess(abs((date - datetime.now(timezone.utc)).total_seconds()), 5)
        self.assertEqual(plain.get("/locate", ("service", "nothing")).status, 404)
        self.assertEqual(plain.get("/locate").status, 400)
        plain.close()

    def test_a_latency_holds_each_reply_and_each_connection_waits_on_its_own(self):
        self.service.set_latency(0.3, 0.4)
        clients = [Client(self.service) for _ in range(3)]
        started = time.monotonic()
        threads = [threading.Thread(target=c.get, args=("/locate", ("service", "auth"))) for c in clients]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertLess(time.monotonic() - started, 0.9)
        started = time.monotonic()
        self.assertEqual(clients[0].get("/locate", ("service", "auth")).status, 200)
        self.assertGreaterEqual(time.monotonic() - started, 0.3)
        for client in clients:
            client.close()
        for wrong in ((-1, 1), (2, 1), (0, 61)):
            with self.subTest(wrong=wrong), self.assertRaises(ValueError):
                self.service.set_latency(*wrong)

    def test_the_server_time_moves_with_the_clock_offset_and_keeps_it_across_a_restart(self):
        self.service.set_clock_offset(2 * 86400 + 301)
        self.restart()
        date = email.utils.parsedate_to_datetime(self.client.get("/locate", ("service", "auth")).headers["Date"])
        self.assertLess(abs((date - datetime.now(timezone.utc)).total_seconds() - (2 * 86400 + 301)), 5)

    def test_a_clock_offset_written_into_the_state_while_it_serves_moves_the_next_reply(self):
        import contextlib
        import sqlite3

        def write(value):  # as a test in another process moves the clock
            with contextlib.closing(sqlite3.connect(self.state_file, timeout=30)) as db, db:
                db.execute("INSERT OR REPLACE INTO settings (name, value) VALUES ('clock_offset', ?)", (value,))

        for value, why in (("7200.0", "the offset written"), ("not a number", "a damaged setting")):
            write(value)
            reply = self.client.get("/locate", ("service", "auth"))
            date = email.utils.parsedate_to_datetime(reply.headers["Date"])
            self.assertLess(abs((date - datetime.now(timezone.utc)).total_seconds() - 7200), 5, why)

    def test_services_speak_only_https_with_a_certificate_of_the_test_ca(self):
        plain = Client(self.service, plain=True)
        self.assertEqual(plain.get("/users/me", ("access_token", "x")).status, 404)
        plain.close()
        for host in ("127.0.0.1", "localhost"):
            context = ssl.create_default_context(cafile=self.service.ca_file)
            import socket
            with socket.create_connection(("127.0.0.1", self.service.tls_port)) as raw:
                with context.wrap_socket(raw, server_hostname=host) as tls:
                    self.assertTrue(tls.getpeercert())
        untrusted = ssl.create_default_context()
        import http.client
        connection = http.client.HTTPSConnection("127.0.0.1", self.service.tls_port, context=untrusted)
        with self.assertRaises(ssl.SSLCertVerificationError):
            connection.request("GET", "/users/me")
        connection.close()

    def test_a_certificate_about_to_end_is_made_anew(self):
        from Service import certs
        import tempfile
        with tempfile.TemporaryDirectory() as folder:
            days, certs._DAYS_SERVER = certs._DAYS_SERVER, "2"
            try:
                _, short_lived, _ = certs.ensure(folder)
                with open(short_lived, "rb") as first:
                    before = first.read()
            finally:
                certs._DAYS_SERVER = days
            certs.ensure(folder)
            with open(short_lived, "rb") as second:
                self.assertNotEqual(second.read(), before)
            mtime = os.stat(short_lived).st_mtime_ns
            certs.ensure(folder)
            self.assertEqual(os.stat(short_lived).st_mtime_ns, mtime, "a lasting certificate is kept")

    def test_keys_are_readable_by_the_owner_only(self):
        for name in ("ca.key", "server.key"):
            self.assertEqual(os.stat(os.path.join(self.folder, name)).st_mode & 0o077, 0, name)


class Refusals(ServiceTest):
    def test_requests_that_the_wire_tables_do_not_allow(self):
        token = self.authorize(scope="auth config")
        good = (("access_token", token), ("profile_name", "myprofile"), ("clusters_space", "default"))
        cases = [
            ("unknown path", "GET", "/nothing/here", good, 404),
            ("other method", "POST", "/configs/users/me", good, 405),
            ("empty segment", "GET", "/configs/users/me/", good, 404),
            ("unknown key", "GET", "/configs/users/me", good + (("colour", "red"),), 400),
            ("keys out of order", "GET", "/configs/users/me", (good[1], good[0]), 400),
            ("key twice", "GET", "/configs/users/me", good + (good[1],), 400),
            ("key without value", "GET", "/configs/users/me", good + (("now", None),), 400),
            ("bad escape", "GET", "/configs/users/me?access_token=%zz", (), 400),
            ("no token", "GET", "/configs/users/me", good[1:], 401),
            ("unknown token", "GET", "/configs/users/me", (("access_token", "forged"),) + good[1:], 401),
            ("missing required key", "POST", "/authorize", (("username", "anonymous:x"),), 400),
            ("constant out of range", "POST", "/authorize",
             (("username", "anonymous:x"), ("password", "p"), ("grant_type", "magic")), 400),
            ("not an unsigned number", "GET", "/profiles/matchers/m/matches", (("limit", "-1"),), 400),
            ("JSON of another kind", "POST", "/messages/inbox/multicast", (("credentials", '{"a": 1}'),), 400),
            ("JSON nested too deep", "POST", "/messages/inbox/multicast",
             (("credentials", "[" * 100000 + "]" * 100000),), 400),
        ]
        for name, method, path, pairs, status in cases:
            with self.subTest(name):
                self.assertEqual(self.client.request(method, path, pairs).status, status)
        refused = [e for e in self.log() if e["status"] >= 400]
        self.assertEqual(len(refused), len(cases))
        self.assertTrue(all(e.get("error") for e in refused))

    def test_a_post_keeps_its_keys_out_of_the_url_and_a_get_sends_no_body(self):
        secret = "hunter2-never-logged"
        reply = self.client.request("POST", f"/authorize?username=anonymous:x&password={secret}&grant_type=password")
        self.assertEqual(reply.status, 400)
        reply = self.client.request("GET", "/users/me", body=b"access_token=x")
        self.assertEqual(reply.status, 400)
        reply = self.client.request("POST", "/authorize", body=b"grant_type=password",
                                    headers={"Content-Type": "application/json"})
        self.assertEqual(reply.status, 400)

    def test_the_log_never_holds_a_password_or_token(self):
        token = self.authorize(password="pa55-word-of-the-device", scope="auth")
        self.client.get("/users/me", ("access_token", token))
        self.client.get("/users/me", ("access_token", token), ("extra", "1"))
        with open(self.service.log_file) as log:
            text = log.read()
        self.assertNotIn("pa55-word-of-the-device", text)
        self.assertNotIn(token, text)
        entry = self.log()[1]
        self.assertEqual(entry["query"], [["access_token", "string", "<secret>"]])
        self.assertEqual(self.log()[2]["query"], [["access_token", "string"], ["extra", "string"]])

    def test_the_log_gives_each_key_the_type_that_the_table_reads(self):
        token = self.authorize(scope="leaderboard message storage")
        self.client.post("/leaderboards/asc/laps/me", ("access_token", token), ("score", "-3"),
                         ("display_name", "A b"), ("_clan_id", "7"))
        self.client.post("/messages/inbox/multicast", ("access_token", token), ("credentials", "[]"), ("body", "x"))
        self.client.get("/profiles/matchers/m/matches", ("access_token", token), ("limit", "5"), ("level", None))
        post, multicast, matches = self.log()[1:]
        self.assertEqual(post["body"], [["access_token", "string", "<secret>"], ["score", "int", "-3"],
                                        ["display_name", "string", "A b"], ["_clan_id", "string", "7"]])
        self.assertEqual(multicast["body"][1], ["credentials", "array", "[]"])
        self.assertEqual(matches["query"][1:], [["limit", "uint", "5"], ["level", "string"]])


class Configuration(ServiceTest):
    def fetch(self, token, selector="", etag=None, now=None):
        pairs = [("access_token", token), ("profile_name", "myprofile"), ("clusters_space", "default")]
        if now:
            pairs.append(("now", now))
        path = "/configs/users/me" + ("/" + escape(selector) if selector else "")
        return self.client.get(path, *pairs, headers={"If-None-Match": etag} if etag else None)

    def test_an_unchanged_document_is_not_modified(self):
        token = self.authorize(scope="config auth")
        first = self.fetch(token)
        self.assertEqual(first.status, 200)
        self.assertEqual(first.json(), config.DEFAULT_DOCUMENT)
        etag = first.headers["ETag"]
        second = self.fetch(token, etag=etag)
        self.assertEqual((second.status, second.body, second.headers["ETag"]), (304, b"", etag))
        self.assertEqual(self.fetch(token, etag='"stale"').status, 200)

        config.set_document(self.service.state, {"tags": ["spring"], "pointcut_actions": []})
        changed = self.fetch(token, etag=etag, now="2026-03-01 12:00:00Z")
        self.assertEqual(changed.status, 200)
        self.assertEqual(changed.json()["tags"], ["spring"])
        self.assertNotEqual(changed.headers["ETag"], etag)
        self.assertEqual(self.fetch(token, now="tomorrow").status, 400)

    def test_a_selector_has_a_document_of_its_own(self):
        config.set_document(self.service.state, [{"a": 1}, {"b": 2}], selector="events/2")
        token = self.authorize(scope="config")
        self.assertEqual(self.fetch(token, selector="events/2").json(), [{"a": 1}, {"b": 2}])
        self.assertEqual(self.log()[-1]["path"], "/configs/users/me/events%2F2")

    def test_the_token_needs_the_config_scope(self):
        self.assertEqual(self.fetch(self.authorize(scope="auth")).status, 403)


class Concurrency(ServiceTest):
    def test_eight_clients_at_once_are_each_answered(self):
        import threading
        statuses, lock = [], threading.Lock()

        def play(n):
            client = Client(self.service)
            token = self.authorize(user=f"dGhyZWFk{n}", password="pw", scope="auth storage leaderboard",
                                   client=client)
            for round in range(10):
                replies = (client.post("/data/me/save", ("access_token", token), ("data", f"{n}:{round}")),
                           client.get("/data/me/save", ("access_token", token)),
                           client.post("/leaderboards/desc/busy/me", ("access_token", token), ("score", str(round))))
                with lock:
                    statuses.extend(r.status for r in replies)
            client.close()

        players = [threading.Thread(target=play, args=(n,)) for n in range(8)]
        for player in players:
            player.start()
        for player in players:
            player.join()
        self.assertEqual(statuses, [200] * 240)
        board = self.client.get("/leaderboards/desc/busy", ("access_token", self.authorize(scope="leaderboard")))
        self.assertEqual([r["score"] for r in board.json()["data"]], [9] * 8)


class Restart(ServiceTest):
    def test_a_restart_keeps_accounts_tokens_and_the_ca(self):
        token = self.authorize(scope="auth")
        with open(self.service.ca_file, "rb") as ca:
            authority = ca.read()
        self.restart()
        reply = self.client.get("/users/me", ("access_token", token))
        self.assertEqual(reply.status, 200)
        with open(self.service.ca_file, "rb") as ca:
            self.assertEqual(ca.read(), authority)
        self.assertEqual(len(reply.json()["credentials"]), 1)
        self.authorize(scope="auth")  # the same device finds its account again
        self.assertEqual(self.client.get("/users/me", ("access_token", token)).json()["id"], reply.json()["id"])


class Script(unittest.TestCase):
    def test_a_damaged_file_is_named_and_nothing_is_served(self):
        import tempfile
        with tempfile.TemporaryDirectory() as folder:
            document, state = os.path.join(folder, "config.json"), os.path.join(folder, "s.sqlite")
            for damaged, text, arguments in ((document, '{"tags": [', ["--config-document", document]),
                                             (document, '"just text"', ["--config-document", document]),
                                             (state, "not a database" * 100, [])):
                with self.subTest(text=text):
                    with open(damaged, "w") as out:
                        out.write(text)
                    result = subprocess.run([os.path.join(ROOT, "scripts", "service"), "--state", state] + arguments,
                                            capture_output=True, text=True, timeout=60)
                    self.assertEqual(result.returncode, 1)
                    self.assertIn(damaged, result.stderr)
                    self.assertEqual(result.stdout, "")

    def test_prints_the_settings_and_serves_until_stopped(self):
        import tempfile
        with tempfile.TemporaryDirectory() as folder:
            process = subprocess.Popen([os.path.join(ROOT, "scripts", "service"), "--port", "0", "--state",
                                        os.path.join(folder, "s.sqlite")], stdout=subprocess.PIPE, text=True)
            try:
                lines = [process.stdout.readline().strip() for _ in range(2)]
                self.assertRegex(lines[0], r"^SPEEDHALL_SERVER=127\.0\.0\.1:[1-9][0-9]*$")
                self.assertEqual(lines[1], f"SPEEDHALL_CA_FILE={folder}/ca.pem")
                address = lines[0].split("=", 1)[1]
                import http.client
                connection = http.client.HTTPConnection(address, timeout=10)
                connection.request("GET", "/locate?service=config")
                self.assertEqual(connection.getresponse().status, 200)
                connection.close()
            finally:
                process.send_signal(signal.SIGTERM)
                self.assertEqual(process.wait(timeout=10), 0)
                process.stdout.close()


if __name__ == "__main__":
    unittest.main()
