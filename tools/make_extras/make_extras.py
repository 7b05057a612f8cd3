#!/usr/bin/env python3
"""Writes the drop-in scene files of the player's extras (docs/scene-format.md):

  Assets/Scenes/Main Menu.d/player_extras.json  the Settings and How to play buttons
  Assets/Scenes/Main Menu.d/top_layer.json      the settings and How to play screens
  Assets/Scenes/Ludo.d/player_extras.json       the Dice and Settings buttons, the
                                                colour-blind aid's shapes on the board,
                                                the first match's How to play card
  Assets/Scenes/Ludo.d/top_layer.json           the settings and How to play screens,
                                                the Dice panel

Every object here carries the tag "Extra", so the behaviour comparison
(scripts/dev/without_additions.py) can leave them out. The board's ids and positions
are read from the generated Assets/Scenes/Ludo.json (tools/make_board/make_board.py):
run that first when the board changes.

Run from anywhere:  python3 tools/make_extras/make_extras.py
"""

import json
import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "make_board"))
sys.path.insert(0, HERE)
from scene_writer import Scene, button, component, image, label, shade  # noqa: E402
from rules_content import RULES  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SCENES = os.path.join(ROOT, "Assets", "Scenes")
WIDTH, HEIGHT = 720, 1280
TAG = "Extra"
# On a 390-px-wide phone a design unit is 0.54 CSS px: a control a player taps is at least
# 82 units each way (44 CSS px) and a text at least 23 units (12 CSS px).
TAP = 82
SMALL_TEXT = 23
INK = "#212121"        # text on white panels
SUBTLE = "#424242"     # secondary text on white (contrast 10:1)
CONTROL = "#37474F"    # dark control fill, white captions
ACCENT = "#00695C"
COLOURS = [("red", "RED", "#E53935"), ("green", "GREEN", "#43A047"),
           ("blue", "BLUE", "#1E88E5"), ("yellow", "YELLOW", "#F9A825")]
# The colour-blind aid: one shape per colour, dark with a white rim so it reads on any
# colour of the board.
AID_SHAPES = {"red": ("circle", None), "green": ("triangle", None), "blue": ("rect", None),
              "yellow": ("polygon", [[0, -0.5], [0.5, 0], [0, 0.5], [-0.5, 0]])}


def polygon(points, size):
    """Corners given as fractions of the size, in scene units."""
    return [[round(x * size, 2), round(y * size, 2)] for x, y in points]


def attach(scene, oid, comp):
    """Gives an object added earlier (a holder made before what it refers to) its component."""
    next(o for o in scene.objects if o["id"] == oid)["components"].append(comp)


class ExtraScene(Scene):
    """A drop-in whose objects all carry the tag "Extra"; its roots hang under root_parent
    when one is given."""

    def __init__(self, root_parent=None):
        super().__init__()
        self.root_parent = root_parent

    def add(self, oid, name, position, size, components=(), parent=None, tag=TAG, active=True,
            survive=False):
        return super().add(oid, name, position, size, components,
                           parent=parent or self.root_parent, tag=tag, active=active,
                           survive=survive)


def caption_button(scene, oid, name, position, size, caption, bindings, fill=CONTROL,
                   font_size=26, parent=None, text_color="#FFFFFF"):
    scene.add(oid, name, position, size, [
        image("roundrect", fill, cornerRadius=min(size) / 2.6, outline=shade(fill, 0.7),
              outlineWidth=3),
        button(bindings)], parent=parent)
    scene.add(oid + "-caption", name + " Caption", (0, 0), size,
              [label(caption, font_size, text_color, bold=True)], parent=oid)
    return oid


def modal(scene, oid, name, size, centre=(WIDTH / 2, HEIGHT / 2)):
    """A hidden screen: a backdrop over everything that stops clicks, and a white panel."""
    scene.add(oid, name, (WIDTH / 2, HEIGHT / 2), (WIDTH, HEIGHT),
              [image("rect", "#000000C0", blocksClicks=True)], active=False)
    return scene.add(oid + "-panel", name + " Panel",
                     (centre[0] - WIDTH / 2, centre[1] - HEIGHT / 2), size,
                     [image("roundrect", "#FFFFFF", cornerRadius=26, outline="#455A64",
                            outlineWidth=4)], parent=oid)


# ---- settings ---------------------------------------------------------------------

