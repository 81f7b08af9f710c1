"""The table of routes: which method and path each request has, which keys in which order, of which types.

A module lists its routes as `ROUTES = (Route(...), ...)`; `Router` gathers every module's rows. A request that no
row allows is refused before any handler runs, so a client fault fails its test instead of passing unnoticed.
"""

import json
import re

from . import wire
from .wire import WireError

_INTEGER = re.compile(r"-?(0|[1-9][0-9]*)\Z")
_UNSIGNED = re.compile(r"(0|[1-9][0-9]*)\Z")
_PLACEHOLDER = re.compile(r"\{([a-z_]+)(?::([a-z]+))?\}\Z")


class Param:
    """One key of a request.

    kind: "string" (any non-empty text), "bytes" (any non-empty bytes), "int" (signed decimal), "uint" (unsigned
    decimal), "object" or "array" (a JSON text of that kind), "const" (one of `values`), or "raw" (the text as sent,
    not unescaped). `empty` lets a text key come with an empty value. A secret's value never reaches the request log; `shown` gives the log's text of a value that
    holds a secret among other things.
    """

    def __init__(self, name, kind="string", required=False, secret=False, values=(), shown=None, empty=False):
        self.name = name
        self.kind = kind
        self.required = required
        self.secret = secret
        self.values = tuple(values)
        self.shown = shown  # the value's text in the log, for a value that holds a secret among other things
        self.empty = empty  # a "string" or "raw" key that may be sent with an empty value (an outside API's)

    def convert(self, escaped):
        """The typed value of the still-escaped `escaped`, or a WireError naming the key and the reason."""
        if escaped == "" and self.empty and self.kind in ("string", "raw"):
            return ""
        if escaped is None or escaped == "":
            raise WireError(f"'{self.name}' has no value")
        if self.kind == "bytes":
            return wire.unescape_bytes(escaped, f"'{self.name}'")
        if self.kind == "raw":  # the text exactly as sent, which the handler reads itself
            return escaped
        text = wire.unescape(escaped, f"'{self.name}'")
        if self.kind == "string":
            return text
        if self.kind == "int":
            if not _INTEGER.match(text):
                raise WireError(f"'{self.name}' is not an integer")
            return int(text)
        if self.kind == "uint":
            if not _UNSIGNED.match(text):
                raise WireError(f"'{self.name}' is not an unsigned integer")
            return int(text)
        if self.kind in ("object", "array", "json"):
            value = wire.parse_json(text, self.kind)
            if value is None:
                raise WireError(f"'{self.name}' is not a JSON {self.kind}")
            return value
        if self.kind == "const":
            if text not in self.values:
                raise WireError(f"'{self.name}' is none of {', '.join(self.values)}")
            return text
        raise AssertionError(f"unknown parameter kind {self.kind}")

    @property
    def json_type(self):
        """The type that the request log names for this key."""
        return {"int": "int", "uint": "uint", "object": "object", "array": "array"}.get(self.kind, "string")


def Secret(name, required=True):
    return Param(name, required=required, secret=True)


def Token():
    """The access token, which every route with a scope reads; a missing one is answered 401, not 400."""
    return Param("access_token", secret=True)


