#!/usr/bin/env python3
"""Writes the drop-ins that give the scenes their sounds and the match its looks:

- Assets/Scenes/Ludo.d/presentation.json: the match's sound effects; a light and a
  "YOUR TURN" badge on each player's panel; a dark and a white edge round each yard's
  turn frame, so that it reads on every colour; a bobbing mark over every piece that
  may move (shown exactly while its highlight border is, drawn over every piece); the tumbling die over the die and the grey cover over it once the match is
  decided; a count on the top piece of every stack; "No move" on a panel whose roll
  gave no move; four pawns that show captured pieces flying home; a pool of sparks drawn
  over everything, and one behind the match-over card; the places on that card; the radio's track title; and
  the MatchPresentation and RadioDisplay components that drive them.
- Assets/Scenes/<scene>.d/sounds.json for the menu, the shell and the track scene: the
  sound effects (every button tap is heard).

The match scene's ids come from make_board.py, the radio's and the emotes' from
Ludo.d/emotes.json.

Run from anywhere:  python3 tools/make_board/make_presentation.py
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
from make_board import (CELL, COLOURS, DIE_SIZE, PANEL_H, PANEL_X, PIECE_SIZE, PIP_STEP,  # noqa: E402
                        WIDTH)
from scene_writer import Scene, component, image, label, shade  # noqa: E402

# Colours in the order the presentation's lists take them (the match's own order).
ORDER = ["red", "green", "blue", "yellow"]
BY_KEY = {key: (token, word, fill) for key, token, word, fill, *_ in COLOURS}
SPARKS = 48
GHOSTS = 4
FRAME = 6 * CELL + 10  # the turn frame's side (make_board.add_turn_frames)


def sound_effects(scene):
    scene.add("sound-effects", "Sound Effects", (0, 0), (0, 0), [component("SoundEffects")])


def turn_lights(scene):
    """A bright rim on the panel of the colour to play, with a badge on its lower edge."""
    for key in ORDER:
        token, word, fill = BY_KEY[key]
        # A steady rim on the panel's own edge (the die's place beside it stays clear);
        # the badge breathes.
        light = scene.add(key + "-turn-light", word + " Turn Light", (0, 0),
                          (224, PANEL_H[key] + 4),
                          [image("roundrect", "#00000000", cornerRadius=24, outline="#FFFFFF",
                                 outlineWidth=6)],
                          parent=key + "-profile", active=False)
        # A tab on the panel's lower edge: the board's side for the top panels, and for
        # the bottom ones the side clear of the Dice and Settings buttons above them (and
        # still above the banner ad's strip).
        badge = scene.add(key + "-turn-badge", word + " Turn Badge", badge_place(key), BADGE_SIZE,
                          [image("roundrect", "#FFFFFF", cornerRadius=17, outline=shade(fill, 0.6),
                                 outlineWidth=3, pulse=True)], parent=light)
        scene.add(key + "-turn-badge-text", word + " Turn Badge Text", (0, 0), BADGE_SIZE,
                  [label("YOUR TURN", 23, shade(fill, 0.45), bold=True)], parent=badge)


BADGE_SIZE = (164, 38)


def badge_place(key):
    """Where a panel's badge sits: on its lower edge (a little inside it on the bottom
    panels, which stand on the banner ad's strip), under the name rather than the avatar."""
    towards_name = 20 if PANEL_X[key] < WIDTH / 2 else -20
    return (towards_name, PANEL_H[key] / 2 + (2 if PANEL_H[key] >= 120 else -14))


def no_move_badges(scene):
    """"No move" where the turn badge sits, shown a moment when a roll gives no move."""
    badges = []
    for key in ORDER:
        token, word, fill = BY_KEY[key]
        badge = scene.add(key + "-no-move", word + " No Move", badge_place(key), BADGE_SIZE,
                          [image("roundrect", "#37474F", cornerRadius=17, outline="#FFFFFF",
                                 outlineWidth=3)], parent=key + "-profile", active=False)
        scene.add(key + "-no-move-text", word + " No Move Text", (0, 0), BADGE_SIZE,
                  [label("No move", 23, "#FFFFFF", bold=True)], parent=badge)
        badges.append(badge)
    return badges


def stack_badges(scene):
    """A count on the top piece of every stack, in the order the pieces are drawn
    (make_board.COLOURS), on the piece's upper right."""
    badges = []
    for key, *_ in COLOURS:
        for n in range(1, 5):
            badge = scene.add("%s-%d-stack" % (key, n), "Stack Count", (16, -18), (30, 30),
                              [image("circle", "#212121", outline="#FFFFFF", outlineWidth=2)],
                              parent="%s-%d" % (key, n), active=False)
            scene.add(badge + "-text", "Stack Count Text", (0, 0), (30, 30),
                      [label("", 23, "#FFFFFF", bold=True)], parent=badge)
            badges.append(badge)
    scene.add("stack-badges", "Stack Badges", (0, 0), (0, 0),
              [component("StackBadges", badges=badges)])


def frame_edges(scene):
    """A dark edge outside and a white line inside the gold turn frame."""
    for key in ORDER:
        token, word, fill = BY_KEY[key]
        scene.add("frame-%s-edge" % key, word + " Turn Frame Edge", (0, 0), (FRAME + 14, FRAME + 14),
                  [image("roundrect", "#00000000", cornerRadius=14, outline="#1B2430",
                         outlineWidth=5, pulse=True)], parent="frame-" + key)
        scene.add("frame-%s-inner" % key, word + " Turn Frame Inner", (0, 0), (FRAME - 14, FRAME - 14),
                  [image("roundrect", "#00000000", cornerRadius=8, outline="#FFFFFF",
                         outlineWidth=3, pulse=True)], parent="frame-" + key)