SETTING_ROWS = [
    # (value field, caption, [(button caption, operation)])
    ("soundEffectsValue", "Sound effects", [("Switch", "ToggleSoundEffects")]),
    ("soundVolumeValue", "Effects volume", [("-", "SoundVolumeDown"), ("+", "SoundVolumeUp")]),
    ("musicVolumeValue", "Music volume", [("-", "MusicVolumeDown"), ("+", "MusicVolumeUp")]),
    ("animationSpeedValue", "Animations", [("Switch", "ToggleAnimationSpeed")]),
    ("adsValue", "Ads", [("Switch", "ToggleAds")]),
    ("colourAidValue", "Colour-blind aid", [("Switch", "ToggleColourAid")]),
    ("autoMoveValue", "Move automatically when only one piece can move",
     [("Switch", "ToggleAutoMove")]),
]


def add_settings(controls, scene, opener_position, opener_size):
    """The opener among the scene's controls, the screen on the top layer."""
    sid = scene.add("settings", "Settings", (0, 0), (0, 0), [])
    caption_button(controls, "settings-open", "Settings Button", opener_position, opener_size,
                   "Settings", [(sid, "OpenSettings")], font_size=24)
    panel = modal(scene, "settings-screen", "Settings Screen", (640, 960))
    scene.add("settings-title", "Settings Title", (0, -420), (560, 60),
              [label("Settings", 40, INK, bold=True)], parent=panel)
    fields = {"panel": "settings-screen"}
    for n, (field, caption, controls) in enumerate(SETTING_ROWS):
        y = -340 + n * 98
        row = "settings-row-%d" % n
        scene.add(row, "Settings Row " + caption, (0, y), (596, 92),
                  [image("roundrect", "#ECEFF1", cornerRadius=18)], parent=panel)
        long_caption = len(caption) > 20  # in smaller type, over up to three lines
        scene.add(row + "-caption", caption, (-150, 0), (270, 88 if long_caption else 40),
                  [label(caption, SMALL_TEXT if long_caption else 26, INK, bold=True,
                         align="left")],
                  parent=row)
        scene.add(row + "-value", caption + " Value", (50, 0), (110, 40),
                  [label("", 26, ACCENT, bold=True)], parent=row)
        fields[field] = row + "-value"
        for k, (text, op) in enumerate(controls):
            if len(controls) == 1:
                x, w = 212, 130
            else:
                x, w = 158 + 88 * k, TAP
            caption_button(scene, row + "-b%d" % k, caption + " " + (text if text != "-" and
                           text != "+" else ("Down" if text == "-" else "Up")),
                           (x, 0), (w, TAP), text, [(sid, op)], font_size=26, parent=row)
    scene.add("settings-note", "Settings Note", (0, 326), (560, 40),
              [label("Ads change from the next screen on.", SMALL_TEXT, SUBTLE)], parent=panel)
    caption_button(scene, "settings-close", "Settings Close", (0, 400), (240, TAP), "Done",
                   [(sid, "CloseSettings")], fill=ACCENT, parent=panel)
    attach(scene, sid, component("SettingsPanel", **fields))


# ---- how to play ------------------------------------------------------------------

def add_rules(controls, scene, opener=True, offer_at=None, dismissed_by=None):
    """How to play: the screen on the top layer, its opener among the controls (opener),
    the card that offers it once (offer_at, its centre; None: no card) and the button
    whose tap hides the card (dismissed_by)."""
    rid = controls.add("rules-screen-manager", "Rules Screen", (0, 0), (0, 0), [])
    if opener:
        caption_button(controls, "rules-open", "How To Play Button", (245, 62), (210, TAP),
                       "How to play", [(rid, "OpenRules")], font_size=24)
    if offer_at:
        # A card that leaves the screen usable around it.
        controls.add("rules-offer", "Rules Offer", offer_at, (620, 170),
                  [image("roundrect", "#FFFFFF", cornerRadius=24, outline=ACCENT,
                         outlineWidth=4, blocksClicks=True)],
                  active=False)
        controls.add("rules-offer-text", "Rules Offer Text", (0, -50), (560, 44),
                  [label("New to Ludo? Learn the rules in a minute.", 24, INK, bold=True)],
                  parent="rules-offer")
        caption_button(controls, "rules-offer-yes", "Rules Offer Show", (-130, 32), (230, TAP),
                       "Show me", [(rid, "OpenRules")], fill=ACCENT, parent="rules-offer")
        caption_button(controls, "rules-offer-no", "Rules Offer Not Now", (130, 32), (230, TAP),
                       "Not now", [(rid, "DismissOffer")], parent="rules-offer")
    panel = modal(scene, "rules-screen", "How To Play", (690, 1240))
    scene.add("rules-title", "How To Play Title", (0, -570), (600, 60),
              [label("How to play", 40, INK, bold=True)], parent=panel)
    for n, rule in enumerate(RULES):
        y = -474 + n * 144
        row = "rule-%d" % n
        scene.add(row, "Rule " + rule["title"], (0, y), (656, 138),
                  [image("roundrect", "#F5F5F5", cornerRadius=18)], parent=panel)
        scene.add(row + "-icon", rule["title"] + " Picture", (-265, 0), (100, 100),
                  [image("roundrect", "#FFFFFF", cornerRadius=14, outline="#B0BEC5",
                         outlineWidth=2)], parent=row)
        for k, part in enumerate(rule["picture"]):
            scene.add("%s-icon-%d" % (row, k), rule["title"] + " Picture Part",
                      part["at"], part["size"], [image(part["shape"], part["color"],
                                                       **part.get("fields", {}))],
                      parent=row + "-icon")
        scene.add(row + "-title", rule["title"], (68, -50), (510, 32),
                  [label(rule["title"], 26, INK, bold=True, align="left")], parent=row)
        # Up to four lines of the smallest type.
        scene.add(row + "-text", rule["title"] + " Text", (68, 16), (510, 104),
                  [label(rule["text"], SMALL_TEXT, SUBTLE, align="left")], parent=row)
    caption_button(scene, "rules-close", "How To Play Close", (0, 574), (260, TAP), "Got it",
                   [(rid, "CloseRules")], fill=ACCENT, parent=panel)
    fields = {"rules": "rules-screen"}
    if offer_at:
        fields["offer"] = "rules-offer"
    if dismissed_by:
        fields["dismissedBy"] = dismissed_by
    attach(controls, rid, component("RulesScreen", **fields))


