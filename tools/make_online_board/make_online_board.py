#!/usr/bin/env python3
"""Writes Assets/Scenes/Ludo.d/online_board.json, the match scene's side of online play
(docs/scene-format.md): the "Online Board" object that plays a room's match on the board
when the scene was entered for one (online/online_board.h). Every object is tagged
"Extra"; in a local match none of them shows or does anything.

Run from anywhere:  python3 tools/make_online_board/make_online_board.py
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "make_board"))
from scene_writer import Scene, component, run_maker  # noqa: E402

TAG = "Extra"


def build():
    scene = Scene()
    scene.add("online-board", "Online Board", (0, 0), (0, 0),
              [component("OnlineBoard", gameManager="game-manager")], tag=TAG)
    return scene


if __name__ == "__main__":
    run_maker(build, os.path.join("Ludo.d", "online_board.json"),
              "Writes the match scene's online board drop-in.")
