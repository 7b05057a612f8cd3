#!/usr/bin/env python3
"""Writes the app shell's scenes and the menu's avatar pictures:

- Assets/Scenes/MainMenu.json: the first scene. The app shell (VexaGameManager) and the
  ads component (on the object tagged "AdsManager"), both carried across scene loads;
  the first screen: four mode buttons that start a match at once (through a "Main Menu
  Manager" of its own), the way to the menu "Main Menu" (avatar choice), the profile hub
  (user name, level, money, gems, rewards, store links, the fifteen tracks with their
  best scores, saving the track choice); and the splash canvas, shown by About.
- Assets/Scenes/Zentor 1.json: the scene a chosen track opens. That title is not part
  of this game; the scene says so and returns to "MainMenu" (Back control or back key).
- Assets/Scenes/Main Menu.d/avatars.json: the avatar choices of the menu with our own
  pictures, and the opponents' avatar templates carried with the "Main Menu Manager".

Run from anywhere:  python3 tools/make_avatars/make_shell_scenes.py
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the tools folders free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "make_board"))
from art import AVATARS  # noqa: E402
from scene_writer import Scene, button, component, image, label, text_button  # noqa: E402

WIDTH, HEIGHT = 720, 1280
SHELL = "shell"
# Track keys by position, with the caption each track's control shows.
TRACKS = [("CONAN", "Conan"), ("UP", "Up"), ("Despacito", "Despacito"), ("ShapeOfYou", "Shape of You"),
          ("UptownFunk", "Uptown Funk"), ("GANGNAMSTYLE", "Gangnam Style"), ("Roar", "Roar"),
          ("CountingStars", "Counting Stars"), ("Faded", "Faded"), ("ShakeItOff", "Shake It Off"),
          ("LeanOn", "Lean On"), ("CheapThrills", "Cheap Thrills"), ("Mustang", "Mustang"),
          ("Pagani Huayra", "Pagani Huayra"), ("Megalovania", "Megalovania")]
AVATAR_PART = "money (1)"
PANEL = "#263445"
TEXT, DIM = "#FFFFFF", "#B0BEC5"


def avatar_picture(name):
    return "Assets/Pictures/avatars/%s.png" % name


# On a 390-px-wide phone a design unit is 0.54 CSS px: every control is at least 82
# units each way (44 CSS px), every text at least 23 units (12 CSS px).
TAP = 84


def columns(n):
    return 130 + 230 * (n % 3)


# The first screen: one tap on a mode starts a match. Each mode button sets the mode on
# this scene's own "Main Menu Manager" (carried into the match like the menu's, whose
# visit replaces it) and opens the match; "Avatar & Menu" opens the menu scene.
MODES = [("quick-vs-ai", "Vs Computer", "VsAi", "#E53935"),
         ("quick-two", "2 Players", "TwoPlayers", "#43A047"),
         ("quick-three", "3 Players", "ThreePlayers", "#1E88E5"),
         ("quick-four", "4 Players", "FourPlayers", "#F9A825")]
MENU_MANAGER = "main-menu-manager"


def quick_play(scene):
    scene.add("header", "Header", (WIDTH / 2, 42), (600, 70), [label("LUDO", 56, TEXT, bold=True)])
    scene.add("header-sub", "Header Caption", (WIDTH / 2, 88), (600, 32),
              [label("Tap a mode to start a match", 24, DIM)])
    for n, (oid, caption, op, fill) in enumerate(MODES):
        text_button(scene, oid, caption, (190 + 340 * (n % 2), 154 + 94 * (n // 2)), (320, 88), caption,
                    [(MENU_MANAGER, op), (SHELL, "LoadXScene", "Ludo")], fill, font_size=32)
    # The player's avatar (as the menu shows it) beside the way to the menu scene; the
    # rest of the row is "Resume match" (MainMenu.d/resume.json) while a match is saved.
    scene.add("quick-avatar-rim", "Avatar Rim", (64, 346), (76, 76), [image("circle", "#FFFFFF")])
    scene.add("quick-avatar", "Avatar", (64, 346), (68, 68), [image("circle", "#37474F")])
    text_button(scene, "play", "Play", (263, 346), (290, TAP), "Avatar & Menu",
                [(SHELL, "LoadXScene", "Main Menu")], "#5D4037", font_size=28)


def menu_manager(scene):
    """The menu component this scene's mode buttons use; the menu's avatar drop-in
    (Main Menu.d/avatars.json) has the same choices, so the saved avatar shows here too
    and the match finds the opponents' templates under this object."""
    scene.add(MENU_MANAGER, "Main Menu Manager", (0, 0), (0, 0), [
        component("MainMenuManager",
                  profileImgs=["quick-avatar-choice-%d" % n for n in range(len(AVATARS))],
                  profileImgsPrfbs=["opponent-picture-%d" % n for n in range(len(AVATARS))],
                  profileImg="quick-avatar"),
    ], survive=True)
    add_avatar_templates(scene, "quick-avatar-choices", "quick-avatar-choice-%d", MENU_MANAGER,
                         "Avatar Choice")
    add_avatar_templates(scene, "opponent-pictures", "opponent-picture-%d", MENU_MANAGER)


