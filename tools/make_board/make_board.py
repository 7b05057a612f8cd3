#!/usr/bin/env python3
"""Writes the match scene, Assets/Scenes/Ludo.json, from the board's geometry.

The board is a 15 x 15 grid of 44-unit cells, centred in the 720-unit-wide portrait
layout. The yards sit in the four corners, seats clockwise in the turn order red
(top left), blue (top right), green (bottom right), yellow (bottom left), so red and
green face each other; pieces travel clockwise.

The track is 52 squares around the cross. Each colour's movement path is its start
square, the next 50 track squares, its 5 home-column squares and its house: 57
elements. The 8 safe squares (each start square and the square 8 ahead of it) are
named "Star"; every other square has a name of its own. Every square carries the tag
"Blocks" and a box trigger a margin smaller than its cell, and every piece a small
circle trigger, so that a piece at rest, or passing a corner, touches only its square.

Run from anywhere:  python3 tools/make_board/make_board.py [--out PATH]
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_writer import (Scene, button, component, image, label, run_maker, shade,  # noqa: E402
                          text_button)

WIDTH, HEIGHT = 720, 1280
CELL = 44
GRID = 15
BOARD_LEFT = (WIDTH - GRID * CELL) / 2   # 30
BOARD_TOP = 300
SQUARE_TRIGGER = CELL - 12               # box 32 x 32: 6 units clear of each cell edge
PIECE_TRIGGER_RADIUS = 6
TRACK_LENGTH = 52
SAFE_AHEAD = 8

# Seats in turn order; "start" is the index of the colour's start square on the track,
# numbered clockwise from red's start.
COLOURS = [
    # key, token, word, fill, yard corner (row, col of its top-left cell), start index
    ("red", "RED", "Red", "#E53935", (0, 0), 0),
    ("blue", "BLUE", "Blue", "#1E88E5", (0, 9), 13),
    ("green", "GREEN", "Green", "#43A047", (9, 9), 26),
    ("yellow", "YELLOW", "Yellow", "#FDD835", (9, 0), 39),
]
NUMBER_WORDS = ["One", "Two", "Three", "Four"]
# A piece's rectangle is a little wider than a cell (the pawn drawn in it is narrower),
# with a dark edge that keeps it clear of every square's colour, its own included
# (tools/colour_check: pieces).
PIECE_SIZE = (48, 54)
PIECE_EDGE = "#1A1A1A"


def cell_centre(row, col):
    return (BOARD_LEFT + CELL * col + CELL / 2, BOARD_TOP + CELL * row + CELL / 2)


def track_cells():
    """The 52 track cells (row, col), clockwise from red's start square."""
    cells = []
    cells += [(6, c) for c in range(1, 6)]          # left arm, top row, going right
    cells += [(r, 6) for r in range(5, -1, -1)]     # top arm, left column, going up
    cells += [(0, 7)]
    cells += [(r, 8) for r in range(0, 6)]          # top arm, right column, going down
    cells += [(6, c) for c in range(9, 15)]         # right arm, top row, going right
    cells += [(7, 14)]
    cells += [(8, c) for c in range(14, 8, -1)]     # right arm, bottom row, going left
    cells += [(r, 8) for r in range(9, 15)]         # bottom arm, right column, going down
    cells += [(14, 7)]
    cells += [(r, 6) for r in range(14, 8, -1)]     # bottom arm, left column, going up
    cells += [(8, c) for c in range(5, -1, -1)]     # left arm, bottom row, going left
    cells += [(7, 0), (6, 0)]
    assert len(cells) == TRACK_LENGTH and len(set(cells)) == TRACK_LENGTH
    return cells


def home_column_cells(key):
    """The colour's five home-column cells, from the track towards the centre."""
    return {
        "red": [(7, c) for c in range(1, 6)],
        "blue": [(r, 7) for r in range(1, 6)],
        "green": [(7, c) for c in range(13, 8, -1)],
        "yellow": [(r, 7) for r in range(13, 8, -1)],
    }[key]