# ---- dice -------------------------------------------------------------------------

DICE_PANEL_HEIGHT = 500


def add_dice(controls, scene):
    did = scene.add("dice-panel-manager", "Dice Panel", (0, 0), (0, 0), [])
    caption_button(controls, "dice-open", "Dice Button", (76, 1015), (104, TAP), "Dice",
                   [(did, "OpenDice")], font_size=24)
    # On the match-over card too, under its two ways on (make_board.py lays the card out).
    caption_button(controls, "match-over-dice", "Match Over Dice", (0, 284), (300, TAP),
                   "See the dice", [(did, "OpenDice")], fill=CONTROL,
                   parent="match-over-panel")
    height = DICE_PANEL_HEIGHT
    # A dialog of its own: what lies under it is dimmed and takes no tap.
    scene.add("dice-screen", "Dice Screen", (WIDTH / 2, HEIGHT / 2), (WIDTH, HEIGHT),
              [image("rect", "#000000C0", blocksClicks=True)], active=False)
    scene.add("dice-box", "Dice Box", (0, 0), (704, height),
              [image("roundrect", "#FFFFFF", cornerRadius=24, outline="#455A64",
                     outlineWidth=4, blocksClicks=True)], parent="dice-screen")
    top = -height / 2
    scene.add("dice-title", "Dice Title", (-250, top + 52), (180, 46),
              [label("Dice", 32, INK, bold=True, align="left")], parent="dice-box")
    caption_button(scene, "dice-close", "Dice Close", (264, top + 52), (140, TAP), "Close",
                   [(did, "CloseDice")], fill=ACCENT, font_size=24, parent="dice-box")
    scene.add("dice-statement", "Dice Statement", (0, top + 118), (660, 34),
              [label("Every roll is an independent, even draw from 1 to 6.", SMALL_TEXT,
                     SUBTLE)],
              parent="dice-box")
    for k, (tid, caption, op) in enumerate([("dice-tab-match", "This match", "ShowThisMatch"),
                                            ("dice-tab-all", "All matches", "ShowAllMatches")]):
        caption_button(scene, tid, "Dice " + caption, (-115 + 230 * k, top + 182), (210, TAP),
                       caption, [(did, op)], fill="#212121" if k == 0 else "#5F6368",
                       font_size=24, parent="dice-box")
    columns = [-140 + 60 * k for k in range(6)] + [252]
    header_y = top + 250
    for k, x in enumerate(columns):
        text = str(k + 1) if k < 6 else "Sixes"
        scene.add("dice-head-%d" % k, "Dice Column " + text, (x, header_y), (84 if k == 6 else 56, 30),
                  [label(text, SMALL_TEXT, INK, bold=True)], parent="dice-box")
    cells = []
    for r, (key, token, fill) in enumerate(COLOURS):
        y = header_y + 34 + r * 33
        scene.add("dice-row-%s" % key, "Dice Row " + token, (-318, y), (24, 24),
                  [image(AID_SHAPES[key][0], fill, outline=INK, outlineWidth=2,
                         **({"points": polygon(AID_SHAPES[key][1], 29)}
                            if AID_SHAPES[key][1] else {}))],
                  parent="dice-box")
        scene.add("dice-row-%s-name" % key, "Dice Row " + token + " Name", (-240, y), (110, 30),
                  [label(token, SMALL_TEXT, INK, bold=True, align="left")], parent="dice-box")
        for k, x in enumerate(columns):
            cid = "dice-cell-%s-%d" % (key, k)
            scene.add(cid, "Dice Count", (x, y), (58 if k < 6 else 84, 30),
                      [label("-", SMALL_TEXT, INK)], parent="dice-box")
            cells.append(cid)
    scene.add("dice-fit-figures", "Dice Fit Figures", (0, header_y + 34 + 4 * 33 + 8),
              (660, 30), [label("", SMALL_TEXT, SUBTLE)], parent="dice-box")
    scene.add("dice-fit-sentence", "Dice Fit Sentence", (0, header_y + 34 + 4 * 33 + 44),
              (660, 34), [label("", SMALL_TEXT, ACCENT, bold=True)], parent="dice-box")
    attach(scene, did, component(
        "DicePanel", panel="dice-screen", gameManager="game-manager", cells=cells, fitFigures="dice-fit-figures",
        fitSentence="dice-fit-sentence", thisMatchTab="dice-tab-match",
        allMatchesTab="dice-tab-all"))


