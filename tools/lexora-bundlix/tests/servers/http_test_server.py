#!/usr/bin/env python3
"""Loopback servers for the fetch tests.

Usage: http_test_server.py --pki DIR   (DIR as written by make_test_pki.sh)

Starts on 127.0.0.1, on ports the system picks:
  http       the test origin over plain HTTP/1.1
  https      the same origin over TLS, certificate DIR/server.pem
  untrusted  the same origin over TLS, certificate DIR/untrusted-server.pem
  other_name the same origin over TLS, certificate DIR/other-name-server.pem
             (from the trusted CA, for another host name)
  proxy      a forward HTTP proxy (absolute-form requests and CONNECT)
then prints one JSON line with the ports, e.g.
  {"http": 40001, "https": 40002, "untrusted": 40003, "proxy": 40004}
and serves until its standard input reaches end of file.

Origin routes (GET; HEAD sends the same headers without a body):
  /bytes/N[?chunked]      N bytes, byte i = i % 251
  /gzip/N                 that body gzip-compressed (level 6, mtime 0)
  /gzip-stored/N          random.Random(N).randbytes(N), gzip level 0
  /status/CODE            status CODE, body "status CODE\\n"
  /redirect/N/REST        302 to /redirect/N-1/REST, the last one to /REST
  /to?status=S&location=L status S with "Location: L"
  /slow/N?delay=SECONDS   N pattern bytes, one every SECONDS
  /hang                   no answer until the client goes away
  /together/K/N[?...]     N pattern bytes, sent once K requests for this same target
                          have arrived, to all K at once (503 after 30 s without them)
  /__log                  JSON list of the requests the origins received
The proxy answers GET /__log with the requests it was asked to relay.
"""

import argparse
import gzip
import json
import os
import random
import select
import socket
import socketserver
import ssl
import threading
import time
from http.server import BaseHTTPRequestHandler
from urllib.parse import parse_qs, urlsplit

CHUNK = 251 * 4177  # about 1 MiB, and whole periods of the byte pattern
BLOCK = memoryview(bytes(range(251)) * 4177)

ORIGIN_LOG = []  # all three origins, in arrival order
PROXY_LOG = []

_bodies = {}
_bodies_lock = threading.Lock()

_groups = {}  # target -> the barrier its requests wait at
_groups_lock = threading.Lock()


