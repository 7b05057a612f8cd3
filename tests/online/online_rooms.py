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

import os
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import online_processes as op  # noqa: E402
from online_processes import Client, Server, check  # noqa: E402

op.use(sys.argv[1], sys.argv[2])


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
    op.end_with_verdict()


if __name__ == "__main__":
    main()