# ---- colour-blind aid -------------------------------------------------------------

def add_colour_aid(scene, board):
    """Marks on the pieces, in the yards' corners and on the home columns' squares."""
    marks = []

    def mark(oid, parent, at, size, key):
        shape, points = AID_SHAPES[key]
        fields = {"outline": "#FFFFFF", "outlineWidth": 2}
        if points:
            fields["points"] = polygon(points, size * 1.2)
        scene.add(oid, "Colour Mark", at, (size, size), [image(shape, INK, **fields)],
                  parent=parent, active=False)
        marks.append(oid)

    scene.add("colour-aid", "Colour Aid", (0, 0), (0, 0), [])
    for key, token, _ in COLOURS:
        for n in range(1, 5):
            mark("aid-%s-piece-%d" % (key, n), "%s-%d" % (key, n), (0, 9), 16, key)
        for dx in (-112, 112):
            for dy in (-112, 112):
                mark("aid-%s-yard-%d-%d" % (key, dx, dy), key + "-yard", (dx, dy), 26, key)
        for n in range(1, 6):
            sid = "%s-home-%d" % (key, n)
            if sid in board:
                mark("aid-" + sid, sid, (0, 0), 18, key)
    attach(scene, "colour-aid", component("ColourAid", marks=marks))


def write(scene, scene_name, file_name):
    folder = os.path.join(SCENES, scene_name + ".d")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, file_name)
    scene.write(path)
    print("wrote", os.path.relpath(path, ROOT))


def main():
    with open(os.path.join(SCENES, "Ludo.json"), encoding="utf-8") as f:
        board = {o["id"] for o in json.load(f)["objects"]}
    # Per scene: the controls, and the screens they open on a top layer, whose file
    # name sorts after every other drop-in so the screens cover everything.
    for old in ("settings.json", "rules.json", "dice.json", "colour_aid.json"):
        for scene_name in ("Main Menu", "Ludo"):
            path = os.path.join(SCENES, scene_name + ".d", old)
            if os.path.exists(path):
                os.remove(path)
    controls, screens = ExtraScene(), ExtraScene()
    add_rules(controls, screens)
    add_settings(controls, screens, (475, 62), (210, TAP))
    write(controls, "Main Menu", "player_extras.json")
    write(screens, "Main Menu", "top_layer.json")
    # The match's controls hang under the HUD's first holder (make_board.py), so that its
    # dialogs and pickers cover them.
    controls, screens = ExtraScene(root_parent="hud-controls"), ExtraScene()
    add_colour_aid(controls, board)
    controls.add("leave-dialog-back-key", "Leave Dialog Back Key", (0, 0), (0, 0),
                 [component("BackKeyCloses", screen="leave-dialog")])
    # The rules are offered once, at the first match: where every new player arrives.
    # The first tap on the die starts the play it explains, and hides the card.
    add_rules(controls, screens, opener=False, offer_at=(WIDTH / 2, 612), dismissed_by="dice")
    add_dice(controls, screens)
    add_settings(controls, screens, (634, 1015), (124, TAP))
    write(controls, "Ludo", "player_extras.json")
    write(screens, "Ludo", "top_layer.json")


if __name__ == "__main__":
    main()
