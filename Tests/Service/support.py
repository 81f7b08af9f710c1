"""A service started in this process on free ports, and a small HTTPS client that checks its certificate."""

import http.client
import json
import shutil
import ssl
import tempfile
import unittest
from urllib.parse import quote

from Service import requestlog
from Service.server import Service, Settings

ANONYMOUS_USER = "aXBob25lXwAAAAAAAAAAAAAAAAAAAAA="  # Base64 of "iphone_" and 16 zero bytes


def escape(text):
    """The clients' escaping: everything but A-Z a-z 0-9 - . _ ~ becomes %XX."""
    return quote(text, safe="-._~")


def form(pairs):
    return "&".join(k if v is None else f"{k}={escape(str(v))}" for k, v in pairs)


class Reply:
    def __init__(self, response):
        self.status = response.status
        self.headers = response.headers
        self.body = response.read()

    def json(self):
        return json.loads(self.body)

    @property
    def text(self):
        return self.body.decode("utf-8")


class Client:
    """One keep-alive connection to the HTTPS listener (or the plain one with `plain=True`)."""

    def __init__(self, service, plain=False):
        host = service.settings.host
        if plain:
            self.connection = http.client.HTTPConnection(host, service.port, timeout=10)
        else:
            context = ssl.create_default_context(cafile=service.ca_file)
            self.connection = http.client.HTTPSConnection(host, service.tls_port, timeout=10, context=context)

    def request(self, method, path, pairs=(), headers=None, body=None):
        text = form(pairs)
        headers = dict(headers or {})
        if method == "POST" and body is None:
            body = text.encode()
            headers.setdefault("Content-Type", "application/x-www-form-urlencoded")
        elif text:
            path += "?" + text
        self.connection.request(method, path, body=body, headers=headers)
        return Reply(self.connection.getresponse())

    def get(self, path, *pairs, **kw):
        return self.request("GET", path, pairs, **kw)

    def post(self, path, *pairs, **kw):
        return self.request("POST", path, pairs, **kw)

    def delete(self, path, *pairs, **kw):
        return self.request("DELETE", path, pairs, **kw)

    def close(self):
        self.connection.close()


class ServiceTest(unittest.TestCase):
    """Each test has its own service in a temporary state folder."""

    settings = {}

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="service-test-")
        self.state_file = f"{self.folder}/state.sqlite"
        self.service = self.start()
        self.client = Client(self.service)

    def tearDown(self):
        self.client.close()
        if self.service is not None:
            self.service.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def start(self, **overrides):
        options = dict(self.settings, state_file=self.state_file)
        options.update(overrides)
        return Service(Settings(**options)).start()

    def restart(self):
        """Stops the service and starts it again on the same state and ports."""
        self.client.close()
        port, tls_port = self.service.port, self.service.tls_port
        self.service.stop()
        self.service = self.start(port=port, tls_port=tls_port)
        self.client = Client(self.service)

    def log(self):
        return requestlog.read(self.service.log_file)

    def authorize(self, user=ANONYMOUS_USER, password="device-password", scope="auth", kind="anonymous",
                  client=None):
        reply = (client or self.client).post(
            "/authorize", ("client_id", "2002:20020:1.0.0v:ios:appstore"), ("username", f"{kind}:{user}"),
            ("password", password), ("grant_type", "password"), ("scope", scope), ("device_id", "d1"))
        self.assertEqual(reply.status, 200, reply.body)
        return reply.json()["access_token"]
