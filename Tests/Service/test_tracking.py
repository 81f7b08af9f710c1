"""The tracking service: packages kept exactly as received, the last-sent query, the reply codes, and the device
profile's reports and options asset."""

import json
import subprocess
import sys
import time
from urllib.parse import urlsplit

from Service import tracking
from Tests.Service.support import Client, ServiceTest

XJWID = 20020
DEVICE = {"udid": "A1B2", "idfv": "V-1", "mac": "02:00:00:00:00:01"}


def compact(value):
    return json.dumps(value, separators=(",", ":"), sort_keys=True)


def event(number, event_type=51856):
    return {"data": {"n": number}, "token": number, "ts": 1400000000 + number, "type": event_type}


def package(events, offset=0, number=1400000000, device=DEVICE, **changes):
    document = {"anon_id": "anonymous:abc", "events": events, "pkg_id": f"{offset} | {number}", "proto_ver": "3",
                "ts": 1400000123, "udid": device["udid"], "xjwid": XJWID,
                **{k: device[k] for k in ("idfv", "mac") if device.get(k)}}
    document.update(changes)
    return compact(document) + "\n"


def query(device=DEVICE):
    text = f'{{"xjwid":{XJWID}'
    for key in ("idfv", "mac"):
        if device.get(key):
            text += f',"{key}":"{device[key]}"'
    return text + f',"proto_ver":"3","udid":"{device["udid"]}"}}'