# The centre square (3 x 3 cells) is split into four triangles, one house per colour,
# each pointing from the side its home column comes in by towards the middle.
CENTRE = cell_centre(7, 7)
HALF = 1.5 * CELL
HOUSE_CORNERS = {
    "red": [(-HALF, -HALF), (-HALF, HALF), (0, 0)],
    "blue": [(-HALF, -HALF), (HALF, -HALF), (0, 0)],
    "green": [(HALF, -HALF), (HALF, HALF), (0, 0)],
    "yellow": [(-HALF, HALF), (HALF, HALF), (0, 0)],
}
# The arrow into each home column, pointing along the column (corners relative to the
# square's centre).
ARROW_POINTS = {
    "red": [(-9, -12), (12, 0), (-9, 12)],
    "blue": [(-12, -9), (12, -9), (0, 12)],
    "green": [(9, -12), (-12, 0), (9, 12)],
    "yellow": [(-12, 9), (12, 9), (0, -12)],
}


def house_centre(key):
    pts = HOUSE_CORNERS[key]
    return (CENTRE[0] + sum(p[0] for p in pts) / 3, CENTRE[1] + sum(p[1] for p in pts) / 3)


def yard_centre(corner):
    row, col = corner
    return (BOARD_LEFT + CELL * (col + 3), BOARD_TOP + CELL * (row + 3))


def home_positions(corner):
    """The four home circles of a yard, one cell diagonally from its centre."""
    cx, cy = yard_centre(corner)
    return [(cx - CELL, cy - CELL), (cx + CELL, cy - CELL), (cx - CELL, cy + CELL),
            (cx + CELL, cy + CELL)]


def safe_indexes():
    return {start + d for *_, start in COLOURS for d in (0, SAFE_AHEAD)}


def square_trigger():
    return component("TriggerArea", shape="box", width=SQUARE_TRIGGER, height=SQUARE_TRIGGER)


def add_board(scene):
    """Board base, yards, track, home columns and houses; returns the squares' ids."""
    side = GRID * CELL
    mid = (BOARD_LEFT + side / 2, BOARD_TOP + side / 2)
    scene.add("board-shadow", "Board Shadow", (mid[0] + 4, mid[1] + 8), (side + 24, side + 24),
              [image("roundrect", "#0000004D", cornerRadius=22)])
    scene.add("board-frame", "Board Frame", mid, (side + 20, side + 20),
              [image("roundrect", "#5D4037", cornerRadius=20, outline="#3E2723", outlineWidth=4)])
    scene.add("board", "Board", mid, (side, side), [image("rect", "#FAFAFA")])

    for key, token, word, fill, corner, start in COLOURS:
        yc = yard_centre(corner)
        yard = scene.add(key + "-yard", word + " Yard", yc, (6 * CELL, 6 * CELL),
                         [image("rect", fill, outline=shade(fill, 0.7), outlineWidth=3)])
        scene.add(key + "-yard-inner", word + " Yard Inner", (0, 0), (4 * CELL + 8, 4 * CELL + 8),
                  [image("roundrect", "#FFFFFF", cornerRadius=18, outline=shade(fill, 0.7),
                         outlineWidth=3)], parent=yard)
        for n, (hx, hy) in enumerate(home_positions(corner)):
            scene.add("%s-home-circle-%d" % (key, n + 1), "%s Home Circle %d" % (word, n + 1),
                      (hx - yc[0], hy - yc[1]), (58, 58),
                      [image("circle", shade(fill, 1.35), outline=shade(fill, 0.8),
                             outlineWidth=3)], parent=yard)

    squares = {}
    safe = safe_indexes()
    starts = {start: (key, fill) for key, _, _, fill, _, start in COLOURS}
    arrows = {(start - 2) % TRACK_LENGTH: (key, fill) for key, _, _, fill, _, start in COLOURS}
    for i, (row, col) in enumerate(track_cells()):
        oid = "track-%d" % i
        name = "Star" if i in safe else "Track %d" % (i + 1)
        fill = starts[i][1] if i in starts else "#FFFFFF"
        scene.add(oid, name, cell_centre(row, col), (CELL, CELL),
                  [image("rect", fill, outline="#9E9E9E", outlineWidth=1), square_trigger()],
                  tag="Blocks")
        if i in safe:
            star_colour = "#FFFFFF" if i in starts else "#90A4AE"
            scene.add(oid + "-star", "Safe Mark", (0, 0), (CELL - 8, CELL - 8),
                      [image("star", star_colour, outline=shade(star_colour, 0.7),
                             outlineWidth=1.5)], parent=oid)
        if i in arrows:
            key, fill = arrows[i]
            scene.add(oid + "-arrow", "Home Arrow", (0, 0), (CELL - 16, CELL - 16),
                      [image("polygon", fill, points=[[x, y, 0] for x, y in ARROW_POINTS[key]],
                             outline=shade(fill, 0.7), outlineWidth=1)], parent=oid)
        squares[i] = oid

    columns = {}
    for key, token, word, fill, corner, start in COLOURS:
        ids = []
        for n, (row, col) in enumerate(home_column_cells(key)):
            oid = "%s-home-%d" % (key, n + 1)
            scene.add(oid, "%s Home %d" % (word, n + 1), cell_centre(row, col), (CELL, CELL),
                      [image("rect", fill, outline=shade(fill, 0.7), outlineWidth=1),
                       square_trigger()], tag="Blocks")
            ids.append(oid)
        hc = house_centre(key)
        points = [[CENTRE[0] + x - hc[0], CENTRE[1] + y - hc[1], 0]
                  for x, y in HOUSE_CORNERS[key]]
        house = key + "-house"
        scene.add(house, word + " House", hc, (2 * HALF, 2 * HALF),
                  [image("polygon", fill, points=points, outline=shade(fill, 0.7),
                         outlineWidth=2), square_trigger()], tag="Blocks")
        columns[key] = ids + [house]

    paths = {}
    for key, token, word, fill, corner, start in COLOURS:
        track = [squares[(start + d) % TRACK_LENGTH] for d in range(51)]
        paths[key] = track + columns[key]
        assert len(paths[key]) == 57
    return paths