def move_marks(scene):
    """A down-pointing mark over each piece that may move, shown while its highlight is.
    The marks are kept together after every piece (under the HUD's first holder, below
    the pickers and dialogs), so that the piece on the square above never hides one;
    each stands at its offset from its highlight. Returns the marks and their owners."""
    holder = scene.add("move-marks", "Move Marks", (0, 0), (0, 0), parent="hud-controls")
    marks, owners = [], []
    for key in ORDER:
        for n in range(1, 5):
            border = "%s-%d-border" % (key, n)
            marks.append(scene.add(border + "-mark", "Move Mark", (0, -42), (30, 26), [
                image("polygon", "#FFC107", points=[[-15, -11, 0], [15, -11, 0], [0, 13, 0]],
                      outline="#263238", outlineWidth=3)], parent=holder, active=False))
            owners.append(border)
    return marks, owners


def die_tumble(scene):
    tumble = "dice-tumble"
    pips = ["%s-pip-%d" % (tumble, i) for i in range(9)]
    scene.add(tumble, "Dice Tumble", (0, 0), (DIE_SIZE, DIE_SIZE), [
        image("roundrect", "#FFFFFF", cornerRadius=16, outline="#37474F", outlineWidth=3),
        component("DieTumble", pips=pips, pipSpacing=PIP_STEP),
    ], parent="dice", active=False)
    for i, pip in enumerate(pips):
        scene.add(pip, "Tumble Pip", ((i % 3 - 1) * PIP_STEP, (i // 3 - 1) * PIP_STEP), (16, 16),
                  [image("circle", "#263238")], parent=tumble)
    # Over the die once the match is decided: it is greyed out, so that nobody takes
    # it for a die still in play. It lets taps through: the die keeps answering them
    # as the rules have it (a roll then shows its face and nothing else happens).
    scene.add("dice-lock", "Dice Lock", (0, 0), (DIE_SIZE + 6, DIE_SIZE + 6),
              [image("roundrect", "#263238B3", cornerRadius=18)],
              parent="dice", active=False)
    return tumble


def ghosts(scene):
    return [scene.add("capture-ghost-%d" % n, "Captured Piece", (0, 0), PIECE_SIZE,
                      [image("pawn", "#FFFFFF")], parent="hud", active=False)
            for n in range(GHOSTS)]


def sparks(scene, oid="sparks", parent=None, count=SPARKS):
    """A pool of sparks; drawn where its holder is in the scene (by default over everything)."""
    scene.add(oid, "Sparks", (0, 0), (0, 0), [
        component("Bursts", sparks=["%s-%d" % (oid[:-1], n) for n in range(count)])], parent=parent)
    for n in range(count):
        shape = "star" if n % 3 == 0 else "circle"
        size = 22 if shape == "star" else 14
        scene.add("%s-%d" % (oid[:-1], n), "Spark", (0, 0), (size, size), [image(shape, "#FFFFFF")],
                  parent=oid, active=False)
    return oid


def match_over_places(scene):
    """The stars beside the winners and the places, one line each, on the match-over card
    (its panel is 640 x 700, make_board.py)."""
    for side, x in (("left", -268), ("right", 268)):
        scene.add("match-over-star-" + side, "Match Over Star", (x, -270), (46, 46),
                  [image("star", "#FFD54F", outline="#FF8F00", outlineWidth=2)],
                  parent="match-over-panel")
    return scene.add("match-over-places", "Match Over Places", (0, -80), (520, 230),
                     [label("", 34, "#3E2723", bold=True)], parent="match-over-panel")


def radio_title(scene):
    # Beside the radio's buttons, in the bar (Ludo.d/emotes.json), over two lines when long.
    scene.add("radio-title", "Radio Track", (124, 0), (168, 76),
              [label("", 23, "#CFD8DC", align="left")], parent="radio-bar")
    scene.add("radio-display", "Radio Display", (0, 0), (0, 0), [
        component("RadioDisplay", controller="scene-controller", playIcons=["radio-play-arrow"],
                  pauseIcons=["radio-pause-bar-1", "radio-pause-bar-2"], title="radio-title")])


def match_presentation():
    scene = Scene()
    sound_effects(scene)
    turn_lights(scene)
    no_moves = no_move_badges(scene)
    stack_badges(scene)
    frame_edges(scene)
    marks, owners = move_marks(scene)
    tumble = die_tumble(scene)
    pawns = ghosts(scene)
    places = match_over_places(scene)
    radio_title(scene)
    sparks(scene)
    # The match-over confetti, behind the card so that it never covers its words.
    celebration = sparks(scene, "match-over-sparks", parent="match-over-behind", count=24)
    scene.add("match-presentation", "Match Presentation", (0, 0), (0, 0), [
        component("MatchPresentation", gameManager="game-manager", tumble=tumble, bursts="sparks",
                  ghosts=pawns, turnLights=[key + "-turn-light" for key in ORDER],
                  winScreens=[key + "-screen" for key in ORDER], moveMarks=marks, markOwners=owners,
                  dieLock="dice-lock", matchOver="match-over", places=places,
                  celebration=celebration, noMoveBadges=no_moves)])
    return scene


def sounds_only():
    scene = Scene()
    sound_effects(scene)
    return scene


def main():
    scenes = os.path.join(ROOT, "Assets", "Scenes")
    outputs = [("Ludo", "presentation.json", match_presentation())]
    outputs += [(name, "sounds.json", sounds_only()) for name in ("Main Menu", "MainMenu", "Zentor 1")]
    for scene_name, file_name, scene in outputs:
        folder = os.path.join(scenes, scene_name + ".d")
        os.makedirs(folder, exist_ok=True)
        scene.write(os.path.join(folder, file_name))
        print("wrote", os.path.join(folder, file_name))


if __name__ == "__main__":
    main()
