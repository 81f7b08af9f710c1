"""A small stand-in of the VK API and its OAuth page, for the social library's VK tests. Standard library only.

    vk_server.py [--tls DIR]

Prints "PORT <number>" once it listens on a free loopback port, then serves until its standard input closes.
Every request is checked as the network would: an unknown key or a missing one is answered 400, a wrong token with
VK's own error object. `GET /log` answers what the API requests carried, decoded, in order.

The player is uid 1001 ("Ivan Petrov"); his friends are 2001, 2002 (who plays) and 2003.
"""

import html
import json
import os
import sys
import threading
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "WebTools"))
import test_server  # noqa: E402  (its certificates and server class)

USERS = {
    1001: {"first_name": "Ivan", "last_name": "Petrov", "sex": 2},
    2001: {"first_name": "Anna", "last_name": "Volkova", "sex": 1},
    2002: {"first_name": "Oleg", "last_name": "Sokolov", "sex": 2},
    2003: {"first_name": "Mila", "last_name": "Orlova", "sex": 0},
}
FRIENDS = [2001, 2002, 2003]
APP_USERS = [2002]
PNG = b"\x89PNG\r\n\x1a\n" + b"\x00" * 24

log = []
tokens = set()
lock = threading.Lock()


class Handler(test_server.Handler):
    def base(self):
        return "https://127.0.0.1:%d" % self.server.server_address[1]

    def json_reply(self, value):
        self.reply(200, json.dumps(value).encode(), "application/json")

    def keys(self, query, required, optional=()):
        """The query's values, or None after a 400 for a missing or unknown key."""
        names = set(query)
        if not set(required) <= names or not names <= set(required) | set(optional):
            self.reply(400, ("keys %s" % sorted(names)).encode())
            return None
        return {name: query[name][0] for name in names}

    def token_ok(self, values):
        with lock:
            good = values.get("access_token") in tokens
        if not good:
            self.json_reply({"error": {"error_code": 5, "error_msg": "User authorization failed"}})
        return good

    def profile(self, uid, fields):
        user = dict(USERS[uid], uid=uid)
        user.update({"photo": self.base() + "/picture/%d.png" % uid,
                     "photo_medium": self.base() + "/picture/%d.png" % uid,
                     "photo_big": self.base() + "/picture/%d.png" % uid})
        return {k: v for k, v in user.items() if k == "uid" or k in fields}

    def route(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        path = url.path
        if path.startswith("/method/"):
            with lock:
                log.append({"path": path, "query": {k: v[0] for k, v in query.items()}})
        if path == "/log":
            with lock:
                self.json_reply(log)
        elif path == "/oauth/authorize" and self.command == "GET":
            values = self.keys(query, ("client_id", "scope", "redirect_uri", "display", "response_type"))
            if values is not None:
                hidden = "".join('<input type="hidden" name="%s" value="%s">' % (k, html.escape(v, quote=True))
                                 for k, v in sorted(values.items()))
                page = ('<!DOCTYPE html><html><body><h1>VK</h1><form method="post">%s'
                        '<label>User <input name="user"></label>'
                        '<button name="choice" value="allow">Allow</button>'
                        '<button name="choice" value="cancel">Cancel</button></form></body></html>' % hidden)
                self.reply(200, page.encode(), "text/html; charset=utf-8")
        elif path == "/oauth/authorize":
            form = urllib.parse.parse_qs(body.decode(), keep_blank_values=True)
            values = self.keys(form, ("client_id", "scope", "redirect_uri", "display", "response_type", "user",
                                      "choice"))
            if values is None:
                return
            if values["choice"] != "allow":
                self.reply(302, b"", extra=[("Location", values["redirect_uri"] + "?error=access_denied")])
                return
            with lock:
                token = "vk-token-%d" % (len(tokens) + 1)
                tokens.add(token)
            location = values["redirect_uri"] + "#access_token=%s&expires_in=86400&user_id=1001" % token
            self.reply(302, b"", extra=[("Location", location)])
        elif path == "/method/getProfiles":
            values = self.keys(query, ("uids",), ("fields", "name_case"))
            if values is not None:
                fields = values.get("fields", "").split(",")
                uids = [int(u) for u in values["uids"].split(",") if u.isdigit() and int(u) in USERS]
                self.json_reply({"response": [self.profile(u, fields) for u in uids]})
        elif path == "/method/friends.get":
            values = self.keys(query, ("uid", "access_token"), ("fields", "name_case", "count", "offset", "lid",
                                                                "order"))
            if values is not None and self.token_ok(values):
                fields = values.get("fields")
                self.json_reply({"response": [self.profile(f, fields.split(",")) for f in FRIENDS] if fields
                                 else FRIENDS})
        elif path == "/method/friends.getAppUsers":
            values = self.keys(query, ("access_token",))
            if values is not None and self.token_ok(values):
                self.json_reply({"response": APP_USERS})
        elif path == "/method/wall.post":
            values = self.keys(query, ("owner_id", "access_token", "message"), ("attachments",))
            if values is not None and self.token_ok(values):
                self.json_reply({"response": {"post_id": 7}})
        elif path == "/method/photos.getWallUploadServer":
            values = self.keys(query, ("access_token",))
            if values is not None and self.token_ok(values):
                self.json_reply({"response": {"upload_url": self.base() + "/upload"}})
        elif path == "/upload" and self.command == "POST":
            with lock:
                log.append({"path": path, "size": len(body), "type": self.headers.get("Content-Type", "")})
            ok = b'name="photo"; filename="photo.jpg"' in body and PNG in body
            self.json_reply({"server": 5, "photo": "[{\"photo\":\"p1\"}]", "hash": "h1"} if ok else {"photo": ""})
        elif path == "/method/photos.saveWallPhoto":
            values = self.keys(query, ("server", "photo", "hash", "uid", "access_token"))
            if values is not None and self.token_ok(values):
                self.json_reply({"response": [{"id": "photo%s_1" % values["uid"]}]})
        elif path.startswith("/picture/"):
            self.reply(200, PNG, "image/png")
        else:
            self.reply(404, b"no such route")

    do_GET = do_POST = route


def main():
    server = test_server.Server(("127.0.0.1", 0), Handler)
    if len(sys.argv) == 3 and sys.argv[1] == "--tls":
        import ssl
        certificate, key = test_server.make_certificates(sys.argv[2])
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
