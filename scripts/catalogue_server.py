#!/usr/bin/env python3
"""Serves a folder over HTTP on 127.0.0.1: catalogue_server.py PORT FOLDER.

What scripts/serve_catalogue runs. A client that hangs up early (a download
cancelled, the app closed mid-transfer) is routine here: it ends that one
answer, with no traceback on the terminal. With PORT 0 the system picks a
free port, and the server prints it on standard output, alone on a line,
once it listens: a caller that needs any free port has it with no gap in
which another process could take it."""
import functools
import http.server
import sys


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        if isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            return
        super().handle_error(request, client_address)


def main():
    port, folder = int(sys.argv[1]), sys.argv[2]
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    with Server(("127.0.0.1", port), handler) as httpd:
        if port == 0:
            print(httpd.server_address[1], flush=True)
        try:
            httpd.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
