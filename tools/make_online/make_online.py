#!/usr/bin/env python3
"""Writes the drop-ins of "Play with friends" (docs/scene-format.md), every object tagged
"Extra":

  Assets/Scenes/MainMenu.d/online.json       the first screen's "Play with friends"
  Assets/Scenes/Main Menu.d/online.json      the menu's "Play with friends"
  Assets/Scenes/Main Menu.d/top_online.json  its screen: the start (create, join,
                                             watch), the making of a room, the lobby

"top_online.json" sorts after top_layer.json, so its screen covers the others'; the
menu's control sorts before them, so that their dialogs cover it. On a
390-px-wide phone (720 scene units) every text is 24 units or more (above 12 CSS px) and
every control 84 units or more each way (above 44 CSS px).

Run from anywhere:  python3 tools/make_online/make_online.py
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(HERE, "..", "make_board"))
from scene_writer import Scene, button, component, image, label, shade  # noqa: E402

WIDTH, HEIGHT = 720, 1280
TAG = "Extra"
BACKDROP, PANEL, TEXT, DIM, NOTE = "#1B2838", "#263445", "#FFFFFF", "#B0BEC5", "#FFD54F"
ACCENT, CONTROL, FRIENDS = "#00897B", "#37474F", "#6A1B9A"
# By colour index (red, green, blue, yellow), as the screen's lists are ordered.
SEATS = [("red", "Red", "#E53935"), ("green", "Green", "#43A047"),
         ("blue", "Blue", "#1E88E5"), ("yellow", "Yellow", "#F9A825")]
LOGIC = "online-friends"


class ExtraScene(Scene):
    def add(self, oid, name, position, size, components=(), parent=None, tag=TAG, active=True,
            survive=False):
        return super().add(oid, name, position, size, components, parent=parent, tag=tag,
                           active=active, survive=survive)


def control(scene, oid, name, position, size, caption, bindings, fill=CONTROL, font_size=28,
            parent=None, active=True):
    scene.add(oid, name, position, size, [
        image("roundrect", fill, cornerRadius=min(size) / 2.6, outline=shade(fill, 0.75),
              outlineWidth=3),
        button(bindings)], parent=parent, active=active)
    scene.add(oid + "-caption", name + " Caption", (0, 0), size,
              [label(caption, font_size, TEXT, bold=True)], parent=oid)
    return oid


def text(scene, oid, name, position, size, words, font_size, colour, parent, bold=False,
         align="center"):
    return scene.add(oid, name, position, size, [label(words, font_size, colour, bold, align)],
                     parent=parent)


def panel(scene, oid, name, active=False):
    return scene.add(oid, name, (0, 0), (WIDTH, HEIGHT), [], parent="online-screen",
                     active=active)


def first_screen():
    scene = ExtraScene()
    scene.add("online-entry", "Friends Entry", (0, 0), (0, 0), [component("FriendsEntry")])
    # Right of the title and its line, above the mode buttons.
    control(scene, "online-entry-open", "Play With Friends", (626, 58), (168, 88),
            "Play with\nfriends", [("online-entry", "OpenFriends")], fill=FRIENDS, font_size=24)
    return scene


def home_panel(scene):
    p = panel(scene, "online-home", "Friends Home", active=True)
    text(scene, "online-home-title", "Friends Title", (0, -500), (640, 90), "Play with friends",
         56, TEXT, p, bold=True)
    text(scene, "online-home-hint", "Friends Hint", (0, -420), (640, 40),
         "Make a room and send its code to your friends", 26, DIM, p)
    control(scene, "online-create-open", "Create Room", (0, -320), (480, 100), "Create room",
            [(LOGIC, "ShowCreate")], fill="#E53935", font_size=36, parent=p)
    text(scene, "online-code-caption", "Code Caption", (0, -190), (640, 40),
         "Have a code? Type it here", 28, DIM, p)
    scene.add("online-code", "Room Code", (0, -110), (420, 96), [
        image("roundrect", "#ECEFF1", cornerRadius=18, outline="#90A4AE", outlineWidth=3),
        {"type": "TextInput", "fields": {"placeholder": "ABC234", "characterLimit": 6,
                                          "fontSize": 48}}], parent=p)
    control(scene, "online-join", "Join Room", (-120, 20), (220, 96), "Join",
            [(LOGIC, "JoinRoom")], fill=ACCENT, font_size=34, parent=p)
    control(scene, "online-watch", "Watch Room", (120, 20), (220, 96), "Watch",
            [(LOGIC, "WatchRoom")], font_size=34, parent=p)
    text(scene, "online-message", "Friends Message", (0, 150), (640, 90), "", 28, NOTE, p,
         bold=True)
    # Shown only while the server cannot be reached.
    control(scene, "online-retry", "Retry Connection", (0, 260), (300, 92), "Retry",
            [(LOGIC, "Retry")], fill=ACCENT, parent=p, active=False)
    # The room server, where the player chooses it (the desktop without --server).
    row = scene.add("online-server-row", "Room Server Row", (0, 400), (640, 130), [], parent=p)
    text(scene, "online-server-caption", "Room Server Caption", (0, -40), (640, 36),
         "Room server", 26, DIM, row)
    scene.add("online-server", "Room Server", (0, 22), (620, 84), [
        image("roundrect", "#ECEFF1", cornerRadius=18, outline="#90A4AE", outlineWidth=3),
        {"type": "TextInput", "fields": {"placeholder": "ws://HOST:8080/ws", "characterLimit": 120,
                                          "fontSize": 26,
                                          "onEndEdit": [{"target": LOGIC, "op": "SaveServer"}]}}],
              parent=row)
    control(scene, "online-back", "Back From Friends", (0, 540), (300, 92), "Back",
            [(LOGIC, "CloseFriends")], fill="#455A64", parent=p)


def create_panel(scene):
    p = panel(scene, "online-create", "Create Room Screen")
    text(scene, "online-create-title", "Create Room Title", (0, -500), (640, 90), "Create room",
         56, TEXT, p, bold=True)
    text(scene, "online-count-caption", "Room Colours Caption", (0, -400), (640, 40),
         "Colours in play", 30, DIM, p)
    marks = []
    for n, count in enumerate((2, 3, 4)):
        x = (n - 1) * 170
        marks.append(scene.add("online-count-mark-%d" % count, "Room Colours %d Mark" % count,
                               (x, -320), (150, 100),
                               [image("roundrect", NOTE, cornerRadius=30)], parent=p))
        control(scene, "online-count-%d" % count, "Room Colours %d" % count, (x, -320),
                (136, 86), "%d" % count, [(LOGIC, "ChooseColourCount", count)], font_size=40,
                parent=p)
    text(scene, "online-seats-caption", "Room Seats Caption", (0, -215), (640, 40),
         "Tap a seat: a friend or the computer", 28, DIM, p)
    rows, captions = [], []
    for c, (key, word, fill) in enumerate(SEATS):
        row = scene.add("online-row-%s" % key, "%s Room Seat" % word, (0, -110 + c * 120),
                        (600, 104), [image("roundrect", PANEL, cornerRadius=24)], parent=p)
        rows.append(row)
        scene.add(row + "-swatch", "%s Room Seat Swatch" % word, (-240, 0), (64, 64),
                  [image("circle", fill, outline="#FFFFFF", outlineWidth=3)], parent=row)
        text(scene, row + "-name", "%s Room Seat Name" % word, (-130, 0), (140, 50), word, 32,
             TEXT, row, bold=True, align="left")
        if c == 0:
            # The player who makes the room plays red.
            captions.append(text(scene, "online-seat-%s-caption" % key, "Red Room Seat You",
                                 (120, 0), (320, 88), "You", 30, TEXT, row, bold=True))
        else:
            control(scene, "online-seat-%s" % key, "%s Room Seat Kind" % word, (120, 0),
                    (320, 88), "A friend", [(LOGIC, "NextSeatKind", c)], fill="#546E7A",
                    parent=row)
            captions.append("online-seat-%s-caption" % key)
    control(scene, "online-create-room", "Create The Room", (0, 400), (480, 100), "Create room",
            [(LOGIC, "CreateRoom")], fill="#E53935", font_size=36, parent=p)
    control(scene, "online-create-back", "Back From Create Room", (0, 510), (300, 92), "Back",
            [(LOGIC, "ShowHome")], fill="#455A64", parent=p)
    return rows, captions, marks


def lobby_panel(scene):
    p = panel(scene, "online-lobby", "Lobby")
    text(scene, "online-lobby-caption", "Lobby Caption", (0, -560), (640, 40), "Room code", 30,
         DIM, p)
    text(scene, "online-lobby-code", "Lobby Code", (0, -475), (640, 130), "", 104, TEXT, p,
         bold=True)
    control(scene, "online-share", "Share Invite", (-110, -355), (320, 96), "Share invite",
            [(LOGIC, "ShareInvite")], fill=ACCENT, parent=p)
    control(scene, "online-copy", "Copy Code", (180, -355), (220, 96), "Copy",
            [(LOGIC, "CopyCode")], parent=p)
    rows, names, states, dots, avatars = [], [], [], [], []
    for n in range(4):
        row = scene.add("online-lobby-row-%d" % n, "Lobby Seat %d" % (n + 1), (0, -215 + n * 120),
                        (620, 108), [image("roundrect", PANEL, cornerRadius=24)], parent=p)
        rows.append(row)
        scene.add(row + "-ring", "Lobby Seat %d Ring" % (n + 1), (-250, 0), (88, 88),
                  [image("circle", "#37474F", outline="#FFFFFF", outlineWidth=3)], parent=row)
        avatars.append(scene.add(row + "-avatar", "Lobby Seat %d Avatar" % (n + 1), (0, 0), (76, 76),
                                 [image("circle", "#FFFFFF")], parent=row + "-ring"))
        names.append(text(scene, row + "-name", "Lobby Seat %d Name" % (n + 1), (10, -20), (400, 42), "", 30,
                          TEXT, row, bold=True, align="left"))
        states.append(text(scene, row + "-state", "Lobby Seat %d State" % (n + 1), (10, 22), (400, 36), "", 24,
                           DIM, row, align="left"))
        dots.append(scene.add(row + "-dot", "Lobby Seat %d Dot" % (n + 1), (262, 0), (30, 30),
                              [image("circle", "#78909C")], parent=row))
    text(scene, "online-spectators", "Lobby Spectators", (0, 270), (640, 40), "", 26, DIM, p)
    text(scene, "online-lobby-message", "Lobby Message", (0, 345), (640, 90), "", 28, NOTE, p,
         bold=True)
    control(scene, "online-start", "Start Match", (-130, 470), (300, 100), "Start",
            [(LOGIC, "StartMatch")], fill="#E53935", font_size=36, parent=p)
    control(scene, "online-leave", "Leave Room", (180, 470), (220, 100), "Leave",
            [(LOGIC, "LeaveRoom")], fill="#455A64", font_size=32, parent=p)
    return rows, names, states, dots, avatars


def menu_entry():
    scene = ExtraScene()
    # Left of the avatar, level with it; under the menu's dialogs, which cover it.
    control(scene, "online-open", "Play With Friends", (150, 370), (210, 104),
            "Play with\nfriends", [(LOGIC, "OpenFriends")], fill=FRIENDS, font_size=28)
    return scene


def menu():
    scene = ExtraScene()
    scene.add("online-screen", "Friends Screen", (WIDTH / 2, HEIGHT / 2), (WIDTH, HEIGHT),
              [image("rect", BACKDROP, blocksClicks=True)], active=False)
    home_panel(scene)
    seat_rows, seat_captions, marks = create_panel(scene)
    rows, names, states, dots, avatars = lobby_panel(scene)
    # After the objects it refers to: a reference to a component needs the component made.
    scene.add(LOGIC, "Friends", (0, 0), (0, 0), [component(
        "FriendsScreen", screen="online-screen", home="online-home", create="online-create",
        lobby="online-lobby", retry="online-retry", startControl="online-start",
        codeInput="online-code", serverInput="online-server", serverRow="online-server-row",
        message="online-message", lobbyCode="online-lobby-code",
        lobbyMessage="online-lobby-message", spectators="online-spectators",
        seatRows=seat_rows, countMarks=marks, seatCaptions=seat_captions, lobbyRows=rows,
        lobbyNames=names, lobbyStates=states, lobbyDots=dots, lobbyAvatars=avatars)])
    return scene


def main():
    scenes = os.path.join(ROOT, "Assets", "Scenes")
    for folder, name, build in (("MainMenu.d", "online.json", first_screen),
                                ("Main Menu.d", "online.json", menu_entry),
                                ("Main Menu.d", "top_online.json", menu)):
        os.makedirs(os.path.join(scenes, folder), exist_ok=True)
        build().write(os.path.join(scenes, folder, name))
        print("wrote", os.path.join("Assets", "Scenes", folder, name))


if __name__ == "__main__":
    main()
