#!/usr/bin/python3
"""A version server for the update check's tests, on 127.0.0.1.

It prints its port, then one line per request: the path, the Accept and the
User-Agent header, tab-separated. The first path segment says how to answer:

  /v/TEXT/...        200 with TEXT (percent-decoded) and a line end
  /raw/HEX/...       200 with the bytes HEX stands for, nothing added
  /big/...           200 with one line of 1 MiB and no line end
  /silent/...        takes the request and never answers
  /trickle/...       headers, then one byte a second
  /error/...         500 with an HTML page
  /same/...          302 to /v/Temparix-8_15_5.zip/ on this server
  /loop/N/...        302 to /loop/N+1/, endlessly
  /other/...         302 to http://x.example/
"""
import binascii
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        print(f"{self.path}\t{self.headers.get('Accept')}\t{self.headers.get('User-Agent')}",
              flush=True)
        parts = self.path.split("/")
        mode = parts[1] if len(parts) > 1 else ""
        if mode == "v":
            self.answer(200, urllib.parse.unquote(parts[2]).encode() + b"\r\n")
        elif mode == "raw":
            self.answer(200, binascii.unhexlify(parts[2]))
        elif mode == "big":
            self.answer(200, b"x" * (1 << 20))
        elif mode == "silent":
            time.sleep(60)
        elif mode == "trickle":
            self.send_response(200)
            self.send_header("Content-Length", "60")
            self.end_headers()
            for _ in range(60):
                self.wfile.write(b"x")
                self.wfile.flush()
                time.sleep(1)
        elif mode == "error":
            self.answer(500, b"<html><body>Internal Server Error</body></html>\n")
        elif mode == "same":
            self.answer(302, b"", [("Location", "/v/Temparix-8_15_5.zip/cgi-bin")])
        elif mode == "loop":
            n = int(parts[2]) + 1
            self.answer(302, b"", [("Location", f"/loop/{n}/cgi-bin")])
        elif mode == "other":
            self.answer(302, b"", [("Location", "http://x.example/cgi-bin")])
        else:
            self.answer(404, b"")


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()  # until the test closes the pipe
