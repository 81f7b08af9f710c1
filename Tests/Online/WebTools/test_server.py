"""A small HTTP and HTTPS server for the web tools' tests. Standard library only.

    test_server.py [--tls DIR]

Prints "PORT <number>" once it listens on a free loopback port, then serves until its standard input closes. With
--tls it first makes a throwaway CA and a server certificate signed by it in DIR ("ca.pem" is the CA to trust) and
speaks HTTPS.

Routes (every reply but /stall says what the server saw, so that a test has an oracle of its own):
    /echo             JSON: method, path, query, body, headers, client port
    /gzip             a known text, gzip-encoded when the request accepts gzip
    /status/N         status N with a text body
    /redirect/N       redirects to /redirect/N-1; /redirect/0 answers "arrived"
    /to-file          redirects to a file: URL
    /stall            sends nothing for a minute
    /slow?ms=N        answers its query after N milliseconds
    /headers          the same header twice, names in mixed case, an empty value, bytes above 0x7F at an end
    /bytes?count=N    N bytes of "x"
    /events           a text/event-stream of two events
    /reset?key=K      counts the request under K, then resets the connection without a reply
    /handled?key=K    how many requests /reset counted under K
"""

import gzip
import http.server
import json
import os
import socket
import socketserver
import ssl
import struct
import subprocess
import sys
import threading
import time
import urllib.parse

GZIP_TEXT = ("The quick brown fox jumps over the lazy dog. " * 40).encode()
HANDLED = {}  # the requests that "/reset" handled, by key
HANDLED_LOCK = threading.Lock()


def make_certificates(folder):
    def run(*arguments):
        subprocess.run(["openssl", *arguments], check=True, capture_output=True)

    ca_key, ca_pem = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    key, csr, pem = (os.path.join(folder, name) for name in ("server.key", "server.csr", "server.pem"))
    extensions = os.path.join(folder, "server.ext")
    run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca_pem, "-days", "2",
        "-subj", "/CN=Web tools test CA")
    run("req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=127.0.0.1")
    with open(extensions, "w") as out:
        out.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n")
    run("x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key, "-CAcreateserial", "-out", pem, "-days", "2",
        "-extfile", extensions)
    return pem, key


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Without it a kept connection waits for the client's delayed acknowledgement (40 ms) before each reply.
    disable_nagle_algorithm = True

    def log_message(self, *arguments):
        pass

    def reply(self, status, body, content_type="text/plain", extra=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def route(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        parts = url.path.strip("/").split("/")

        if parts[0] == "echo":
            seen = {
                "method": self.command,
                "path": url.path,
                "query": url.query,
                "body": body.decode("latin-1"),
                "headers": [[name, value] for name, value in self.headers.items()],
                "client_port": self.client_address[1],
            }
            self.reply(200, json.dumps(seen).encode(), "application/json")
        elif parts[0] == "gzip":
            if "gzip" in (self.headers.get("Accept-Encoding") or ""):
                self.reply(200, gzip.compress(GZIP_TEXT), extra=[("Content-Encoding", "gzip")])
            else:
                self.reply(200, GZIP_TEXT)
        elif parts[0] == "status":
            status = int(parts[1])
            self.reply(status, ("status %d body" % status).encode())
        elif parts[0] == "redirect":
            hops = int(parts[1])
            if hops == 0:
                self.reply(200, b"arrived")
            else:
                self.reply(302, b"", extra=[("Location", "/redirect/%d" % (hops - 1))])
        elif parts[0] == "to-file":
            self.reply(302, b"", extra=[("Location", "file:///etc/passwd")])
        elif parts[0] == "reset":
            # Handles the request, then resets the connection without a reply, as a server that fails after its work.
            key = query.get("key", [""])[0]
            with HANDLED_LOCK:
                HANDLED[key] = HANDLED.get(key, 0) + 1
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.connection.close()
            self.close_connection = True
        elif parts[0] == "handled":
            with HANDLED_LOCK:
                count = HANDLED.get(query.get("key", [""])[0], 0)
            self.reply(200, str(count).encode())
        elif parts[0] == "stall":
            time.sleep(60)
        elif parts[0] == "slow":
            time.sleep(int(query.get("ms", ["0"])[0]) / 1000.0)
            self.reply(200, ("slow " + url.query).encode())
        elif parts[0] == "headers":
            self.reply(200, b"headers", extra=[("X-Twice", "first"), ("x-twice", "second"), ("X-MiXeD", "case"),
                                               ("X-Empty", ""), ("X-Trail", "end\xe9\xff")])
        elif parts[0] == "bytes":
            self.reply(200, b"x" * int(query.get("count", ["0"])[0]), "application/octet-stream")
        elif parts[0] == "events":
            stream = b"data: first\n\nevent: note\ndata: a\ndata: b\nid: 7\n\n"
            self.reply(200, stream, "text/event-stream; charset=utf-8")
        else:
            self.reply(404, b"no such route")

    do_GET = do_POST = do_HEAD = do_DELETE = route


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    server = Server(("127.0.0.1", 0), Handler)
    if len(sys.argv) == 3 and sys.argv[1] == "--tls":
        certificate, key = make_certificates(sys.argv[2])
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
