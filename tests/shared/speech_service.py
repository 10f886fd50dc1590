# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""A speech service for a screen reader under test: it speaks the Speech
Synthesis Interface Protocol (SSIP) of speech-dispatcher on a Unix socket,
answers every command at once, and writes each message it is given to be
spoken, with the time it came, as a line of JSON that is on disk before the
answer goes back. That is what a voice would say, as the speech service gets
it; no sound device, synthesiser or buffer stands between the screen reader
and the record, so a busy machine can neither hang it nor lose its end.

Usage: speech_service.py SOCKET RECORD.jsonl

Each line of the record is {"time": "HH:MM:SS.ffffff", "kind": ..., "text": ...}:
kind "speak" for a message (its SSML reduced to the words a voice reads),
"char", "key" or "sound_icon" for the single things a screen reader echoes.
"""

import datetime
import html
import json
import os
import re
import socketserver
import sys
import threading

TAG = re.compile(r"<[^>]*>")


class Record:
    def __init__(self, path):
        self.out = open(path, "a", encoding="utf-8")
        self.lock = threading.Lock()

    def write(self, kind, text):
        line = json.dumps({"time": datetime.datetime.now().strftime("%H:%M:%S.%f"), "kind": kind,
                           "text": text}, ensure_ascii=False)
        with self.lock:
            self.out.write(line + "\n")
            self.out.flush()


class Client(socketserver.StreamRequestHandler):
    next_id = 1
    ids = threading.Lock()

    def setup(self):
        super().setup()
        with Client.ids:
            self.client_id = Client.next_id
            Client.next_id += 1
        self.ssml = False
        self.messages = 0

    def answer(self, code, message, data=()):
        lines = ["%d-%s" % (code, item) for item in data] + ["%d %s" % (code, message)]
        self.wfile.write("".join(line + "\r\n" for line in lines).encode("utf-8"))
        self.wfile.flush()

    def queued(self, kind, text):
        self.server.record.write(kind, text)
        self.messages += 1
        self.answer(225, "OK MESSAGE QUEUED", ["%d%04d" % (self.client_id, self.messages)])

    def read_data(self):
        """The lines of a message up to the lone full stop, dots unescaped."""
        lines = []
        for raw in self.rfile:
            line = raw.decode("utf-8", errors="replace").rstrip("\r\n")
            if line == ".":
                break
            lines.append(line[1:] if line.startswith("..") else line)
        return "\n".join(lines)

    def spoken(self, data):
        return html.unescape(TAG.sub("", data)) if self.ssml else data

    def handle(self):
        for raw in self.rfile:
            words = raw.decode("utf-8", errors="replace").rstrip("\r\n").split(" ")
            command = words[0].upper()
            argument = " ".join(words[1:])
            if command == "SPEAK":
                self.answer(230, "OK RECEIVING DATA")
                self.queued("speak", self.spoken(self.read_data()))
            elif command in ("CHAR", "KEY", "SOUND_ICON"):
                self.queued(command.lower(), argument)
            elif command == "SET" and len(words) >= 4 and words[2].upper() == "SSML_MODE":
                self.ssml = words[3].lower() == "on"
                self.answer(200, "OK SSML MODE SET")
            elif command == "HISTORY" and argument.upper() == "GET CLIENT_ID":
                self.answer(245, "OK CLIENT ID SENT", [str(self.client_id)])
            elif command == "LIST" and argument.upper() == "OUTPUT_MODULES":
                self.answer(250, "OK MODULE LIST SENT", ["record"])
            elif command == "LIST":
                self.answer(249, "OK VOICE LIST SENT")
            elif command == "GET":
                value = {"LANGUAGE": "ru", "OUTPUT_MODULE": "record"}.get(argument.upper(), "0")
                self.answer(251, "OK GET RETURNED", [value])
            elif command == "QUIT":
                self.answer(231, "HAPPY HACKING")
                return
            else:
                # A voice's settings: taken, as there is no voice to set.
                self.answer(200, "OK")


class Service(socketserver.ThreadingMixIn, socketserver.UnixStreamServer):
    daemon_threads = True


def main():
    socket_path, record_path = sys.argv[1:3]
    if os.path.exists(socket_path):
        os.unlink(socket_path)
    service = Service(socket_path, Client)
    service.record = Record(record_path)
    service.serve_forever()


if __name__ == "__main__":
    main()