# The bottom panels sit under the row of the Dice button, the radio and Settings, and
# clear of the banner ad's strip (the bottom 100 units); they are a little lower than
# the top ones.
PANEL_Y = {"red": 190, "blue": 190, "green": 1116, "yellow": 1116}
PANEL_H = {"red": 120, "blue": 120, "green": 104, "yellow": 104}
PANEL_X = {"red": 140, "blue": 580, "green": 580, "yellow": 140}
ANCHOR_X = {"red": 300, "blue": 420, "green": 420, "yellow": 300}


# How dark each panel is against its colour: yellow goes darker so its white name keeps
# a text contrast of 4.5:1.
PANEL_SHADE = {"yellow": 0.5}


def add_panels(scene):
    """Each colour's profile panel with its avatar slot, and its die anchor."""
    for key, token, word, fill, corner, start in COLOURS:
        panel = scene.add(key + "-profile", word + " Profile", (PANEL_X[key], PANEL_Y[key]),
                          (220, PANEL_H[key]),
                          [image("roundrect", shade(fill, PANEL_SHADE.get(key, 0.55)),
                                 cornerRadius=22,
                                 outline=fill, outlineWidth=4)])
        slot_dx = -52 if key in ("red", "yellow") else 52
        rim = PANEL_H[key] - 28
        scene.add(key + "-avatar-rim", word + " Avatar Rim", (slot_dx, 0), (rim, rim),
                  [image("circle", "#FFFFFF")], parent=panel)
        scene.add("profileImg" + word, "profileImg" + word, (slot_dx, 0),
                  (rim * 64 / 92, rim * 70 / 92),
                  [image("pawn", fill)], parent=panel)
        scene.add(key + "-profile-name", word + " Name", (-slot_dx, 0), (110, 40),
                  [label(word.upper(), 28, "#FFFFFF", bold=True)], parent=panel)
        # The anchor only marks a place: an empty square there looked like a missing die.
        scene.add(key + "-dice-anchor", word + " Dice Anchor", (ANCHOR_X[key], PANEL_Y[key]),
                  (88, 88), [image("none")])


def add_turn_frames(scene):
    for key, token, word, fill, corner, start in COLOURS:
        scene.add("frame-" + key, word + " Turn Frame", yard_centre(corner),
                  (6 * CELL + 10, 6 * CELL + 10),
                  [image("roundrect", "#00000000", cornerRadius=10, outline="#FFD54F",
                         outlineWidth=7, pulse=True)], active=False)


