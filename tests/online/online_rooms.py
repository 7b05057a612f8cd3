#!/usr/bin/env python3
"""Online rooms end to end: a real ludo-server on loopback (a free port, its own data
folder) and headless game clients that create, join, play, lose their link and resume.

  online_rooms.py LUDO LUDO_SERVER

Journeys: a three-colour room (two persons, one computer) played to its end by two
clients, both ending with the same position and the dice verified; a client killed
mid-match and started again resumes its stored seat; the server killed (SIGKILL) and
started again mid-match, the clients carry on; joins with a wrong code and a started
room get the server's message. Every process is started here and stopped by its id.
"""

import json
import os
import signal
import subprocess
import sys
import tempfile
import time

LUDO, SERVER = sys.argv[1], sys.argv[2]
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


class Server:
    def __init__(self, folder):
        self.folder = folder
        self.port = 0
        self.proc = None

    def start(self):
        port_file = os.path.join(self.folder, "port")
        if os.path.exists(port_file):
            os.remove(port_file)
        self.proc = subprocess.Popen(
            [SERVER, "--port", str(self.port), "--host", "127.0.0.1", "--data-dir",
             os.path.join(self.folder, "data"), "--port-file", port_file,
             "--computer-delay-ms", "30"],
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.folder, "server.log"), "a"))
        end = time.time() + 20
        while time.time() < end and not os.path.exists(port_file):
            if self.proc.poll() is not None:
                raise RuntimeError("ludo-server did not start: see " + self.folder + "/server.log")
            time.sleep(0.05)
        with open(port_file) as f:
            self.port = int(f.read().strip())

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait(10)

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()

    @property
    def url(self):
        return "ws://127.0.0.1:%d/ws" % self.port


class Client:
    """A headless game with a data folder of its own, fed its script line by line."""

    def __init__(self, folder, name, server):
        self.data = os.path.join(folder, name)
        os.makedirs(self.data, exist_ok=True)
        self.proc = subprocess.Popen(
            [LUDO, "--headless", "--no-ads", "--data-dir", self.data, "--server", server.url,
             "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, text=True, bufsize=1)

    def send(self, *lines):
        for line in lines:
            self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def state(self):
        """The client's `online state` (after what was sent before it has run)."""
        self.send("online state")
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("client ended: " + self.proc.stderr.read())
            if line.startswith("{"):
                return json.loads(line)

    def finish(self, timeout=240):
        self.proc.stdin.close()
        try:
            self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        return self.proc.returncode, self.proc.stderr.read()

    def kill(self):
        self.proc.kill()
        self.proc.wait(10)


def room_with_two_persons(folder, server, tag):
    host = Client(folder, tag + "-host", server)
    host.send("online create red,blue,yellow yellow=easy name=Host", "online wait online 10")
    code = host.state()["code"]
    guest = Client(folder, tag + "-guest", server)
    guest.send("online join " + code.lower() + " name=Guest", "online wait online 10")
    host.send("online wait seats=2 10", "online start", "online wait playing 10")
    return host, guest, code


def main():
    with tempfile.TemporaryDirectory(prefix="ludo-online-") as folder:
        server = Server(folder)
        server.start()
        try:
            # A room played to its end by both persons.
            host, guest, code = room_with_two_persons(folder, server, "a")
            check(len(code) == 6, "the room has a six-character code")
            host.send("online play 300")
            guest.send("online wait playing 10", "online play 300")
            a, b = host.state(), guest.state()
            check(a.get("phase") == "over" and b.get("phase") == "over", "both see the match over")
            check(a.get("position") == b.get("position"), "both end on the same position")
            check(a.get("lastEvent") == b.get("lastEvent"), "both applied every event")
            check(a.get("dice", {}).get("verified") is True and
                  a["dice"]["sentence"].startswith("all ") and
                  a["dice"]["sentence"].endswith(" rolls verified against the revealed seed"),
                  "the dice are verified: " + str(a.get("dice")))
            # A join of that started room, and of a code nobody has.
            late = Client(folder, "late", server)
            late.send("online join " + code, "online wait error 10")
            check(late.state().get("error") == "started", "a started room says so")
            late.send("online join ZZZZZ2", "online wait error 10")
            s = late.state()
            check(s.get("error") == "unknown-room" and
                  s.get("errorMessage") == "There is no room with that code.",
                  "a wrong code says so")
            for c in (host, guest, late):
                rc, err = c.finish()
                check(rc == 0, "client ended cleanly " + err.strip()[-300:])

            # A client killed mid-match resumes its stored seat after a restart; the
            # server killed and restarted meanwhile loses nothing.
            host, guest, code = room_with_two_persons(folder, server, "b")
            guest.send("online play 300")
            host.send("online play 300")
            time.sleep(4)  # some turns into the match
            host.kill()
            server.kill()
            server.start()  # the same port: the clients come back to it
            host = Client(folder, "b-host", server)
            host.send("online resume", "online wait online 20", "online play 300")
            a, b = host.state(), guest.state()
            check(a.get("seat") == "red" and a.get("code") == code, "the restarted client took its seat again")
            check(a.get("phase") == "over" and b.get("phase") == "over",
                  "the match went on to its end after the kills: %s / %s" % (a.get("phase"), b.get("phase")))
            check(a.get("position") == b.get("position") and a.get("lastEvent") == b.get("lastEvent"),
                  "both ended on the same events")
            check(b.get("dice", {}).get("verified") is True, "the dice still verify")
            for c in (host, guest):
                rc, err = c.finish()
                check(rc == 0, "client ended cleanly " + err.strip()[-300:])
        finally:
            server.stop()
    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
