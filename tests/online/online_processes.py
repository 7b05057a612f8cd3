"""The processes of the online tests: a real ludo-server on loopback (a free port, its own
data folder) and headless game clients fed their scripts line by line. Every process is
started here and stopped by its id.
"""

import json
import os
import signal
import subprocess
import sys
import time

LUDO = SERVER = None  # set by the test from its command line
failures = []


def use(ludo, server):
    global LUDO, SERVER
    LUDO, SERVER = ludo, server


def end_with_verdict():
    """Exits 1 when a check failed."""
    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)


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


