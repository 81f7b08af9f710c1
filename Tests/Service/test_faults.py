import http.client
import json
import socket
import ssl
import time
import unittest

from Service import faults
from Service.faults import Faults

from .support import Client, ServiceTest

CONFIG = "/config/2002:20020:1.0.0v:ios:appstore"


class FaultTest(ServiceTest):
    def inject(self, kind, **timing):
        self.service.set_faults(Faults(7, 1.0, (kind,), **timing))

    def fresh_get(self, plain=False):
        client = Client(self.service, plain=plain)
        try:
            return client.get(CONFIG)
        finally:
            client.close()

    def test_without_faults_every_reply_is_whole(self):
        self.service.set_faults(Faults(7, 0.0))
        for _ in range(20):
            self.assertEqual(self.client.get(CONFIG).status, 200)
        self.assertFalse(any("fault" in entry for entry in self.log()))

    def test_lost_replies(self):
        cases = {"drop": http.client.RemoteDisconnected, "reset": ConnectionResetError,
                 "stall": http.client.RemoteDisconnected}
        for kind, error in cases.items():
            with self.subTest(kind):
                self.inject(kind, stall=0.5)
                started = time.monotonic()
                with self.assertRaises(error):
                    self.fresh_get()
                if kind == "stall":
                    self.assertGreaterEqual(time.monotonic() - started, 0.5)
        faults_logged = [entry["fault"] for entry in self.log() if "fault" in entry]
        self.assertEqual(faults_logged, list(cases), "each request was handled, and its fault logged")

    def test_damaged_replies(self):
        whole = self.fresh_get()
        self.assertEqual(whole.status, 200)
        document = whole.json()

        self.inject("slow", slow=0.3)
        started = time.monotonic()
        self.assertEqual(self.fresh_get().json(), document)
        self.assertGreaterEqual(time.monotonic() - started, 0.3)

        self.inject("error")
        self.assertEqual(self.fresh_get().status, 500)

        self.inject("truncate")
        with self.assertRaises(http.client.IncompleteRead):
            self.fresh_get()

        self.inject("malform")
        reply = self.fresh_get()
        self.assertEqual(reply.status, 200)
        self.assertTrue(reply.body.startswith(whole.body[:len(whole.body) // 2]))
        with self.assertRaises(ValueError):
            json.loads(reply.body.decode("utf-8"))

        self.inject("retype")
        retyped = self.fresh_get().json()
        self.assertEqual(sorted(retyped), sorted(document), "the same members")
        for key, value in document.items():
            self.assertNotEqual(type(retyped[key]), type(value), key)

    def test_a_redirect_to_another_scheme(self):
        self.inject("redirect")
        reply = self.fresh_get()
        self.assertEqual(reply.status, 302)
        self.assertEqual(reply.headers["Location"], f"http://{self.service.service_address}{CONFIG}")
        reply = self.fresh_get(plain=True)
        self.assertEqual(reply.headers["Location"], f"https://{self.service.bootstrap_address}{CONFIG}")

    def test_a_certificate_of_another_ca(self):
        self.inject("foreign-ca")
        with self.assertRaises(ssl.SSLCertVerificationError):
            self.fresh_get()
        # The certificate is a good one of another CA, for the same names.
        context = ssl.create_default_context(cafile=f"{self.service.folder}/foreign-ca.pem")
        with socket.create_connection((self.service.settings.host, self.service.tls_port), timeout=10) as raw:
            with context.wrap_socket(raw, server_hostname="127.0.0.1") as tls:
                self.assertEqual(tls.getpeercert()["subject"], ((("commonName", "localhost"),),))
        self.assertEqual(self.fresh_get(plain=True).status, 200, "the plain listener has no certificate")

    def test_the_draws_repeat_for_a_seed_and_follow_the_rate(self):
        def draws(seed, rate):
            chosen = Faults(seed, rate)
            return [chosen.for_reply() for _ in range(2000)]

        self.assertEqual(draws(3, 0.2), draws(3, 0.2))
        self.assertNotEqual(draws(3, 0.2), draws(4, 0.2))
        struck = [kind for kind in draws(3, 0.2) if kind]
        self.assertAlmostEqual(len(struck) / 2000, 0.2, delta=0.03)
        self.assertEqual(set(struck), set(faults.KINDS) - {"foreign-ca"})
        self.assertEqual(draws(3, 0.0), [None] * 2000)

    def test_the_setting_is_checked(self):
        self.assertEqual(Faults.parse("5:0.25").kinds, faults.KINDS)
        self.assertEqual(Faults.parse("5:1:drop,slow").kinds, ("drop", "slow"))
        for text in ("5", "x:0.1", "5:2", "5:0.1:fire", "5:0.1:"):
            with self.subTest(text):
                if text == "5:0.1:":
                    self.assertEqual(Faults.parse(text).kinds, faults.KINDS)
                    continue
                with self.assertRaises(ValueError):
                    Faults.parse(text)


if __name__ == "__main__":
    unittest.main()
