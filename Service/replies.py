"""What a handler receives and returns."""

import json

from .wire import WireError


class Request:
    """One checked request: the route's path arguments and typed keys, and the account of its token."""

    def __init__(self, service, method, route, arguments, values, extras, headers, body):
        self.service = service
        self.state = service.state
        self.method = method
        self.route = route
        self.args = arguments      # path arguments by placeholder name
        self.values = values       # declared keys by name, converted to their kind
        self.extras = extras       # further keys, [(key, text or None)] in the order sent
        self.headers = headers
        self.body = body           # the raw body bytes
        self.account = None        # the token's account id, when the route has a scope
        self.token = None          # the token's row, when the route has a scope
        self.document = None       # the JSON object of a route with a JSON body
        self.url_values = {}       # a POST's keys of its URL, when its route takes some

    def get(self, name, default=None):
        return self.values.get(name, default)

    def now(self):
        return self.service.now()


class Reply:
    def __init__(self, status=200, body=b"", content_type="application/json", headers=None):
        self.status = status
        self.body = body if isinstance(body, bytes) else body.encode("utf-8")
        self.content_type = content_type
        self.headers = dict(headers or {})
        self.fault = None  # a fault that the fault-injecting mode chose for this reply (faults.py)


def ok():
    return Reply(200, b"{}")


def json_reply(value, status=200, headers=None):
    return Reply(status, json.dumps(value, separators=(",", ":"), ensure_ascii=False), headers=headers)


def text_reply(text, status=200, headers=None):
    return Reply(status, text, "text/plain; charset=utf-8", headers)


def bytes_reply(data, status=200, headers=None, content_type="application/octet-stream"):
    return Reply(status, data, content_type, headers)


def fail(status, reason):
    """Ends the handler with an HTTP error; `reason` goes into the reply and the log."""
    raise WireError(reason, status)