class Route:
    """One allowed request.

    path: "/data/{cred}/{key}"; each {name} is one non-empty, unescaped path segment, `{name:credential}` one that
    holds "type:user". `params` are the keys in the order that they are sent: in the query of a GET, HEAD or
    DELETE, in the form body of a POST. `extras` lets further keys follow the declared ones (free fields).
    `scope`: None for no token; else the scope (or tuple of scopes, any of which) that the token must hold, and
    () for any valid token.
    `listener`: "tls" for the located services, "plain" for the bootstrap, "both".
    `whole_body`: a POST whose body is one key, "=" and a value sent unescaped that may hold "&" itself.
    `json_body`: a POST whose body is one JSON object sent as "application/json"; the handler reads
    `Request.document` and the route lists no keys.
    `url_params`: the keys that a POST carries in its URL (a page's fixed category, never a secret), read like a
    GET's query; any other key in a POST's URL is refused.
    `any_order`: the keys may come in any order (an outside network's API, whose clients keep no order); each
    once.
    `multipart`: a POST whose body is "multipart/form-data"; its parts are the keys, a part with a file name
    holding bytes (a `Param` of kind "bytes"); "open" takes a body whose last part lacks the closing delimiter.
    """

    def __init__(self, method, path, handler, params=(), scope=None, extras=False, listener="tls",
                 whole_body=False, json_body=False, url_params=(), any_order=False, multipart=False):
        self.method = method
        self.path = path
        self.handler = handler
        self.params = tuple(params)
        self.scope = scope if scope is None or isinstance(scope, tuple) else (scope,)
        self.extras = extras
        self.listener = listener
        self.whole_body = whole_body
        self.json_body = json_body
        self.url_route = Route("GET", path, handler, url_params) if url_params else None
        self.any_order = any_order
        self.multipart = multipart
        self.segments = []
        for piece in wire.split_path(path):
            match = _PLACEHOLDER.match(piece)
            self.segments.append((match.group(1), match.group(2) or "text") if match else piece)
        names = [p.name for p in self.params]
        assert len(set(names)) == len(names), f"{method} {path} lists a key twice"
        assert scope is None or "access_token" in names, f"{method} {path} has a scope but no token"
        assert not json_body or (method == "POST" and not params), f"{method} {path}: a JSON body has no keys"

    @property
    def specificity(self):
        """Literal segments win over placeholders, earlier ones first."""
        return tuple(0 if isinstance(s, str) else 1 for s in self.segments)

    def match_path(self, segments):
        """The path's arguments when the escaped `segments` fit this route, else None."""
        if len(segments) != len(self.segments):
            return None
        arguments = {}
        for raw, expected in zip(segments, self.segments):
            if isinstance(expected, str):
                if raw != expected:
                    return None
                continue
            name, kind = expected
            if raw == "":
                return None
            value = wire.unescape(raw, f"path segment '{name}'")
            if kind == "credential":
                value = wire.parse_credential(value)
                if value is None:
                    return None
            arguments[name] = value
        return arguments

    def read_params(self, pairs):
        """Checks the keys' order, presence and types. Returns (values, extras, logged rows)."""
        declared = {p.name: i for i, p in enumerate(self.params)}
        values, extras, rows = {}, [], []
        position = -1
        for key, text in pairs:
            index = declared.get(key)
            if index is None:
                if not self.extras:
                    raise WireError(f"'{key}' is not a key of {self.method} {self.path}")
                if key in dict(extras):
                    raise WireError(f"'{key}' is sent twice")
                value = None if text is None else wire.unescape(text, f"'{key}'")
                extras.append((key, value))
                position = len(self.params)
                rows.append([key, "string"] if value is None else [key, "string", value])
                continue
            if key in values:
                raise WireError(f"'{key}' is sent twice")
            if index <= position and not self.any_order:
                raise WireError(f"'{key}' is out of order or sent twice")
            position = max(position, index)
            param = self.params[index]
            values[key] = param.convert(text)
            if param.secret:
                shown = "<secret>"
            elif param.shown is not None:
                shown = param.shown(values[key])
            elif param.kind == "bytes":
                shown = values[key].decode("utf-8", "replace")
            else:
                shown = wire.unescape(text, key)
            rows.append([key, param.json_type, shown])
        for param in self.params:
            if param.required and param.name not in values:
                raise WireError(f"'{param.name}' is missing")
        return values, extras, rows


class Router:
    """Every module's routes, searched most specific first."""

    def __init__(self, modules):
        self.routes = sorted((r for m in modules for r in getattr(m, "ROUTES", ())), key=lambda r: r.specificity)
        seen = set()
        for route in self.routes:
            key = (route.method, tuple(s if isinstance(s, str) else "*" for s in route.segments))
            assert key not in seen, f"two routes for {route.method} {route.path}"
            seen.add(key)

    def find(self, method, raw_path, listener):
        """(route, path arguments), or a WireError: 404 for an unknown path, 405 for a known path's other method."""
        segments = wire.split_path(raw_path)
        methods = []
        for route in self.routes:
            if route.listener not in (listener, "both"):
                continue
            arguments = route.match_path(segments)
            if arguments is None:
                continue
            if route.method == method:
                return route, arguments
            methods.append(route.method)
        if methods:
            raise WireError(f"{method} is not allowed here; {', '.join(sorted(set(methods)))} is", 405)
        raise WireError(f"no service answers {raw_path}", 404)


def dumps(value):
    """Compact JSON, as the service writes every document."""
    return json.dumps(value, separators=(",", ":"), ensure_ascii=False)
