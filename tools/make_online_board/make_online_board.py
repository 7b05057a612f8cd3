#!/usr/bin/env python3
"""Writes Assets/Scenes/Ludo.d/top_online_board.json, the match scene's side of online play
(docs/scene-format.md): the "Online Board" object that plays a room's match on the board
when the scene was entered for one (online/online_board.h), the line under each profile
panel's name saying who is there (online, away with the seat's countdown, the computer
covering), the room's line under the title (its code, the link, spectators, the dice
when they fail their check) and, in the Dice panel, the room's commitment and the check
of the dice at the match's end. Every object is tagged "Extra" and shows nothing in a
local match (the lines stay empty, the Dice panel is as it was). Text is 22 scene units or more (12 CSS px on a
390-px-wide phone). The file sorts after top_layer.json, whose Dice panel it adds to; its
lines hang under objects that are there already (the panels, the HUD's holder, the Dice
panel's box), so they are drawn where those are, under the dialogs that cover them.

Run from anywhere:  python3 tools/make_online_board/make_online_board.py
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "make_board"))
from make_board import WIDTH  # noqa: E402
from scene_writer import Scene, component, label, run_maker  # noqa: E402

sys.path.insert(0, os.path.join(HERE, "..", "make_extras"))
from make_extras import DICE_PANEL_HEIGHT, SMALL_TEXT  # noqa: E402

TAG = "Extra"
SEAT_LINE_Y = 18  # in the panel, under its name (lifted to NAME_Y in an online match)
NAME_Y = -14
DICE_BOX_GROWTH = 52  # scene units the Dice panel's box grows by in an online match
ORDER = ["red", "green", "blue", "yellow"]  # the board's lists' order
WORDS = {"red": "Red", "green": "Green", "blue": "Blue", "yellow": "Yellow"}


def build():
    scene = Scene()
    seat_lines = []
    for key in ORDER:
        word = WORDS[key]
        # Under the colour's name, on the name's side of the 220 x 120 panel.
        side = 52 if key in ("red", "yellow") else -52
        # The name is lifted by the board in an online match to make room for the line.
        seat_lines.append(scene.add(
            "online-seat-" + key, word + " Online Seat", (side, SEAT_LINE_Y), (124, 26), [label("", SMALL_TEXT, "#FFFFFF", bold=True)], parent=key + "-profile",
            tag=TAG))
    room = scene.add("online-room-line", "Online Room Line", (WIDTH / 2, 112), (220, 28),
                     [label("", SMALL_TEXT, "#FFD54F", bold=True)], parent="hud-controls",
                     tag=TAG)
    link = scene.add("online-link-line", "Online Link Line", (WIDTH / 2, 142), (220, 28),
                     [label("", SMALL_TEXT, "#FFFFFF")], parent="hud-controls", tag=TAG)
    # In an online match the Dice panel's statement gives the room's commitment, and the
    # box grows at the bottom for the check of the dice under its fit sentence.
    verdict = scene.add("online-dice-verdict", "Online Dice Verdict",
                        (0, DICE_PANEL_HEIGHT / 2 + DICE_BOX_GROWTH / 2 - 22), (660, 26),
                        [label("", SMALL_TEXT, "#00695C", bold=True)], parent="dice-box",
                        tag=TAG)
    scene.add("online-board", "Online Board", (0, 0), (0, 0),
              [component("OnlineBoard", gameManager="game-manager", seatLines=seat_lines,
                         turnBadges=[key + "-turn-badge-text" for key in ORDER],
                         names=[key + "-profile-name" for key in ORDER], nameLift=NAME_Y,
                         roomLine=room, linkLine=link, commitmentLine="dice-statement",
                         verdictLine=verdict, diceBox="dice-box",
                         diceBoxGrowth=DICE_BOX_GROWTH, emotes="scene-controller")],
              tag=TAG)
    return scene


if __name__ == "__main__":
    run_maker(build, os.path.join("Ludo.d", "top_online_board.json"),
              "Writes the match scene's online board drop-in.")