class TrackingTest(ServiceTest):
    def post(self, path, text, content_type="application/json"):
        return self.client.request("POST", path, body=text.encode(), headers={"Content-Type": content_type})

    def send(self, text):
        return self.post("/ets", text)

    def last_sent(self, device=DEVICE):
        return self.post("/ets/get_last_sent_package_id.php", query(device))

    def test_ets_is_located_as_a_full_https_url(self):
        plain_client = Client(self.service, plain=True)
        self.addCleanup(plain_client.close)
        configuration = plain_client.get("/config/2002:20020:1.0.0v:ios:appstore").json()
        url = urlsplit(configuration["ets"])
        self.assertEqual((url.scheme, url.netloc, url.path), ("https", self.service.service_address, "/ets"))
        self.assertEqual(self.client.get("/locate", ("service", "ets")).text, configuration["ets"])
        self.assertEqual(configuration["auth"], self.service.service_address)

    def test_packages_are_kept_whole_and_the_last_one_is_answered(self):
        self.assertEqual(self.last_sent().text, "200|0")
        first = package([event(1), event(2)], offset=120)
        reply = self.send(first)
        self.assertEqual((reply.status, reply.text), (200, "200"))
        self.send(package([event(3)], offset=180))
        self.send(package([event(3)], offset=180))  # sent again after a lost reply: kept twice, so a test sees it
        self.assertEqual(self.last_sent().text, "200|180 | 1400000000")
        self.assertEqual([e["token"] for e in tracking.events(self.service.state)], [1, 2, 3, 3])
        self.assertEqual(tracking.packages(self.service.state)[0]["events"], [event(1), event(2)])
        self.assertEqual(self.log()[-1]["json"], json.loads(query()))
        self.restart()
        self.assertEqual(self.last_sent().text, "200|180 | 1400000000")

    def test_the_last_package_is_the_one_of_the_asking_device(self):
        other = {"udid": "", "idfv": "", "mac": ""}
        self.send(package([event(1)], offset=50, device=other, number=7))
        self.send(package([event(2)], offset=90))
        self.assertEqual(self.last_sent(other).text, "200|50 | 7")
        self.assertEqual(self.last_sent({"udid": "someone else"}).text, "200|0")
        self.assertEqual(self.last_sent().text, "200|90 | 1400000000")

    def test_the_limits_and_the_form_are_checked(self):
        big = {"data": {"text": "x" * 4900}, "token": 1, "ts": 1, "type": 51856}
        cases = {
            "100 events": package([{"type": 1}] * 100),
            "over 4999 characters": package([big, event(2)]),
            "no line feed": package([event(1)]).rstrip("\n"),
            "a member out of order": '{"events":[],"anon_id":"a","pkg_id":"0 | 1","proto_ver":"3","ts":1,'
                                     '"udid":"","xjwid":1}\n',
            "an unknown member": package([], extra=1),
            "an empty idfv": package([], idfv=""),
            "a pkg_id of another form": package([], pkg_id="12"),
            "an event without a type": package([{"data": {}}]),
            "a negative xjwid": package([], xjwid=-1),
            "an xjwid beyond 64 bits": package([], xjwid=2**64),
            "a type beyond 32 bits in text": package([{"type": str(2**40)}]),
            "not JSON": "events\n",
        }
        for name, text in cases.items():
            with self.subTest(name):
                self.assertEqual(self.send(text).status, 400)
        self.assertEqual(self.send(package([{"type": 1}] * 99)).text, "200")
        self.assertEqual(self.post("/ets", package([]), "application/x-www-form-urlencoded").status, 400)
        for bad in ('{"proto_ver":"3","xjwid":1,"udid":"a"}', '{"xjwid":1,"proto_ver":"3","udid":"a"}\n',
                    '{"xjwid":1, "proto_ver":"3","udid":"a"}', '{"xjwid":1,"proto_ver":"3"}'):
            with self.subTest(bad):
                self.assertEqual(self.post("/ets/get_last_sent_package_id.php", bad).status, 400)
        self.assertEqual(len(tracking.packages(self.service.state)), 1)

    def test_scripted_and_protocol_replies(self):
        tracking.script_replies(self.service.state, ["412", "703", "http:500", "busy", "200"])
        expected = [(200, "412"), (200, "703"), (500, ""), (200, "busy"), (200, "200"), (200, "200")]
        for number, (status, body) in enumerate(expected):
            with self.subTest(number):
                reply = self.send(package([event(number)], offset=10 * (number + 1)))
                self.assertEqual((reply.status, reply.text), (status, body))
        self.assertEqual([e["token"] for e in tracking.events(self.service.state)], [4, 5])
        self.assertEqual(self.send(package([event(9)], proto_ver="2")).text, "412")
        self.assertEqual(self.last_sent().text, "200|60 | 1400000000")
        with self.assertRaises(ValueError):
            tracking.script_replies(self.service.state, ["http:abc"])

    def test_a_held_reply_comes_late_but_the_package_is_kept_at_once(self):
        tracking.set_hold(self.service.state, 1.5)
        slow = Client(self.service)
        self.addCleanup(slow.close)
        slow.connection.request("POST", "/ets", body=package([event(1)], offset=40).encode(),
                                headers={"Content-Type": "application/json"})
        time.sleep(0.5)
        self.assertEqual(self.last_sent().text, "200|40 | 1400000000")  # the game was stopped: it asks again
        started = time.monotonic()
        self.assertEqual(slow.connection.getresponse().read(), b"200")
        self.assertGreater(time.monotonic() - started, 0.5)
        with self.assertRaises(ValueError):
            tracking.set_hold(self.service.state, 61)

    def test_the_replies_option_stops_the_start_when_it_is_malformed(self):
        result = subprocess.run([sys.executable, "-m", "Service", "--state", f"{self.folder}/other.sqlite",
                                 "--tracking-replies", "412,http:9999"], capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 1)
        self.assertIn("--tracking-replies", result.stderr)

    def test_device_reports_and_the_options_asset(self):
        specs = {"data": {"device_id": "d", "gpu": "g", "height_px": 720}, "token": 1, "ts": 1,
                 "type": tracking.DEVICE_SPECS}
        slider = {"data": {"client_id": "c", "config_version": 3}, "token": 2, "ts": 2,
                  "type": tracking.PROFILE_SLIDER_UPDATE}
        self.send(package([event(1), specs, slider]))
        self.assertEqual(tracking.device_reports(self.service.state), [specs, slider])
        path = "/assets/2002%3A20020%3A1.0.0v%3Aios%3Aappstore/GameOptions"
        head = self.client.request("HEAD", path)
        self.assertEqual(head.status, 200)
        whole = self.client.get(path, headers={"Range": "bytes=-"})
        self.assertEqual((whole.status, whole.headers["ETag"]), (200, head.headers["ETag"]))
        with open(tracking._OPTIONS_FILE, "rb") as source:
            self.assertEqual(whole.body, source.read())
        self.assertIn(b"file_version", whole.body)
