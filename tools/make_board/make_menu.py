#!/usr/bin/env python3
"""Writes the menu scene, Assets/Scenes/Main Menu.json: the mode buttons (against the
computer, two, three or four players), the avatar choice, the rating link and quit.

Each mode button first sets the mode on the "Main Menu Manager" object, then loads the
match scene "Ludo" through a scene link. The menu manager's object survives scene
loads and carries the opponents' avatar templates as hidden children, so match start
can draw from them after the menu scene is gone.

Run from anywhere:  python3 tools/make_board/make_menu.py [--out PATH]
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_writer import Scene, component, image, label, run_maker, text_button  # noqa: E402

WIDTH, HEIGHT = 720, 1280
# The avatars come with the drop-in Main Menu.d/avatars.json (tools/make_avatars): the
# choices "avatar-picture-N" in the row under the menu avatar, and the opponents'
# templates "opponent-picture-N", hidden children of the menu manager's object.
AVATAR_COUNT = 6
# The column of mode buttons; the row after the last one is the "Custom match" button
# of the drop-in Main Menu.d/custom_match.json (tools/make_board/make_custom_match.py).
MODE_TOP, MODE_STEP, MODE_SIZE = 650, 92, (480, 84)
# Fills and captions keep text contrast at 4.5:1 or more.
MODES = [("mode-vs-ai", "Play vs Computer", "VsAi", "#C62828", "#FFFFFF"),
         ("mode-two", "2 Players", "TwoPlayers", "#2E7D32", "#FFFFFF"),
         ("mode-three", "3 Players", "ThreePlayers", "#1565C0", "#FFFFFF"),
         ("mode-four", "4 Players", "FourPlayers", "#F9A825", "#212121")]


def build():
    scene = Scene()
    scene.add("background", "Background", (WIDTH / 2, HEIGHT / 2), (WIDTH, HEIGHT),
              [image("rect", "#1B2838")])
    # Four coloured corners echo the board.
    for n, colour in enumerate(["#E53935", "#1E88E5", "#FDD835", "#43A047"]):
        x = 70 if n % 2 == 0 else WIDTH - 70
        y = 70 if n < 2 else HEIGHT - 70
        scene.add("corner-%d" % n, "Corner", (x, y), (90, 90),
                  [image("roundrect", colour + "CC", cornerRadius=20)])
    scene.add("title", "Title", (WIDTH / 2, 160), (600, 110),
              [label("LUDO", 104, "#FFFFFF", bold=True)])
    scene.add("subtitle", "Subtitle", (WIDTH / 2, 235), (600, 40),
              [label("Four colours, one device", 28, "#B0BEC5")])

    # The player's avatar and the choice of avatars.
    scene.add("menu-avatar-rim", "Avatar Rim", (WIDTH / 2, 370), (168, 168),
              [image("circle", "#FFFFFF")])
    # Until an avatar is chosen the avatar shows nothing, so a "?" on a dark disc shows
    # through; a chosen avatar's picture covers it.
    scene.add("menu-avatar-empty", "Avatar Placeholder", (WIDTH / 2, 370), (150, 150),
              [image("circle", "#37474F")])
    scene.add("menu-avatar-question", "Avatar Placeholder Mark", (0, 0), (150, 150),
              [label("?", 84, "#B0BEC5", bold=True)], parent="menu-avatar-empty")
    scene.add("menu-avatar", "Avatar", (WIDTH / 2, 370), (150, 150), [image("none")])
    scene.add("avatar-caption", "Avatar Caption", (WIDTH / 2, 480), (600, 40),
              [label("Choose your avatar", 28, "#ECEFF1")])

    scene.add("main-menu-manager", "Main Menu Manager", (0, 0), (0, 0), [
        component("MainMenuManager",
                  profileImgs=["avatar-picture-%d" % n for n in range(AVATAR_COUNT)],
                  profileImgsPrfbs=["opponent-picture-%d" % n for n in range(AVATAR_COUNT)],
                  profileImg="menu-avatar"),
    ], survive=True)

    scene.add("menu-nav", "Menu Navigation", (0, 0), (0, 0), [component("SceneLink")])

    for n, (oid, caption, op, fill, ink) in enumerate(MODES):
        text_button(scene, oid, caption, (WIDTH / 2, MODE_TOP + n * MODE_STEP), MODE_SIZE, caption,
                    [("main-menu-manager", op), ("menu-nav", "Load", "Ludo")], fill,
                    text_color=ink, font_size=34)
    # Above the banner ad's strip (the bottom 100 units): Rate Us, the profile (the shell's
    # scene), a fresh banner ad, Quit.
    row = [("rate-us", "Rate Us", [("main-menu-manager", "RateUs")], "#6D4C41"),
           ("profile", "Profile", [("menu-nav", "Load", "MainMenu")], "#00695C"),
           ("show-banner", "Show Ad", [("main-menu-manager", "showBannerAds")], "#3949AB"),
           ("quit", "Quit", [("main-menu-manager", "Quit")], "#455A64")]
    for n, (oid, caption, bindings, fill) in enumerate(row):
        text_button(scene, oid, caption, (WIDTH / 2 + (n - 1.5) * 172, 1130), (160, 82), caption,
                    bindings, fill, font_size=26)
    return scene


if __name__ == "__main__":
    run_maker(build, "Main Menu.json", __doc__.splitlines()[0])
