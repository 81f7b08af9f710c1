"""Messages between accounts, push endpoints and list subscriptions."""

import json
import time
import unittest

from Service import messages

from .support import ANONYMOUS_USER, ServiceTest

A = f"anonymous:{ANONYMOUS_USER}"
B = "anonymous:Ym9i"


class Messages(ServiceTest):
    def setUp(self):
        super().setUp()
        self.a = ("access_token", self.authorize(scope="message"))
        self.b = ("access_token", self.authorize(user="Ym9i", password="b-pw", scope="message"))

    def inbox(self, token, *pairs):
        return self.client.get("/messages/inbox/me", token, *pairs).json()

    def test_a_message_arrives_once_and_is_deleted(self):
        self.assertEqual(self.client.post(f"/messages/inbox/{B}", self.a,
                                          ("payload", '{"type":"gift","coins":5}')).status, 200)
        self.client.post(f"/messages/inbox/{B}", self.a, ("from", "Ann"), ("body", "hi"), ("_race", "3"))
        messages = self.inbox(self.b)
        self.assertEqual([(m["sender"], m.get("type"), m.get("body")) for m in messages],
                         [(A, "gift", None), (A, None, "hi")])
        self.assertEqual(messages[0]["coins"], 5)
        self.assertEqual(messages[1]["_race"], "3")
        self.assertEqual(self.inbox(self.a), [])
        one = self.client.get(f"/messages/inbox/me/{messages[0]['id']}", self.b)
        self.assertEqual(one.json()["id"], messages[0]["id"])
        self.assertEqual(self.client.get(f"/messages/inbox/me/{messages[0]['id']}", self.a).status, 404)
        self.assertEqual(self.client.delete(f"/messages/inbox/me/{messages[0]['id']}", self.b).status, 200)
        self.assertEqual(len(self.inbox(self.b, ("delete", "1"))), 1)
        self.assertEqual(self.inbox(self.b), [])

    def test_delete_messages_deletes_the_listed_ids_only(self):
        for n in range(3):
            self.client.post(f"/messages/inbox/{B}", self.a, ("body", str(n)))
        ids = [m["id"] for m in self.inbox(self.b)]
        self.assertEqual(self.client.delete("/messages/inbox/me", self.b, ("msgids", f"{ids[0]},{ids[2]}")).status,
                         200)
        self.assertEqual([m["body"] for m in self.inbox(self.b)], ["1"])
        self.assertEqual(self.client.delete("/messages/inbox/me", self.b).status, 400, "no ids deletes nothing")

    def test_a_message_id_is_never_given_again(self):
        # A game that keeps the ids of the gifts that it has taken must not take a new gift for an old one.
        seen = set()
        for n in range(3):
            self.client.post(f"/messages/inbox/{B}", self.a, ("body", str(n)))
            (message,) = self.inbox(self.b, ("delete", "1"))
            self.assertNotIn(message["id"], seen)
            seen.add(message["id"])

    def secured(self, token):
        return self.client.get("/messages/secured/me", token, ("delete", "1")).json()

    def test_a_gift_comes_only_from_the_service_to_one_player_and_is_taken_once(self):
        self.assertEqual(self.client.post(f"/messages/secured/{B}", self.a,
                                          ("payload", '{"type":"gift","to":"%s"}' % B)).status, 403)
        operator = ("access_token", self.authorize(scope="message message_admin"))
        self.assertEqual(self.client.post(f"/messages/secured/{B}", operator, ("body", "from the operator")).status,
                         200)
        messages.send_gift(self.service.state, B, [("cash", 250), ("experience", -40)], "Sorry <b>for</b> that")
        self.restart()
        self.b = ("access_token", self.authorize(user="Ym9i", password="b-pw", scope="message"))
        self.a = ("access_token", self.authorize(scope="message"))
        self.assertEqual(self.secured(self.a), [])
        box = self.secured(self.b)
        self.assertEqual([m.get("type") for m in box], [None, "gift"])
        gift = box[1]
        self.assertEqual((gift["to"], gift["sender"], gift["transport"]), (B, "", "secured"))
        self.assertEqual(json.loads(gift["body"]), {"gifts": [{"name": "cash", "value": "250"},
                                                              {"name": "experience", "value": "-40"}],
                                                    "message": "Sorry <b>for</b> that"})
        self.restart()
        self.assertEqual(self.secured(("access_token", self.authorize(user="Ym9i", password="b-pw",
                                                                      scope="message"))), [])
        refused = ((B, []), (B, [("gold", 1)]), (B, [("cash", "5")]), ("anonymous:nobody", [("cash", 1)]))
        for credential, gifts in refused:
            with self.subTest(credential=credential, gifts=gifts):
                with self.assertRaises(ValueError):
                    messages.send_gift(self.service.state, credential, gifts)

    def test_labels_delays_and_multicast(self):
        self.client.post(f"/messages/inbox/{B}", self.a, ("replace_label", "race"), ("body", "old"))
        self.client.post(f"/messages/inbox/{B}", self.a, ("replace_label", "race"), ("body", "new"))
        self.client.post(f"/messages/inbox/{B}", self.a, ("delay", "1"), ("body", "later"))
        self.assertEqual([m["body"] for m in self.inbox(self.b)], ["new"])
        time.sleep(1.1)
        self.assertEqual([m["body"] for m in self.inbox(self.b)], ["new", "later"])
        everyone = json.dumps([A, B])
        self.assertEqual(self.client.post("/messages/inbox/multicast", self.a, ("credentials", everyone),
                                          ("body", "all")).status, 200)
        self.assertEqual(self.inbox(self.a)[-1]["body"], "all")
        for credentials, status in ((json.dumps([B, "kestrin:nobody"]), 404), ('{"a": 1}', 400), ("[]", 400)):
            self.assertEqual(self.client.post("/messages/inbox/multicast", self.a, ("credentials", credentials),
                                              ("body", "x")).status, status, credentials)

    def test_refusals(self):
        cases = [("/messages/inbox/kestrin:nobody", [("body", "x")], 404),
                 (f"/messages/pigeon/{B}", [("body", "x")], 404),
                 (f"/messages/inbox/{B}", [], 400),
                 (f"/messages/inbox/{B}", [("payload", "p"), ("body", "x")], 400),
                 (f"/messages/inbox/{B}", [("alert_dovrel", "yes"), ("body", "x")], 400),
                 (f"/messages/inbox/{B}", [("delay", "soon"), ("body", "x")], 400)]
        for path, pairs, status in cases:
            with self.subTest(path=path, pairs=pairs):
                self.assertEqual(self.client.post(path, self.a, *pairs).status, status)

    def test_endpoints_and_lists(self):
        self.client.post("/transports/apns/endpoints/abc123", self.a)
        self.client.post("/transports/gcm/endpoints/def", self.a)
        self.assertEqual(self.client.get("/transports/apns/endpoints", self.a).json(),
                         [{"transport": "apns", "endpoint": "abc123"}])
        self.client.post("/transports/apns/endpoints/delete", self.a)
        self.assertEqual(self.client.get("/transports/apns/endpoints", self.a).json(), [])
        self.assertEqual(len(self.client.get("/transports/gcm/endpoints", self.a).json()), 1)
        self.client.post("/lists/news/me", self.a)
        self.client.post("/lists/offers/me", self.a)
        self.client.post("/lists/news/me/unsubscribe", self.a)
        self.assertEqual(self.client.get("/lists/me", self.a).json(), [{"list": "offers"}])


if __name__ == "__main__":
    unittest.main()
