"""Assets with ETags and byte ranges, and coupons."""

import hashlib
import unittest

from Service import assets

from .support import ServiceTest

CID = "2002%3A20020%3A1.0.0v%3Aios%3Aappstore"
DATA = bytes((i * 7) % 256 for i in range(1000))


class Assets(ServiceTest):
    def setUp(self):
        super().setUp()
        assets.put(self.service.state, "2002:20020:1.0.0v:ios:appstore", "icon.png", DATA)

    def test_an_unchanged_download_is_not_modified_and_a_cut_one_resumes(self):
        whole = self.client.get(f"/assets/{CID}/icon.png")
        self.assertEqual((whole.status, whole.body), (200, DATA))
        etag = whole.headers["ETag"]
        self.assertEqual(self.client.request("HEAD", f"/assets/{CID}/icon.png").headers["ETag"], etag)
        self.assertEqual(self.client.get(f"/assets/{CID}/icon.png", headers={"If-None-Match": etag}).status, 304)
        half = DATA[:500]
        rest = self.client.get(f"/assets/{CID}/icon.png", headers={"Range": "bytes=500-"})
        self.assertEqual(rest.status, 206)
        self.assertEqual(rest.headers["Content-Range"], "bytes 500-999/1000")
        self.assertEqual(half + rest.body, DATA)

    def test_byte_ranges(self):
        cases = [("bytes=0-9", 206, DATA[:10]), ("bytes=990-2000", 206, DATA[990:]), ("bytes=-5", 206, DATA[-5:]),
                 ("bytes=-", 200, DATA), ("bytes=1000-", 416, None), ("bytes=9-3", 416, None),
                 ("items=0-1", 416, None), ("bytes=0-1,5-6", 416, None)]
        for header, status, body in cases:
            with self.subTest(header):
                reply = self.client.get(f"/assets/{CID}/icon.png", headers={"Range": header})
                self.assertEqual(reply.status, status)
                if body is not None:
                    self.assertEqual(reply.body, body)

    def test_metadata_and_url(self):
        self.assertEqual(self.client.get(f"/assets/{CID}/icon.png/metadata/hash").json()["hash"],
                         hashlib.sha256(DATA).hexdigest())
        self.assertEqual(self.client.get(f"/assets/{CID}/icon.png/metadata/size").json(), {"size": 1000})
        url = self.client.get(f"/assets/{CID}/icon.png/url").text
        self.assertEqual(url, f"https://127.0.0.1:{self.service.tls_port}/assets/{CID}/icon.png")
        self.assertEqual(self.client.get(f"/assets/{CID}/missing.png").status, 404)

    def test_uploads_need_their_scope_and_replace_only_when_asked(self):
        plain = self.authorize(scope="storage")
        upload = self.authorize(scope="asset_upload")
        self.assertEqual(self.client.post(f"/assets/{CID}/new.json", ("access_token", plain), ("data", "{}")).status,
                         403)
        self.assertEqual(self.client.post(f"/assets/{CID}/new.json", ("access_token", upload), ("data", "{}")).status,
                         200)
        self.assertEqual(self.client.post(f"/assets/{CID}/new.json", ("access_token", upload), ("data", "2")).status,
                         409)
        self.assertEqual(self.client.post(f"/assets/{CID}/new.json", ("access_token", upload), ("data", "2"),
                                          ("override", "true")).status, 200)
        self.assertEqual(self.client.get(f"/assets/other-client/new.json").body, b"2", "shared by default")
        self.client.post(f"/assets/{CID}/own.json", ("access_token", upload), ("data", "3"),
                         ("only_this_client", "true"))
        self.assertEqual(self.client.get(f"/assets/other-client/own.json").status, 404)
        self.assertEqual(self.client.get(f"/assets/{CID}/own.json").body, b"3")


class Coupons(ServiceTest):
    def test_a_coupon_gives_its_data_as_often_as_its_uses(self):
        token = self.authorize(scope="asset_upload")
        codes = self.client.post(f"/coupons/{CID}", ("access_token", token), ("data", "coins=50"), ("num", "3"),
                                 ("length", "6"), ("uses", "2")).json()
        self.assertEqual(len(set(codes)), 3)
        self.assertTrue(all(len(c) == 6 for c in codes))
        for status in (200, 200, 410):
            self.assertEqual(self.client.get(f"/coupons/{CID}/{codes[0]}").status, status)
        self.assertEqual(self.client.get(f"/coupons/{CID}/{codes[1].lower()}").body, b"coins=50")
        self.assertEqual(self.client.get(f"/coupons/{CID}/NOPE").status, 404)
        self.assertEqual(self.client.post(f"/coupons/{CID}", ("access_token", token), ("num", "5000")).status, 400)


if __name__ == "__main__":
    unittest.main()
