# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""Serves a folder over HTTP on 127.0.0.1 under a sub-path, as a static host
does, with WebAssembly under its own type, and, where asked, the caching
header a host sends. For trying the site and for its tests; a real host
needs nothing of this.

Usage: serve.py FOLDER [PORT [SUB_PATH [CACHE_CONTROL]]]
"""

import functools
import http.server
import sys
import threading
import urllib.parse


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                             ".js": "text/javascript"})

    def __init__(self, *args, sub_path, cache_control=None, **kwargs):
        self.sub_path = sub_path
        self.cache_control = cache_control
        super().__init__(*args, **kwargs)

    def end_headers(self):
        value = self.cache_control(self.path) if callable(self.cache_control) else self.cache_control
        if value:
            self.send_header("Cache-Control", value)
        super().end_headers()

    def translate_path(self, path):
        # Asked as a proxy is, with the whole address.
        path = urllib.parse.urlsplit(path).path
        if not path.startswith(self.sub_path):
            return "/nonexistent"
        return super().translate_path("/" + path[len(self.sub_path):])

    def log_message(self, *args):
        pass


class Plain(http.server.SimpleHTTPRequestHandler):
    """Python's plain static server, which gives a text file no character
    set and a folder no page, as the plainest host does."""

    def __init__(self, *args, sub_path, cache_control=None, **kwargs):
        super().__init__(*args, **kwargs)

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser drops a connection it no longer needs, as a page that
        # stops loading does; that is no error of the host's.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def start(folder, port=0, sub_path="/", cache_control=None, handler=Handler):
    """A server in a thread of its own; gives it and the site's address.
    cache_control is the Cache-Control header of every answer, or a
    function of the request's path that gives it (None for none); handler
    is Handler, a class of its own, or Plain (which serves the folder at
    the root, with no header of its own)."""
    handler = functools.partial(handler, directory=folder, sub_path=sub_path, cache_control=cache_control)
    server = Server(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d%s" % (server.server_address[1], sub_path)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    server, address = start(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 8000,
                            sys.argv[3] if len(sys.argv) > 3 else "/number-systems/",
                            sys.argv[4] if len(sys.argv) > 4 else None)
    print("The drill is served at %s (Ctrl+C stops it)" % address, flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()
