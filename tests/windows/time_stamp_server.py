#!/usr/bin/env python3
"""A time-stamp server (RFC 3161 over HTTP) for the signing check, on the
loopback interface only, answering each request with `openssl ts -reply`
under the given OpenSSL configuration (its [tsa] section names the
certificate and key that sign the answers).

    time_stamp_server.py OPENSSL-CONFIG PORT-FILE

Listens on a free port of 127.0.0.1, which it writes to PORT-FILE once it
accepts requests, and serves until it is ended.
"""

import http.server
import os
import subprocess
import sys
import tempfile

QUERY = "application/timestamp-query"
REPLY = "application/timestamp-reply"


class TimeStampHandler(http.server.BaseHTTPRequestHandler):
    config = ""

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        if self.headers.get("Content-Type") != QUERY or not 0 < length <= 65536:
            self.send_error(400, "not a time-stamp query")
            return
        with tempfile.TemporaryDirectory() as folder:
            query = os.path.join(folder, "query.tsq")
            reply = os.path.join(folder, "reply.tsr")
            with open(query, "wb") as file:
                file.write(self.rfile.read(length))
            answer = subprocess.run(
                ["openssl", "ts", "-reply", "-config", self.config, "-queryfile", query, "-out", reply],
                capture_output=True,
            )
            if answer.returncode != 0:
                self.send_error(500, answer.stderr.decode(errors="replace")[:200])
                return
            with open(reply, "rb") as file:
                body = file.read()
        self.send_response(200)
        self.send_header("Content-Type", REPLY)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, format, *args):
        sys.stderr.write("time_stamp_server: %s\n" % (format % args))


def main(config, port_file):
    TimeStampHandler.config = config
    server = http.server.HTTPServer(("127.0.0.1", 0), TimeStampHandler)
    with open(port_file + ".new", "w") as file:
        file.write("%d\n" % server.server_address[1])
    os.rename(port_file + ".new", port_file)
    server.serve_forever()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
