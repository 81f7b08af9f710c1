"""The install and launch report: encrypted reports are kept with the failed reports that they carry, reports that
the game would not send are refused, and scripted failures close the connection without an answer."""

import http.client

from Service import ads, reports
from Tests.Service.support import Client, ServiceTest, escape

ZERO_UUID = "00000000-0000-0000-0000-000000000000"


def report_keys(resume=False, **changes):
    """The keys of a report as the game sends them, in order; a change to None leaves its key out."""
    keys = [("game", "SPH2"), ("country", "FR"), ("lg", "FR"), ("ver", "1.7.0"), ("d", "iPhone5,2"), ("f", "7.0"),
            ("udid", "02:AB:00:00:00:01"), ("date_r", "2026-12-29_08:00:00"), ("g_ver", "1.0.0"),
            ("ddate", "2026-12-30_09:40:00")]
    if resume:
        keys.append(("resume", "1"))
    keys += [("ate", "1"), ("idfa", "6B29FC40-CA47-1067-B31D-00DD010662DA"), ("idfv", ZERO_UUID)]
    keys = [(key, changes.get(key, value)) for key, value in keys]
    return [(key, value) for key, value in keys if value is not None]


def link_data(keys, key=ads.DEFAULT_LINK_KEY):
    """The URL's Base64 text: the link encryption of the percent-encoded query."""
    query = "&".join(f"{k}={escape(v)}" for k, v in keys)
    return ads.encrypt_link(key, query)[len("data="):-len("&enc=2")]


class LaunchReportTest(ServiceTest):
    def post(self, data, body="data=", enc="2", client=None):
        # The Base64 text goes raw into the URL, as the game sends it: '+', '/' and '=' unescaped.
        path = f"{reports.PATH}?data={data}&enc={enc}"
        return (client or self.client).request("POST", path, body=body.encode(),
                                               headers={"Content-Type": "application/x-www-form-urlencoded"})

    def test_reports_are_kept_with_the_failed_reports_that_they_carry(self):
        # A game version that makes the Base64 text hold a '+' or a '/', which must reach the service as sent.
        version = next(f"1.0.{n}" for n in range(100) if set("+/") & set(link_data(report_keys(g_ver=f"1.0.{n}"))))
        launch = report_keys(g_ver=version)
        reply = self.post(link_data(launch), body="data=" + escape("2026-12-29_10:00:00#2026-12-29_11:00:00F#"))
        self.assertEqual(reply.status, 200, reply.body)
        self.assertTrue(reply.headers["Content-Type"].startswith("text/html"))
        # The phone's raw body, and a resume report without the optional keys.
        resume = report_keys(resume=True, ate=None, country="XX", lg="TH")
        self.assertEqual(self.post(link_data(resume), body="&data=").status, 200)
        kept = reports.launch_reports(self.service.state)
        self.assertEqual([(r["resume"], r["report"], r["failed"]) for r in kept], [
            (False, dict(launch), [{"time": "2026-12-29_10:00:00", "resume": False},
                                   {"time": "2026-12-29_11:00:00", "resume": True}]),
            (True, dict(resume), []),
        ])

    def test_refuses_what_the_game_would_not_send(self):
        full = "2026-12-29_10:00:00#" * (reports.MAX_FAILED_TEXT // 20 + 1)
        self.assertIn("+", link_data(report_keys()), "the blank case needs a '+' to replace")
        cases = {
            "a key missing": dict(data=link_data(report_keys(idfv=None))),
            "a key too many": dict(data=link_data(report_keys() + [("extra", "1")])),
            "keys out of order": dict(data=link_data(list(reversed(report_keys())))),
            "another client version": dict(data=link_data(report_keys(ver="1.6.0"))),
            "a short game code": dict(data=link_data(report_keys(game="SP"))),
            "an unknown language": dict(data=link_data(report_keys(lg="XX"))),
            "a lower-case country": dict(data=link_data(report_keys(country="fr"))),
            "an impossible date": dict(data=link_data(report_keys(ddate="2026-02-30_09:40:00"))),
            "a blank": dict(data=link_data(report_keys(g_ver="1.0 beta"))),
            "a lower-case UUID": dict(data=link_data(report_keys(idfa=ZERO_UUID.replace("0", "a")))),
            "a MAC address without colons": dict(data=link_data(report_keys(udid="02AB00000001"))),
            "another link key": dict(data=link_data(report_keys(), key="otherkey")),
            "a blank in place of '+'": dict(data=link_data(report_keys()).replace("+", "%20")),
            "another encoding": dict(data=link_data(report_keys()), enc="1"),
            "a stamp without its mark": dict(data=link_data(report_keys()), body="data=2026-12-29_10%3A00%3A00"),
            "a stamp of another form": dict(data=link_data(report_keys()), body="data=29.12.2026%23"),
            "too many stamps": dict(data=link_data(report_keys()), body="data=" + escape(full)),
            "no stamp list": dict(data=link_data(report_keys()), body=""),
        }
        for name, case in cases.items():
            with self.subTest(name):
                client = Client(self.service)
                try:
                    self.assertEqual(self.post(client=client, **case).status, 400)
                finally:
                    client.close()
        self.assertEqual(reports.launch_reports(self.service.state), [])

    def test_scripted_failures_close_the_connection_without_an_answer(self):
        reports.set_report_failures(self.service.state, 2)
        for attempt in range(2):
            client = Client(self.service)
            try:
                with self.subTest(attempt), self.assertRaises(http.client.RemoteDisconnected):
                    self.post(link_data(report_keys()), client=client)
            finally:
                client.close()
        self.assertEqual(reports.launch_reports(self.service.state), [])
        self.assertEqual(self.post(link_data(report_keys())).status, 200)
        self.assertEqual(len(reports.launch_reports(self.service.state)), 1)
        with self.assertRaises(ValueError):
            reports.set_report_failures(self.service.state, -1)