def pattern(n):
    return bytes(BLOCK) * (n // CHUNK) + bytes(BLOCK[: n % CHUNK])


def cached(key, make):
    with _bodies_lock:
        if key not in _bodies:
            _bodies[key] = make()
        return _bodies[key]


def count(text):
    """A non-negative decimal number, or ValueError."""
    if not (text.isascii() and text.isdigit()):
        raise ValueError(text)
    return int(text)


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    request_queue_size = 128

    def __init__(self, name, handler, tls=None):
        self.name = name
        self.tls = tls
        super().__init__(("127.0.0.1", 0), handler)

    def handle_error(self, request, client_address):
        pass  # aborted, reset and refused connections are what some tests do


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True  # /slow writes single bytes

    def log_message(self, format, *args):
        pass

    def parse_request(self):
        if not super().parse_request():
            return False
        # self.path may be normalised; the tests want the target as sent.
        self.target = self.requestline.split()[1]
        self.record()
        return True

    def header_list(self):
        return [[name, value] for name, value in self.headers.items()]

    def write(self, data):
        if self.command != "HEAD":
            self.wfile.write(data)

    def start(self, code, headers):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Connection", "close")
        self.end_headers()

    def reply(self, code, body, headers=()):
        headers = list(headers)
        if code in (204, 304):
            body = b""  # these never carry a body
        else:
            headers.append(("Content-Length", str(len(body))))
        self.start(code, headers)
        self.write(body)


class Origin(Handler):
    def setup(self):
        if self.server.tls:
            self.request = self.server.tls.wrap_socket(self.request, server_side=True)
        super().setup()

    def finish(self):
        try:
            super().finish()
        finally:
            if self.server.tls:
                self.request.close()

    def record(self):
        if urlsplit(self.target).path != "/__log":
            ORIGIN_LOG.append({"server": self.server.name, "method": self.command,
                               "target": self.target, "version": self.request_version,
                               "headers": self.header_list()})

    def do_GET(self):
        url = urlsplit(self.target)
        query = parse_qs(url.query, keep_blank_values=True, encoding="latin-1")
        name, _, rest = url.path[1:].partition("/")
        route = getattr(self, "route_" + name.replace("-", "_"), None)
        if route is None:
            return self.reply(404, b"no such route\n")
        try:
            route(rest, url, query)
        except (ValueError, KeyError) as e:  # raised before any header is sent
            self.reply(400, f"bad request: {e!r}\n".encode())

    do_HEAD = do_GET

    def route_bytes(self, rest, url, query):
        n = count(rest)
        chunked = "chunked" in query
        framing = ("Transfer-Encoding", "chunked") if chunked else ("Content-Length", str(n))
        self.start(200, [("Content-Type", "application/octet-stream"), framing])
        for offset in range(0, n, CHUNK):
            data = BLOCK[: min(CHUNK, n - offset)]
            self.write(b"%x\r\n" % len(data) + data + b"\r\n" if chunked else data)
        if chunked:
            self.write(b"0\r\n\r\n")

    def route_gzip(self, rest, url, query):
        n = count(rest)
        body = cached(("gzip", n), lambda: gzip.compress(pattern(n), 6, mtime=0))
        self.reply(200, body, [("Content-Type", "application/octet-stream"),
                               ("Content-Encoding", "gzip")])

    def route_gzip_stored(self, rest, url, query):
        n = count(rest)
        body = cached(("gzip-stored", n),
                      lambda: gzip.compress(random.Random(n).randbytes(n), 0, mtime=0))
        self.reply(200, body, [("Content-Type", "application/octet-stream"),
                               ("Content-Encoding", "gzip")])

    def route_status(self, rest, url, query):
        code = count(rest)
        if not 200 <= code <= 999:
            raise ValueError(f"status {code}")
        self.reply(code, f"status {code}\n".encode())

    def route_redirect(self, rest, url, query):
        hops, _, rest = rest.partition("/")
        n = count(hops)
        if n < 1:
            raise ValueError(hops)
        location = f"/redirect/{n - 1}/{rest}" if n > 1 else "/" + rest
        if url.query:
            location += "?" + url.query
        self.reply(302, f"redirect to {location}\n".encode(), [("Location", location)])

    def route_to(self, rest, url, query):
        code = count(query["status"][0])
        if not 200 <= code <= 999:
            raise ValueError(f"status {code}")
        headers = [("Location", query["location"][0])] if "location" in query else []
        self.reply(code, f"status {code}\n".encode(), headers)

    def route_slow(self, rest, url, query):
        n = count(rest)
        delay = float(query.get("delay", ["1"])[0])
        self.start(200, [("Content-Type", "application/octet-stream"),
                         ("Content-Length", str(n))])
        for i in range(n):
            time.sleep(delay)
            self.write(bytes([i % 251]))

    def route_together(self, rest, url, query):
        parties, _, size = rest.partition("/")
        k, n = count(parties), count(size)
        if k < 1:
            raise ValueError(parties)
        with _groups_lock:
            barrier = _groups.setdefault(self.target, threading.Barrier(k))
        try:
            barrier.wait(timeout=30)
        except threading.BrokenBarrierError:
            return self.reply(503, b"the other requests did not come\n")
        self.route_bytes(str(n), url, {})

    def route_hang(self, rest, url, query):
        while self.connection.recv(65536):
            pass
        self.close_connection = True

    def route___log(self, rest, url, query):
        self.reply(200, json.dumps(list(ORIGIN_LOG)).encode(),
                   [("Content-Type", "application/json")])


HOP_BY_HOP = {"connection", "keep-alive", "proxy-connection", "proxy-authorization",
              "proxy-authenticate", "te", "trailer", "transfer-encoding", "upgrade"}


def tunnel(client, upstream):
    """Copies bytes both ways until both sides have stopped sending."""
    peer = {client: upstream, upstream: client}
    sending = [client, upstream]
    try:
        while sending:
            for src in select.select(sending, [], [])[0]:
                data = src.recv(262144)
                if data:
                    peer[src].sendall(data)
                else:
                    sending.remove(src)
                    peer[src].shutdown(socket.SHUT_WR)
    except OSError:
        pass
    finally:
        upstream.close()


class Proxy(Handler):
    def record(self):
        if self.target != "/__log":
            PROXY_LOG.append({"method": self.command, "target": self.target,
                              "headers": self.header_list()})

    def connect_upstream(self, host, port):
        try:
            upstream = socket.create_connection((host, port), timeout=10)
        except OSError as e:
            self.reply(502, f"cannot connect to {host}:{port}: {e}\n".encode())
            return None
        upstream.settimeout(None)
        return upstream

    def do_CONNECT(self):
        host, _, port = self.target.rpartition(":")
        if not port.isdigit():
            return self.reply(400, b"CONNECT wants host:port\n")
        upstream = self.connect_upstream(host.strip("[]"), int(port))
        if upstream:
            self.wfile.write(b"HTTP/1.1 200 Connection established\r\n\r\n")
            tunnel(self.connection, upstream)
            self.close_connection = True

    def forward(self):
        url = urlsplit(self.target)
        if self.target.startswith("/"):
            if self.target == "/__log" and self.command == "GET":
                return self.reply(200, json.dumps(list(PROXY_LOG)).encode(),
                                  [("Content-Type", "application/json")])
            return self.reply(400, b"a proxy wants absolute-form targets\n")
        try:
            port = url.port or 80
        except ValueError:
            port = None
        if url.scheme != "http" or not url.hostname or port is None:
            return self.reply(400, b"only http://host[:port] targets are relayed\n")
        upstream = self.connect_upstream(url.hostname, port)
        if not upstream:
            return
        # Forward with an origin-form target, minus what concerns this hop only.
        listed = ",".join(self.headers.get_all("Connection", []))
        drop = HOP_BY_HOP | {token.strip().lower() for token in listed.split(",")}
        path = (url.path or "/") + ("?" + url.query if url.query else "")
        lines = [f"{self.command} {path} HTTP/1.1"]
        lines += [f"{name}: {value}" for name, value in self.headers.items()
                  if name.lower() not in drop]
        lines += ["Connection: close", "", ""]
        upstream.sendall("\r\n".join(lines).encode("latin-1"))
        length = int(self.headers.get("Content-Length", "0"))
        if length > 0:
            upstream.sendall(self.rfile.read(length))
        # The origin closes after its answer: relay it byte for byte.
        tunnel(self.connection, upstream)
        self.close_connection = True

    do_GET = do_HEAD = do_POST = do_PUT = do_DELETE = do_OPTIONS = do_PATCH = forward


def tls_context(pki, name):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(os.path.join(pki, name + ".pem"), os.path.join(pki, name + ".key"))
    context.set_alpn_protocols(["http/1.1"])
    return context


def main():
    parser = argparse.ArgumentParser(description="Loopback servers for the fetch tests.")
    parser.add_argument("--pki", required=True, help="directory written by make_test_pki.sh")
    pki = parser.parse_args().pki
    servers = {
        "http": Server("http", Origin),
        "https": Server("https", Origin, tls_context(pki, "server")),
        "untrusted": Server("untrusted", Origin, tls_context(pki, "untrusted-server")),
        "other_name": Server("other_name", Origin, tls_context(pki, "other-name-server")),
        "proxy": Server("proxy", Proxy),
    }
    for server in servers.values():
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print(json.dumps({name: s.server_address[1] for name, s in servers.items()}), flush=True)
    try:
        while os.read(0, 65536):
            pass
    except (OSError, KeyboardInterrupt):
        pass
    os._exit(0)


if __name__ == "__main__":
    main()
