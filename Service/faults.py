"""A fault-injecting mode, off by default, for trying the clients against a bad network and a bad server.

`--faults SEED:RATE[:KINDS]` (or `Service.set_faults`): each request is answered with a fault at the chance RATE
(0 to 1), the fault drawn from KINDS (comma-joined; all by default). The draws are seeded: the n-th request of a
run always gets the same draw for the same seed, so a failing run can be repeated. Each HTTPS connection also draws,
before its handshake, whether it shows "foreign-ca".

Kinds: "drop" and "reset" (no reply), "stall" (nothing for `stall` seconds, then no reply), "slow" (the reply after
`slow` seconds), "error" (HTTP 500), "truncate" (half of the body after the whole one's headers), "malform" (a body
that no parser takes), "retype" (every JSON value of another type), "foreign-ca" (a certificate of another CA) and
"redirect" (302 to the other scheme); docs/online.md ("Faults") says what each sends.

Except "foreign-ca", a fault strikes after the service has handled the request, so what the request changes is
kept while its reply is lost or damaged: a client that repeats a request must bear seeing it answered twice.
Each fault is written into the request log as "fault".
"""

import json
import random
import socket
import struct
import threading
import time

KINDS = ("drop", "reset", "stall", "slow", "error", "truncate", "malform", "retype", "foreign-ca", "redirect")
CONNECTION_KINDS = ("foreign-ca",)
DEFAULT_STALL = 30.0  # s; longer than every client's time-out
DEFAULT_SLOW = 3.0  # s; within every client's time-out


class Faults:
    def __init__(self, seed, rate, kinds=KINDS, stall=DEFAULT_STALL, slow=DEFAULT_SLOW):
        if not 0 <= rate <= 1:
            raise ValueError("a fault rate is 0 to 1")
        unknown = [k for k in kinds if k not in KINDS]
        if unknown or not kinds:
            raise ValueError(f"unknown fault kinds: {','.join(unknown)}" if unknown else "no fault kind is given")
        self.seed = seed
        self.rate = float(rate)
        self.kinds = tuple(kinds)
        self.stall = float(stall)
        self.slow = float(slow)
        self._lock = threading.Lock()
        self._draws = 0

    @classmethod
    def parse(cls, text):
        """"SEED:RATE" or "SEED:RATE:KIND,KIND"."""
        seed, _, rest = text.partition(":")
        rate, _, kinds = rest.partition(":")
        try:
            seed_value, rate_value = int(seed), float(rate)
        except ValueError:
            raise ValueError(f"'{text}' is not SEED:RATE[:KINDS]") from None
        return cls(seed_value, rate_value, tuple(k for k in kinds.split(",") if k) if kinds else KINDS)

    def _draw(self, kinds):
        with self._lock:
            self._draws += 1
            draw = random.Random(f"{self.seed}:{self._draws}")
        if not kinds or draw.random() >= self.rate:
            return None
        return draw.choice(kinds)

    def for_connection(self):
        """The fault of a new HTTPS connection, before its handshake: "foreign-ca" or None."""
        return self._draw([k for k in self.kinds if k in CONNECTION_KINDS])

    def for_reply(self):
        """The fault of a handled request's reply, or None."""
        return self._draw([k for k in self.kinds if k not in CONNECTION_KINDS])


def retyped(value):
    """The same shape with every value of another JSON type; None when the body is not JSON."""
    if isinstance(value, bool):
        return "true" if value else ""
    if isinstance(value, (int, float)):
        return str(value)
    if isinstance(value, str):
        return len(value)
    if value is None:
        return 0
    if isinstance(value, list):
        return {str(i): retyped(v) for i, v in enumerate(value)}
    if not value:
        return []
    # An object keeps its members, so that a client finds each key and must check what it holds.
    return {k: retyped(v) for k, v in value.items()}


def retype_body(body):
    """The reply body with its values retyped; a body that is not JSON is malformed instead."""
    try:
        document = json.loads(body.decode("utf-8"))
    except (UnicodeDecodeError, ValueError):
        return malform_body(body)
    return json.dumps(retyped(document), separators=(",", ":")).encode()


def malform_body(body):
    """Half of the body and bytes that no JSON parser or UTF-8 decoder takes."""
    return body[:len(body) // 2] + b"\xff\x00{\"]"


def strike(handler, reply, faults):
    """Acts out the reply's fault on the handler's connection. True when no reply is to be sent."""
    kind = reply.fault
    if kind == "slow":
        time.sleep(faults.slow)
    elif kind == "stall":
        time.sleep(faults.stall)
        handler.close_connection = True
        return True
    elif kind == "drop":
        handler.close_connection = True
        return True
    elif kind == "reset":
        # A close with a zero linger time sends RST instead of FIN.
        handler.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        handler.connection.close()
        handler.close_connection = True
        return True
    elif kind == "error":
        reply.status, reply.content_type, reply.body = 500, "application/json", b'{"error":"injected"}'
    elif kind == "malform":
        reply.body = malform_body(reply.body)
    elif kind == "retype":
        reply.body = retype_body(reply.body)
    elif kind == "redirect":
        scheme = "http" if handler.server.listener == "tls" else "https"
        host = handler.headers.get("Host") or handler.server.service.service_address
        reply.status, reply.body = 302, b""
        reply.headers["Location"] = f"{scheme}://{host}{handler.path}"
    elif kind == "truncate":
        handler.close_connection = True
    return False
