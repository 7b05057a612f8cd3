#!/usr/bin/env python3
"""The match scene played online: a real ludo-server on loopback and two headless game
clients that play a two-colour room through the board (taps on the die and the pieces,
the server's rolls and moves shown on it), their game clocks running ten times the wall
clock's pace so that the animations take seconds.

  online_board.py LUDO LUDO_SERVER

In one match: the guest's link cut for 10 s, after which its board catches up; then the
guest's game and the server killed (SIGKILL), the server started again, and the guest's
game started again taking its seat back through "Resume match": both boards carry on to
the end.
Checked at the end: every move each board played is the server's move of that event
(from the host's view of the events), none is played twice, the host's board played
every move it received, and both boards, both room views and the server agree on where
every piece stands.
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
PACE = "pace=10"


def board_pieces(state):
    """The board's pieces of the colours in play."""
    pieces = state.get("board", {}).get("pieces", {})
    return {c: pieces.get(c) for c in state.get("position", {}).get("pieces", {})}


def main():
    with tempfile.TemporaryDirectory(prefix="ludo-online-board-") as folder:
        server = Server(folder)
        server.start()
        host = guest = None
        try:
            host = Client(folder, "host", server)
            host.send("online create red,green name=Host turn=10 hold=15",
                      "online wait online 10")
            code = host.state()["code"]
            guest = Client(folder, "guest", server)
            guest.send("online join " + code + " name=Guest", "online wait online 10")
            host.send("online wait seats=2 10", "online start", "online wait playing 10",
                      "online board")
            guest.send("online wait playing 10", "online board")
            s = host.state()
            check(s.get("board", {}).get("active") is True, "the host's board plays the room")

            host.send("online tap 240 " + PACE)
            # The guest plays a while, loses its link for 10 s, then plays on.
            guest.send("online tap 60 %s until=60" % PACE, "online cut 10")
            cut = guest.state()
            check(cut.get("status") == "reconnecting" and cut.get("problem") == "the link was cut",
                  "the guest's link was down for the cut: %s" % cut.get("problem"))
            check(cut.get("phase") == "playing", "the match went on meanwhile")
            guest.send("online tap 60 %s until=%d" % (PACE, cut["lastEvent"] + 30))
            caught_up = guest.state()
            check(caught_up.get("board", {}).get("lastEvent") == caught_up.get("lastEvent"),
                  "the guest's board caught up after the cut")
            # The guest's game killed, the server killed and started again (the same
            # port); the guest started again takes its seat back through "Resume match".
            guest.kill()
            server.kill()
            server.start()
            guest = Client(folder, "guest", server)
            guest.send("wait 1", "click @op:ResumeMatch", "online wait online 20",
                       "online tap 240 " + PACE)
            a, b = host.state(), guest.state()
            # An emote picked on the host's board reaches the guest's, and nobody answers
            # by itself as in a local match.
            host.send("call @SceneController displayGifImageP1 5", "wait 3")
            host_emote = host.state()
            time.sleep(1)  # on its way to the guest, whose frames then take it
            guest.send("wait 1")
            guest_emote = guest.state()
            check(guest_emote["board"].get("othersEmote") == 5,
                  "the guest's board shows the host's emote: %s" % guest_emote["board"].get("othersEmote"))
            check(host_emote["board"].get("othersEmote") == -1,
                  "no made-up answer on the host's board: %s" % host_emote["board"].get("othersEmote"))
            check(a.get("phase") == "over" and b.get("phase") == "over",
                  "both boards played the match to its end: %s / %s" % (a.get("phase"), b.get("phase")))
            reference = {m[0]: m for m in a.get("moves", [])}
            check(len(reference) > 20, "the host saw the server's moves (%d)" % len(reference))
            for name, s in (("host", a), ("guest", b)):
                board = s.get("board", {})
                moves = board.get("moves", [])
                wrong = [m for m in moves if reference.get(m[0]) != m]
                check(not wrong, "every move the %s's board played is the server's: %s" % (name, wrong[:3]))
                seqs = [m[0] for m in moves]
                check(seqs == sorted(set(seqs)), "the %s's board played no move twice" % name)
                check(board_pieces(s) == s["position"]["pieces"],
                      "the %s's board stands where its room view does: %s / %s"
                      % (name, board_pieces(s), s["position"]["pieces"]))
                check(board.get("lastEvent") == s.get("lastEvent"),
                      "the %s's board showed every event" % name)
            check([m[0] for m in a["board"]["moves"]] == sorted(reference),
                  "the host's board played every move it was sent")
            check(a["position"] == b["position"], "both end on the same position")
            seen = caught_up.get("moves", [])
            check(len(seen) > 0 and seen == a.get("moves", [])[:len(seen)],
                  "the guest was sent every move it missed while cut off")
            check(b.get("seat") == "green" and b.get("code") == code,
                  "the restarted guest took its seat back through Resume match")
            check(a.get("dice", {}).get("verified") is True, "the dice verify: " + str(a.get("dice")))
            for name, s in (("host", a), ("guest", b)):
                lines = s["board"].get("lines", {})
                check(lines.get("verdict") == s["dice"]["sentence"],
                      "the %s's Dice panel says %r" % (name, lines.get("verdict")))
                check(lines.get("room") == "Room " + code and
                      lines.get("commitment", "").startswith("The room's dice: commitment "),
                      "the %s's board shows the room and its commitment: %s" % (name, lines))
            check(a["board"]["lines"]["seats"][0] == "You" and
                  a["board"]["lines"]["seats"][1] == "Online",
                  "the host's panels say who is there: %s" % a["board"]["lines"]["seats"])
            for c in (host, guest):
                rc, err = c.finish(60)
                check(rc == 0, "client ended cleanly " + err.strip()[-300:])
        finally:
            for c in (host, guest):
                if c and c.proc.poll() is None:
                    c.kill()
            server.stop()
    op.end_with_verdict()


if __name__ == "__main__":
    main()