PIP_LAYOUT = {
    1: [(0, 0)],
    2: [(-1, -1), (1, 1)],
    3: [(-1, -1), (0, 0), (1, 1)],
    4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
    5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
    6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)],
}
# At least 44 CSS px on a 390-px-wide phone (81 units), as every control a player taps.
DIE_SIZE = 84
PIP_STEP = 22


def add_die(scene):
    """The die (which takes the roll's click) with its six faces; it starts at red's
    anchor."""
    at = (ANCHOR_X["red"], PANEL_Y["red"])
    scene.add("dice", "Dice", at, (DIE_SIZE, DIE_SIZE), [
        image("roundrect", "#FFFFFF", cornerRadius=16, outline="#37474F", outlineWidth=3),
        button([("game-manager", "DiceRoll")]),
    ])
    scene.add("dice-hint", "Dice Hint", (0, 0), (DIE_SIZE, DIE_SIZE),
              [label("ROLL", 24, "#37474F", bold=True)], parent="dice")
    for n in range(1, 7):
        face = scene.add("dice-%d" % n, "Dice Face %d" % n, (0, 0), (DIE_SIZE, DIE_SIZE),
                         [image("roundrect", "#FFFFFF", cornerRadius=16, outline="#37474F",
                                outlineWidth=3)], parent="dice", active=False)
        for p, (dx, dy) in enumerate(PIP_LAYOUT[n]):
            scene.add("%s-pip-%d" % (face, p + 1), "Pip", (dx * PIP_STEP, dy * PIP_STEP), (16, 16),
                      [image("circle", "#C62828" if n == 1 else "#263238")], parent=face)


def add_pieces(scene):
    for key, token, word, fill, corner, start in COLOURS:
        for n, home in enumerate(home_positions(corner)):
            oid = "%s-%d" % (key, n + 1)
            scene.add(oid, "%s PLAYER %d" % (token, n + 1), home, PIECE_SIZE, [
                image("pawn", fill, outline=PIECE_EDGE, outlineWidth=3),
                # A tap within a cell of a piece that may move reaches it.
                button([("game-manager", "%sPlayer%dMovement" % (word, n + 1))],
                       interactable=False, reach=CELL),
                component("TriggerArea", shape="circle", radius=PIECE_TRIGGER_RADIUS),
                component(word + "Player" + NUMBER_WORDS[n]),
            ])
            scene.add(oid + "-border", "%s PLAYER %d Border" % (token, n + 1), (0, 0), (56, 56),
                      [image("ring", "#FFFFFF", outline="#FFFFFF", outlineWidth=5, pulse=True)],
                      parent=oid, active=False)


def add_win_screens(scene):
    for key, token, word, fill, corner, start in COLOURS:
        screen = scene.add(key + "-screen", word + " Win Screen", yard_centre(corner),
                           (6 * CELL, 6 * CELL),
                           [image("roundrect", "#000000A6", cornerRadius=12)], active=False)
        scene.add(key + "-screen-star", word + " Win Star", (0, -40), (120, 120),
                  [image("star", "#FFD54F", outline="#FF8F00", outlineWidth=3)], parent=screen)
        scene.add(key + "-screen-text", word + " Win Text", (0, 60), (240, 60),
                  [label("WINNER", 44, "#FFFFFF", bold=True)], parent=screen)


def add_top_bar(scene):
    scene.add("title", "Title", (WIDTH / 2, 56), (300, 70),
              [label("LUDO", 52, "#FFFFFF", bold=True)])
    text_button(scene, "leave-button", "Leave Button", (82, 56), (124, 82), "Leave",
                [("game-manager", "ExitMethod")], "#546E7A", font_size=26)