def add_avatar_templates(scene, group, oid_format, parent, name="Opponent Avatar Picture"):
    """Hidden avatar templates: each an object with its picture on the child "money (1)"."""
    scene.add(group, name + "s", (0, 0), (0, 0), parent=parent, active=False)
    for n, (avatar, _, _) in enumerate(AVATARS):
        oid = oid_format % n
        scene.add(oid, "%s %d" % (name, n + 1), (0, 0), (80, 80), parent=group)
        scene.add(oid + "-part", AVATAR_PART, (0, 0), (80, 80),
                  [image("circle", "#FFFFFF", picture=avatar_picture(avatar))], parent=oid)


def profile_hub(scene):
    scene.add("profile-caption", "Profile Caption", (WIDTH / 2, 408), (600, 32),
              [label("Your profile", 26, TEXT, bold=True)])

    scene.add("name-input", "User Name Input", (250, 468), (420, TAP), [
        component("TextInput", placeholder="Type your name", characterLimit=16, fontSize=30,
                  onEndEdit=[{"target": SHELL, "op": "saveUserName"}]),
    ])
    # Shows the saved name in the box again on every visit.
    scene.add("name-fill", "User Name Fill", (0, 0), (0, 0),
              [component("NameBoxFill", input="name-input")])
    text_button(scene, "name-save", "Save Name", (580, 468), (180, TAP), "Save",
                [(SHELL, "saveUserName")], "#43A047", font_size=28)
    scene.add("user-name", "User Name", (WIDTH / 2, 530), (640, 36), [label("", 30, TEXT, bold=True)])

    for n, (oid, caption) in enumerate([("level", "Level"), ("money", "Money"), ("gems", "Gems")]):
        box = scene.add(oid + "-box", caption + " Box", (columns(n), 588), (210, 72),
                        [image("roundrect", PANEL, cornerRadius=18)])
        scene.add(oid + "-caption", caption + " Caption", (0, -18), (200, 28), [label(caption, 23, DIM)],
                  parent=box)
        scene.add(oid + "-value", caption + " Value", (0, 14), (200, 38), [label("", 30, TEXT, bold=True)],
                  parent=box)

    # Both rewards refresh the labels with the plain amounts the shell shows at start.
    actions = [("add-money", "+5 Money", [(SHELL, "addMoney"), (SHELL, "PlayerBaseInfoSaver")], "#F9A825"),
               ("add-gems", "+5 Gems", [(SHELL, "addGems"), (SHELL, "PlayerBaseInfoSaver")], "#8E24AA"),
               ("show-ad", "Watch an Ad", [(SHELL, "showAds")], "#00897B"),
               ("rate-us", "Rate Us", [(SHELL, "RateUs")], "#6D4C41"),
               ("more-games", "More Games", [(SHELL, "openUrl", 1)], "#3949AB"),
               ("about", "About", [(SHELL, "splashOrMENU")], "#455A64")]
    for n, (oid, caption, bindings, fill) in enumerate(actions):
        text_button(scene, oid, caption, (columns(n), 668 + 88 * (n // 3)), (210, TAP), caption,
                    bindings, fill, font_size=26)

    scene.add("tracks-caption", "Tracks Caption", (WIDTH / 2, 812), (680, 30),
              [label("Tracks: each opens Zentor 1", 24, TEXT, bold=True)])
    best = []
    # Four to a row, the last place in the grid being the button that saves the choice,
    # all above the banner ad's strip (the bottom 100 units).
    grid = lambda n: (96 + 176 * (n % 4), 874 + 88 * (n // 4))  # noqa: E731
    for n, (key, caption) in enumerate(TRACKS):
        oid = "track-%d" % n
        scene.add(oid, "Track " + key, grid(n), (168, TAP), [
            image("roundrect", PANEL, cornerRadius=18, outline="#3D5068", outlineWidth=2),
            button([(SHELL, "saveChosenPlayerMusic", n)]),
        ])
        # A long title takes two lines over its best score.
        scene.add(oid + "-caption", "Track %s Caption" % key, (0, -13), (164, 56),
                  [label(caption, 23, TEXT, bold=True)], parent=oid)
        best.append(scene.add(oid + "-best", "Track %s Best" % key, (0, 28), (164, 26),
                              [label("Best: 0", 23, DIM)], parent=oid))
    text_button(scene, "save-track", "Save Track Choice", grid(len(TRACKS)), (168, TAP), "Save Track",
                [(SHELL, "savePlayerMusicStats")], "#00695C", font_size=24)
    return best


def splash(scene):
    """The splash canvas: the title card, hidden until About shows it; a tap hides it."""
    scene.add("splash", "Splash Canvas", (WIDTH / 2, HEIGHT / 2), (WIDTH, HEIGHT), [
        image("rect", "#0F1A2A", blocksClicks=True),
        button([("splash-switch", "Hide")]),
    ], active=False)
    scene.add("splash-title", "Splash Title", (0, -330), (640, 150), [label("LUDO", 120, TEXT, bold=True)],
              parent="splash")
    scene.add("splash-sub", "Splash Caption", (0, -230), (640, 50),
              [label("Four colours, one device", 32, DIM)], parent="splash")
    for n, (name, _, _) in enumerate(AVATARS):
        scene.add("splash-avatar-%d" % n, "Splash Avatar %d" % (n + 1), ((n - 2.5) * 104, -60), (96, 96),
                  [image("circle", "#FFFFFF", picture=avatar_picture(name))], parent="splash")
    scene.add("splash-about", "Splash Text", (0, 120), (600, 140), [
        label("Two to four people on one phone, or you against the computer. "
              "Roll a six to leave the yard and race your four pieces home.", 28, TEXT)], parent="splash")
    scene.add("splash-tap", "Splash Hint", (0, 420), (600, 44), [label("Tap to continue", 28, DIM)],
              parent="splash")
    scene.add("splash-switch", "Splash Switch", (0, 0), (0, 0), [component("ActiveToggle", targets=["splash"])])


def main_menu_scene():
    scene = Scene()
    scene.add("background", "Background", (WIDTH / 2, HEIGHT / 2), (WIDTH, HEIGHT), [image("rect", "#1B2838")])
    quick_play(scene)
    best = profile_hub(scene)
    menu_manager(scene)
    splash(scene)
    # After the labels and the input it refers to: a reference to a component needs the
    # component made.
    scene.add(SHELL, "App Shell", (0, 0), (0, 0), [
        component("VexaGameManager", userNameInputField="name-input", userName="user-name",
                  LevelTxt="level-value", moneyTxt="money-value", GemsTxt="gems-value", MusicBestTxts=best,
                  canvasSplash="splash"),
    ])
    scene.add("ads", "Ads Manager", (0, 0), (0, 0), [component("AdsManager")], tag="AdsManager")
    return scene


def zentor_scene():
    scene = Scene()
    scene.add("background", "Background", (WIDTH / 2, HEIGHT / 2), (WIDTH, HEIGHT), [image("rect", "#1B2838")])
    scene.add("title", "Title", (WIDTH / 2, 420), (640, 100), [label("Zentor 1", 72, TEXT, bold=True)])
    scene.add("message", "Message", (WIDTH / 2, 560), (600, 120), [
        label("This title is not part of this game. Your track choice is saved.", 32, DIM)])
    scene.add("nav", "Navigation", (0, 0), (0, 0), [component("SceneLink")])
    text_button(scene, "back", "Back", (WIDTH / 2, 760), (360, 92), "Back", [("nav", "Load", "MainMenu")],
                "#455A64", font_size=34)
    scene.add("hint", "Hint", (WIDTH / 2, 860), (600, 40), [label("or press the back key", 26, DIM)])
    return scene


def menu_avatars():
    """Drop-in of the menu scene: the avatar choices in the row under the menu avatar,
    bound to setUpProfile(n), and the opponents' templates under the menu manager's
    object. The menu manager's lists name these ids (tools/make_board/make_menu.py)."""
    scene = Scene()
    n_avatars = len(AVATARS)
    for n, (name, _, _) in enumerate(AVATARS):
        oid = "avatar-picture-%d" % n
        x = WIDTH / 2 + (n - (n_avatars - 1) / 2) * 100
        scene.add(oid, "Avatar Choice %d" % (n + 1), (x, 555), (84, 84), [
            image("circle", "#FFFFFF"),
            button([("main-menu-manager", "setUpProfile", n)]),
        ])
        scene.add(oid + "-part", AVATAR_PART, (0, 0), (78, 78),
                  [image("circle", "#FFFFFF", picture=avatar_picture(name))], parent=oid)
    add_avatar_templates(scene, "opponent-pictures", "opponent-picture-%d", "main-menu-manager")
    return scene


def main():
    scenes = os.path.join(ROOT, "Assets", "Scenes")
    os.makedirs(os.path.join(scenes, "Main Menu.d"), exist_ok=True)
    main_menu_scene().write(os.path.join(scenes, "MainMenu.json"))
    zentor_scene().write(os.path.join(scenes, "Zentor 1.json"))
    menu_avatars().write(os.path.join(scenes, "Main Menu.d", "avatars.json"))
    print("wrote MainMenu.json, Zentor 1.json and Main Menu.d/avatars.json")


if __name__ == "__main__":
    main()
