# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""Debian's nginx serving a folder on 127.0.0.1, as a school's server does:
the http block of the package's own nginx.conf, the package's mime.types,
and the caching rule an administrator adds; run by the test itself on a
port of its own and stopped by its pid."""

import os
import shutil
import socket
import subprocess
import tempfile
import time

# What an administrator commonly adds, for the site's whole server block.
RULES = {
    "no rule": "",
    "expires 7d for scripts and pictures": "location ~* \\.(js|css|png|svg|ico)$ { expires 7d; }",
    "expires 7d for everything": "expires 7d;",
}

CONFIG = """
daemon off;
worker_processes 1;
pid {work}/nginx.pid;
error_log {work}/error.log;
events {{ worker_connections 64; }}
http {{
    sendfile on;
    tcp_nopush on;
    types_hash_max_size 2048;
    include {nginx}/etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log off;
    gzip on;
    client_body_temp_path {work}/body;
    proxy_temp_path {work}/proxy;
    fastcgi_temp_path {work}/fastcgi;
    uwsgi_temp_path {work}/uwsgi;
    scgi_temp_path {work}/scgi;
    server {{
        listen 127.0.0.1:{port};
        root {root};
        {rule}
    }}
}}
"""


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Nginx:
    """nginx, unpacked in NGINX_DIR, serving ROOT under RULE (one of RULES)."""

    def __init__(self, nginx_dir, root, rule):
        self.work = tempfile.mkdtemp()
        # Started by root, its worker reads the files as nobody.
        os.chmod(root, 0o755)
        # A port another program takes between the probe and nginx's bind is tried again.
        for _ in range(5):
            self.port = free_port()
            config = os.path.join(self.work, "nginx.conf")
            with open(config, "w") as out:
                out.write(CONFIG.format(work=self.work, nginx=nginx_dir, port=self.port, root=root,
                                        rule=RULES[rule]))
            self.process = subprocess.Popen([os.path.join(nginx_dir, "usr", "sbin", "nginx"), "-p", self.work,
                                             "-c", config, "-e", os.path.join(self.work, "error.log")])
            # Only a bound on waiting: on two busy cores nginx takes seconds.
            deadline = time.monotonic() + 60
            while self.process.poll() is None and time.monotonic() < deadline:
                try:
                    socket.create_connection(("127.0.0.1", self.port), 0.2).close()
                    return
                except OSError:
                    time.sleep(0.05)
            self.stop()
        with open(os.path.join(self.work, "error.log"), errors="replace") as log:
            raise RuntimeError("nginx did not start: %s" % log.read()[-2000:])

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)

    def close(self):
        self.stop()
        shutil.rmtree(self.work, ignore_errors=True)