def add_dialog(scene, oid, name, title, message, buttons, panel_size=(560, 340), title_at=(-110, 60),
               message_y=-40, buttons_y=80, behind_panel=None):
    """A dialog over the whole screen: a backdrop that stops clicks, a panel (its size),
    a title (its y and height), a message (its y) and its buttons (their y), given as
    (id, caption, operation, fill). behind_panel: the id of an empty holder between the
    backdrop and the panel, for what is drawn behind the panel."""
    scene.add(oid, name, (WIDTH / 2, HEIGHT / 2), (WIDTH, HEIGHT),
              [image("rect", "#000000B3", blocksClicks=True)], active=False)
    if behind_panel:
        scene.add(behind_panel, name + " Behind", (0, 0), (0, 0), parent=oid)
    panel = scene.add(oid + "-panel", name + " Panel", (0, 0), panel_size,
                      [image("roundrect", "#FFFFFF", cornerRadius=28, outline="#5D4037",
                             outlineWidth=5)], parent=oid)
    scene.add(oid + "-title", name + " Title", (0, title_at[0]), (panel_size[0] - 60, title_at[1]),
              [label(title, 40, "#3E2723", bold=True)], parent=panel)
    scene.add(oid + "-message", name + " Message", (0, message_y), (500, 50),
              [label(message, 26, "#5D4037")], parent=panel)
    for n, (bid, caption, op, fill) in enumerate(buttons):
        x = -130 + 260 * n
        text_button(scene, bid, name + " " + caption, (x, buttons_y), (220, 84), caption,
                    [("game-manager", op)], fill, parent=panel)


def add_game_manager(scene, paths):
    fields = {}
    for key, token, word, fill, corner, start in COLOURS:
        fields["frame" + word] = "frame-" + key
        fields[key + "DiceRoll"] = key + "-dice-anchor"
        fields[key + "Screen"] = key + "-screen"
        fields[key + "PlayerProfile"] = key + "-profile"
        fields[key + "MovementBlock"] = paths[key]
        for n in range(1, 5):
            oid = "%s-%d" % (key, n)
            fields["%sPlayer%d" % (key, n)] = oid
            fields["%sPlayer%dBorder" % (key, n)] = oid + "-border"
            fields["%sPlayer%dButton" % (key, n)] = oid
    fields["diceRoll"] = "dice"
    fields["diceRollButton"] = "dice"
    for n in range(1, 7):
        fields["dice%dRollAnimation" % n] = "dice-%d" % n
    fields["confirmScreen"] = "leave-dialog"
    fields["gameCompletedScreen"] = "match-over"
    # Last in the file, so the pieces' sensors have started when match start runs.
    scene.add("game-manager", "GameManager", (0, 0), (0, 0), [component("GameManager", **fields)])


def build():
    scene = Scene()
    scene.add("background", "Background", (WIDTH / 2, HEIGHT / 2), (WIDTH, HEIGHT),
              [image("rect", "#263238")])
    add_top_bar(scene)
    add_panels(scene)
    paths = add_board(scene)
    add_turn_frames(scene)
    add_pieces(scene)
    add_win_screens(scene)
    add_die(scene)
    # Controls other parts of the game add to this scene (drop-in files) hang under this
    # root, so they draw above the board and below the dialogs, which then stop their clicks.
    scene.add("hud", "HUD", (0, 0), (0, 0))
    # First under it: the buttons, so that a picker or a card opened from the HUD later
    # covers them too.
    scene.add("hud-controls", "HUD Controls", (0, 0), (0, 0), parent="hud")
    add_dialog(scene, "leave-dialog", "Leave Dialog", "Leave the match?",
               "The match will be lost.",
               [("leave-yes", "Leave", "YesMethod", "#C62828"),
                ("leave-no", "Stay", "NoMethod", "#2E7D32")])
    # The match-over card: the winners, the places (made by the presentation's drop-in),
    # the two ways on, and room below them for the extras' Dice button; what celebrates
    # the end is drawn behind the card.
    add_dialog(scene, "match-over", "Match Over", "Match over", "Play again, or back to the menu?",
               [("match-over-again", "Rematch", "YesGameCompleted", "#2E7D32"),
                ("match-over-menu", "Menu", "NoGameCompleted", "#1565C0")],
               panel_size=(640, 700), title_at=(-270, 110), message_y=90, buttons_y=180,
               behind_panel="match-over-behind")
    # The match-over title names the winners when the screen shows.
    scene.add("match-over-winners", "Match Over Winners", (0, 0), (0, 0),
              [component("WinnerCaption", caption="match-over-title",
                         screens=[key + "-screen" for key, *_ in COLOURS],
                         colourNames=[word for _, _, word, *_ in COLOURS])],
              parent="match-over")
    add_game_manager(scene, paths)
    return scene


if __name__ == "__main__":
    run_maker(build, "Ludo.json", __doc__.splitlines()[0])
