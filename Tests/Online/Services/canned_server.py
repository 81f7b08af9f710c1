"""An HTTPS host on loopback that answers each request with the next of a list of canned replies. Standard library.

    canned_server.py CERT KEY REPLIES

REPLIES is a JSON file: a list of {"status": N, "body": TEXT, "repeat": [TEXT, COUNT], "then": [TEXT, COUNT],
"cut": BOOL}, all but "status" optional. "repeat" and then "then" append TEXT COUNT times to the body; "cut" promises
more bytes than it sends and closes the connection. After the list, every request is answered 500. Prints
"PORT <number>" once it listens, then serves until its standard input closes.
"""

import http.server
import json
import socketserver
import ssl
import sys
import threading


def body_of(reply):
    body = reply.get("body", "")
    if "repeat" in reply:
        text, count = reply["repeat"]
        body += text * count
    if "then" in reply:
        text, count = reply["then"]
        body += text * count
    return body.encode("utf-8")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *arguments):
        pass

    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length:
            self.rfile.read(length)
        with self.server.lock:
            reply = self.server.replies.pop(0) if self.server.replies else {"status": 500, "body": "no more replies"}
        body = body_of(reply)
        self.send_response(reply.get("status", 200))
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body) + (100 if reply.get("cut") else 0)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)
        if reply.get("cut"):
            self.close_connection = True

    do_GET = do_POST = do_HEAD = do_DELETE = answer


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def main():
    cert, key, replies = sys.argv[1:4]
    server = Server(("127.0.0.1", 0), Handler)
    with open(replies, encoding="utf-8") as source:
        server.replies = json.load(source)
    server.lock = threading.Lock()
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
