"""The two listeners (the plain-HTTP bootstrap and the HTTPS services) and the dispatch of each request."""

import http.server
import json
import os
import random
import socketserver
import sqlite3
import ssl
import threading
import time
import traceback
from urllib.parse import urlsplit

from . import certs, faults, modules, requestlog, wire
from .replies import Reply, Request
from .router import Router
from .state import State
from .wire import WireError

MAX_BODY = 16 * 1024 * 1024
DEFAULT_TOKEN_LIFETIME = 7200 + 600  # s; clients renew after 7200 s, so a token outlives their view of it
_TLS_PORT_SETTING = "tls_port"
_CLOCK_OFFSET_SETTING = "clock_offset"  # seconds that the service's clock runs ahead of the machine's


class Settings:
    def __init__(self, host="127.0.0.1", port=0, tls_port=None, state_file=None, token_lifetime=None,
                 admins="*", quiet=True, game_code="2002", entry_keys=("SH2L", "SH2CHALNG1"), price_key=None,
                 ad_link_key=None, reward_key=None, latency=(0.0, 0.0), faults=None):
        self.host = host
        self.port = port
        self.tls_port = tls_port              # None: the last run's port when it is free, else a free one
        self.state_file = state_file
        self.token_lifetime = token_lifetime or DEFAULT_TOKEN_LIFETIME
        self.admins = admins                  # "*" or comma-joined "type:user" credentials given the admin scopes
        self.quiet = quiet
        self.game_code = game_code            # the game's numeric code, in the game web service's script path
        self.entry_keys = tuple(entry_keys)   # the texts by which the game web service accepts a leaderboard entry
        self.price_key = price_key            # the price list's RSA private key (PEM); None: the state folder's
        self.ad_link_key = ad_link_key        # the ad links' 8-character DES key; None: the shared default
        self.reward_key = reward_key          # the ad rewards' RSA private key (PEM); None: the state folder's
        self.latency = tuple(latency)         # (least, most) seconds that each reply is held before it leaves
        self.faults = faults                  # a faults.Faults that damages some replies; None (the default): none


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # A reply leaves at once instead of waiting for the client's delayed acknowledgement of the last one.
    disable_nagle_algorithm = True
    timeout = 60

    def version_string(self):
        return "SpeedhallReference/1"

    def date_time_string(self, timestamp=None):
        """The "Date" header, which the clients take as the server time: the service's clock."""
        return super().date_time_string(self.server.service.now() if timestamp is None else timestamp)

    def log_message(self, format, *args):
        if not self.server.service.settings.quiet:
            super().log_message(format, *args)

    def _dispatch(self):
        reply = self.server.service.handle(self.command, self.path, self.headers, self._read_body(),
                                           self.server.listener)
        if reply is None:
            self.close_connection = True
            return
        if reply.fault is not None and faults.strike(self, reply, self.server.service.faults):
            return
        self.send_response(reply.status)
        self.send_header("Content-Type", reply.content_type)
        self.send_header("Content-Length", str(len(reply.body)))
        for name, value in reply.headers.items():
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(reply.body if reply.fault != "truncate" else reply.body[:len(reply.body) // 2])

    def _read_body(self):
        if "chunked" in self.headers.get("Transfer-Encoding", "").lower():
            self.close_connection = True
            return WireError("a chunked body is not accepted", 411)
        length = self.headers.get("Content-Length", "0")
        if not length.isdigit() or int(length) > MAX_BODY:
            self.close_connection = True
            return WireError("the Content-Length is not a size up to 16 MiB", 413)
        return self.rfile.read(int(length)) if int(length) else b""

    do_GET = do_POST = do_HEAD = do_DELETE = do_PUT = do_PATCH = do_OPTIONS = _dispatch


class _Listener(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, service, listener, address, tls_context=None):
        self.service = service
        self.listener = listener
        self.tls_context = tls_context
        super().__init__(address, _Handler)

    def finish_request(self, request, client_address):
        # The TLS handshake runs on the connection's own thread, so a stalled client holds up no other.
        if self.tls_context is not None:
            request.settimeout(30)
            context = self.tls_context
            if self.service.faults is not None and self.service.faults.for_connection() == "foreign-ca":
                self.service.log.write({"listener": self.listener, "fault": "foreign-ca"})
                context = self.service.foreign_tls_context()
            try:
                request = context.wrap_socket(request, server_side=True)
            except (ssl.SSLError, OSError):
                return
            try:
                super().finish_request(request, client_address)
            finally:
                request.close()
            return
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        pass  # a client that hangs up mid-request is no fault of the service


class Service:
    """The whole service. `start()` binds both listeners and serves on background threads; `stop()` ends it."""

    def __init__(self, settings):
        self.settings = settings
        state_file = os.path.abspath(settings.state_file)
        self.folder = os.path.dirname(state_file)
        os.makedirs(self.folder, exist_ok=True)
        self.ca_file, cert, key = certs.ensure(self.folder)
        for module in modules.ALL:  # before anything is opened, so that a module that cannot start leaks nothing
            if hasattr(module, "prepare"):
                module.prepare(self)
        self.state = State(state_file)
        stem = os.path.splitext(state_file)[0]
        self.log = requestlog.RequestLog(stem + "-requests.jsonl")
        self._clock_offset = float(self.state.setting(_CLOCK_OFFSET_SETTING, 0))
        self.latency = (0.0, 0.0)
        self.set_latency(*settings.latency)
        self.faults = None
        self._foreign_context = None
        self.set_faults(settings.faults)
        self.modules = modules.ALL
        for module in self.modules:
            if hasattr(module, "SCHEMA"):
                self.state.add_schema(module.SCHEMA)
        self.router = Router(self.modules)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(cert, key)
        self._listeners = [
            _Listener(self, "plain", (settings.host, settings.port)),
            self._bind_tls(context),
        ]
        self.state.set_setting(_TLS_PORT_SETTING, self.tls_port)
        self._threads = []

    def _bind_tls(self, context):
        wanted = self.settings.tls_port
        if wanted is None:
            remembered = self.state.setting(_TLS_PORT_SETTING)
            if remembered is not None and self.settings.port != 0:
                try:
                    return _Listener(self, "tls", (self.settings.host, int(remembered)), context)
                except OSError:
                    pass
            wanted = 0
        return _Listener(self, "tls", (self.settings.host, wanted), context)

    @property
    def port(self):
        return self._listeners[0].server_address[1]

    @property
    def tls_port(self):
        return self._listeners[1].server_address[1]

    @property
    def bootstrap_address(self):
        return f"{self.settings.host}:{self.port}"

    @property
    def service_address(self):
        """The bare host:port of every located service."""
        return f"{self.settings.host}:{self.tls_port}"

    @property
    def log_file(self):
        return self.log.path

    def now(self):
        """The service's clock: the machine's, moved by the clock offset."""
        return time.time() + self._clock_offset

    def set_latency(self, least, most=None):
        """Holds every reply from `least` to `most` seconds (at random) before it leaves; 0 for none."""
        most = least if most is None else most
        if not 0 <= least <= most <= 60:
            raise ValueError("a latency is 0 to 60 s, the least first")
        self.latency = (float(least), float(most))

    def set_faults(self, injected):
        """Damages replies from now on as the `faults.Faults` says; None for none."""
        if injected is not None and "foreign-ca" in injected.kinds and self._foreign_context is None:
            cert, key = certs.ensure_foreign(self.folder)
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.minimum_version = ssl.TLSVersion.TLSv1_2
            context.load_cert_chain(cert, key)
            self._foreign_context = context
        self.faults = injected

    def foreign_tls_context(self):
        """The TLS context of the "foreign-ca" fault: a certificate that the printed CA does not vouch for."""
        return self._foreign_context

    def set_clock_offset(self, seconds):
        """Moves the service's clock (and so the server time of every client) by `seconds` from the machine's; the
        offset is kept in the state, so that a restart keeps the time where it was."""
        self._clock_offset = float(seconds)
        self.state.set_setting(_CLOCK_OFFSET_SETTING, self._clock_offset)

    def _follow_clock_offset(self):
        """Takes up the clock offset as the state holds it, so that a test that writes the setting into the state file
        while the service serves moves the clock of every later request."""
        try:
            self._clock_offset = float(self.state.setting(_CLOCK_OFFSET_SETTING, self._clock_offset))
        except (sqlite3.Error, ValueError):
            pass  # a damaged setting leaves the clock where it was

    def start(self):
        for listener in self._listeners:
            thread = threading.Thread(target=listener.serve_forever, kwargs={"poll_interval": 0.1}, daemon=True)
            thread.start()
            self._threads.append(thread)
        return self

    def stop(self):
        for listener in self._listeners:
            if self._threads:
                listener.shutdown()
            listener.server_close()
        for thread in self._threads:
            thread.join()
        self.log.close()
        self.state.close()

    def handle(self, method, target, headers, body, listener):
        """Answers one request and logs it. Never raises."""
        self._follow_clock_offset()
        parts = urlsplit(target)
        entry = {"method": method, "path": parts.path, "listener": listener}
        for name in requestlog.LOGGED_HEADERS:
            if name in headers:
                entry[name] = headers[name]
        try:
            if isinstance(body, WireError):
                raise body
            reply = self._answer(method, parts, headers, body, entry)
        except WireError as refusal:
            reply = Reply(refusal.status, json.dumps({"error": refusal.reason}, ensure_ascii=False))
            entry["error"] = refusal.reason
        except Exception:  # a fault of the service itself: answer 500 and say where
            reply = Reply(500, b'{"error":"internal"}')
            entry["error"] = "internal: " + traceback.format_exc(limit=3).replace("\n", " | ")
        if reply is None:  # a scripted failure: the connection closes without an answer
            entry["status"] = 0
            entry["error"] = "closed without an answer"
            self.log.write(entry)
            return None
        entry["status"] = reply.status
        if self.faults is not None:
            reply.fault = self.faults.for_reply()
            if reply.fault is not None:
                entry["fault"] = reply.fault
        self.log.write(entry)
        least, most = self.latency
        if most > 0:   # a slow network, as the clients must bear it: each connection waits on its own
            time.sleep(random.uniform(least, most))
        return reply

    def _answer(self, method, parts, headers, body, entry):
        route, arguments = self.router.find(method, parts.path, entry["listener"])
        query = wire.parse_form(parts.query, "query") if parts.query else []
        form = []
        if method == "POST" and route.json_body:
            return self._answer_json(route, arguments, query, headers, body, entry)
        url_values = {}
        if method == "POST":
            if query and route.url_route is None:
                raise WireError("a POST carries its keys in the body, never in the URL")
            if route.url_route is not None:
                url_values, _, entry["query"] = route.url_route.read_params(query)
            if route.multipart:
                return self._answer_multipart(route, arguments, url_values, headers, body, entry)
            if body and not headers.get("Content-Type", "").startswith("application/x-www-form-urlencoded"):
                raise WireError("a POST body must be application/x-www-form-urlencoded")
            try:
                text = body.decode("utf-8")
            except UnicodeDecodeError:
                raise WireError("the body is not UTF-8") from None
            if route.whole_body and text:
                key, sep, value = text.partition("=")
                form = [(key, value if sep else None)]
            else:
                form = wire.parse_form(text, "body") if text else []
        elif body:
            raise WireError(f"a {method} carries no body")
        pairs = form if method == "POST" else query
        try:
            values, extras, rows = route.read_params(pairs)
        except WireError:
            entry["query" if method != "POST" else "body"] = [[k, "string"] for k, _ in pairs]
            raise
        entry["query" if method != "POST" else "body"] = rows
        request = Request(self, method, route, arguments, {**url_values, **values}, extras, headers, body)
        request.url_values = url_values
        if route.scope is not None:
            from . import auth
            auth.check_token(request, route.scope)
        return route.handler(request)

    def _answer_multipart(self, route, arguments, url_values, headers, body, entry):
        """A POST of "multipart/form-data": each part is a key, its text (or, with a file name, its bytes) the
        value, checked by the route's table as a form's keys are."""
        pairs = wire.parse_multipart(headers.get("Content-Type", ""), body, closed=route.multipart != "open")
        try:
            values, extras, rows = route.read_params([(k, v) for k, v in pairs])
        except WireError:
            entry["body"] = [[k, "string"] for k, _ in pairs]
            raise
        entry["body"] = rows
        request = Request(self, "POST", route, arguments, {**url_values, **values}, extras, headers, body)
        if route.scope is not None:
            from . import auth
            auth.check_token(request, route.scope)
        return route.handler(request)

    def _answer_json(self, route, arguments, query, headers, body, entry):
        """A POST of one JSON object: logged whole under "json", handed to the handler as `document`."""
        if query:
            raise WireError("a POST carries its keys in the body, never in the URL")
        if not headers.get("Content-Type", "").startswith("application/json"):
            raise WireError("the body must be application/json")
        try:
            text = body.decode("utf-8")
        except UnicodeDecodeError:
            raise WireError("the body is not UTF-8") from None
        document = wire.parse_json(text, "object")
        if document is None:
            raise WireError("the body is not a JSON object")
        entry["json"] = document
        request = Request(self, "POST", route, arguments, {}, [], headers, body)
        request.document = document
        return route.handler(request)
