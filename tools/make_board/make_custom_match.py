#!/usr/bin/env python3
"""Writes the drop-ins for custom matches and resuming:

- Assets/Scenes/Main Menu.d/seats.json: the menu's "Custom match" button (the
  row under the mode buttons of make_menu.py) and the screen it opens: two, three or
  four colours in play, for each colour in play a person or the computer (easy, normal,
  hard; a tap on the seat goes to the next), Play and Back. Play seats the match on the
  CustomMatchScreen, then loads "Ludo" through the menu's scene link. The menu also gets
  a ResumeOffer without a control of its own: it carries a resume chosen in the first
  scene on to the match.
- Assets/Scenes/MainMenu.d/resume.json: the "Resume match" button of the first scene
  (under Play), shown by its ResumeOffer only while a saved match passes its checks.
- Assets/Scenes/Main Menu.d/top_layer_new_match.json: the menu's NewMatchGuard, which
  the custom match's Play calls to load the match, and its dialog "Discard the saved
  match?", over everything (the file sorts after every other drop-in), shown only while
  a saved match would be replaced. (The mode buttons load the match as they always have.)

Run from anywhere:  python3 tools/make_board/make_custom_match.py
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
from make_menu import MODE_SIZE, MODE_STEP, MODE_TOP, MODES, WIDTH, HEIGHT  # noqa: E402
from scene_writer import Scene, component, image, label, text_button  # noqa: E402

PANEL, TEXT, DIM = "#263445", "#FFFFFF", "#B0BEC5"
SCREEN = "custom-match"
# By colour index (red, green, blue, yellow), as the screen's lists are ordered.
SEATS = [("red", "Red", "#E53935"), ("green", "Green", "#43A047"),
         ("blue", "Blue", "#1E88E5"), ("yellow", "Yellow", "#F9A825")]


def custom_match_scene():
    scene = Scene()
    scene.add("custom-match-switch", "Custom Match Switch", (0, 0), (0, 0),
              [component("ActiveToggle", targets=[SCREEN])])
    text_button(scene, "mode-custom", "Custom match", (WIDTH / 2, MODE_TOP + len(MODES) * MODE_STEP),
                MODE_SIZE, "Custom match", [("custom-match-switch", "Show")], "#8E24AA", font_size=34)

    # The screen covers the menu and takes every click that lands on it.
    scene.add(SCREEN, "Custom Match Screen", (WIDTH / 2, HEIGHT / 2), (WIDTH, HEIGHT),
              [image("rect", "#1B2838", blocksClicks=True)], active=False)
    scene.add("custom-title", "Custom Match Title", (0, -500), (640, 90),
              [label("Custom match", 64, TEXT, bold=True)], parent=SCREEN)
    scene.add("custom-count-caption", "Colours Caption", (0, -400), (640, 40),
              [label("Colours in play", 30, DIM)], parent=SCREEN)
    marks = []
    for n, count in enumerate((2, 3, 4)):
        x = (n - 1) * 170
        mark = scene.add("custom-count-mark-%d" % count, "Colours %d Mark" % count, (x, -320),
                         (150, 96), [image("roundrect", "#FFD54F", cornerRadius=30)], parent=SCREEN)
        marks.append(mark)
        text_button(scene, "custom-count-%d" % count, "Colours %d" % count, (x, -320), (136, 82),
                    "%d" % count, [(SCREEN + "-logic", "ChooseColourCount", count)], "#37474F",
                    font_size=40, parent=SCREEN)

    scene.add("custom-seats-caption", "Seats Caption", (0, -215), (640, 40),
              [label("Tap a seat to change who plays it", 28, DIM)], parent=SCREEN)
    rows, captions = [], []
    for c, (key, word, fill) in enumerate(SEATS):
        row = scene.add("custom-row-%s" % key, "%s Seat Row" % word, (0, -120 + c * 120), (600, 100),
                        [image("roundrect", PANEL, cornerRadius=24)], parent=SCREEN)
        rows.append(row)
        scene.add("custom-row-%s-swatch" % key, "%s Seat Swatch" % word, (-240, 0), (64, 64),
                  [image("circle", fill, outline="#FFFFFF", outlineWidth=3)], parent=row)
        scene.add("custom-row-%s-name" % key, "%s Seat Name" % word, (-130, 0), (140, 50),
                  [label(word, 32, TEXT, bold=True, align="left")], parent=row)
        text_button(scene, "custom-seat-%s" % key, "%s Seat" % word, (120, 0), (320, 84), "Person",
                    [(SCREEN + "-logic", "NextSeatKind", c)], "#546E7A", font_size=28, parent=row)
        captions.append("custom-seat-%s-caption" % key)

    text_button(scene, "custom-play", "Play Custom Match", (0, 400), (480, 92), "Play",
                [(SCREEN + "-logic", "PlayCustomMatch"), ("new-match", "StartNewMatch")], "#E53935",
                font_size=36, parent=SCREEN)
    text_button(scene, "custom-back", "Back From Custom Match", (0, 510), (300, 84), "Back",
                [("custom-match-switch", "Hide")], "#455A64", font_size=28, parent=SCREEN)
    # After the captions it refers to: a reference to a component needs the component made.
    scene.add(SCREEN + "-logic", "Custom Match", (0, 0), (0, 0), [
        component("CustomMatchScreen", seatRows=rows, seatCaptions=captions, countMarks=marks),
    ])
    scene.add("menu-resume", "Resume Offer", (0, 0), (0, 0), [component("ResumeOffer")])
    return scene


def resume_scene():
    scene = Scene()
    # Beside "Avatar & Menu" on the first screen (make_shell_scenes.py), in its row.
    text_button(scene, "resume-match", "Resume match", (560, 346), (290, 84), "Resume match",
                [("resume-offer", "ResumeMatch")], "#00897B", font_size=30)
    scene.add("resume-offer", "Resume Offer", (0, 0), (0, 0),
              [component("ResumeOffer", resumeControl="resume-match")])
    return scene


def new_match_scene():
    scene = Scene()
    # A dialog of its own: what lies under it is dimmed and takes no tap.
    scene.add("new-match-dialog", "Discard Saved Match Dialog", (WIDTH / 2, HEIGHT / 2),
              (WIDTH, HEIGHT), [image("rect", "#000000C0", blocksClicks=True)], active=False)
    scene.add("new-match-panel", "Discard Saved Match Panel", (0, 0), (620, 420),
              [image("roundrect", "#FFFFFF", cornerRadius=26, outline="#455A64", outlineWidth=4,
                     blocksClicks=True)], parent="new-match-dialog")
    scene.add("new-match-question", "Discard Saved Match Question", (0, -120), (560, 60),
              [label("Discard the saved match?", 40, "#212121", bold=True)],
              parent="new-match-panel")
    scene.add("new-match-note", "Discard Saved Match Note", (0, -40), (560, 80),
              [label("A new match takes its place. Keep it to resume it later.", 28,
                     "#424242")], parent="new-match-panel")
    text_button(scene, "new-match-discard", "Discard Saved Match", (-140, 110), (260, 96),
                "Discard", [("new-match", "DiscardSavedMatch")], "#C62828", font_size=32,
                parent="new-match-panel")
    text_button(scene, "new-match-keep", "Keep Saved Match", (140, 110), (260, 96), "Keep",
                [("new-match", "KeepSavedMatch")], "#00695C", font_size=32,
                parent="new-match-panel")
    scene.add("new-match", "New Match", (0, 0), (0, 0),
              [component("NewMatchGuard", dialog="new-match-dialog")])
    return scene


def main():
    scenes = os.path.join(ROOT, "Assets", "Scenes")
    for folder, name, build in (("Main Menu.d", "seats.json", custom_match_scene),
                                ("MainMenu.d", "resume.json", resume_scene),
                                ("Main Menu.d", "top_layer_new_match.json", new_match_scene)):
        os.makedirs(os.path.join(scenes, folder), exist_ok=True)
        build().write(os.path.join(scenes, folder, name))
    print("wrote Main Menu.d/seats.json, MainMenu.d/resume.json and "
          "Main Menu.d/top_layer_new_match.json")


if __name__ == "__main__":
    main()
