#!/usr/bin/env python3
"""Synthesises the game's sound effects into Assets/Sounds/.

Eight short effects of our own, built from sine partials, noise and simple envelopes
with Python's standard library (no recorded samples): the die rattling in a cup and
landing, a piece's step, a piece brought out of its yard, a capture, a piece reaching
home, the win fanfare, a button tap and an emote sent. Each is rendered as 16-bit mono
WAV at 22050 Hz, normalised to its own peak level (the step and the tap sit well below
the fanfare, since they are heard far more often), and encoded to Ogg Vorbis with
`oggenc` (Debian's vorbis-tools), like the radio's tracks. The generated files are
committed; the build never runs this tool. Every effect starts within a few
milliseconds of its file's start, so it is heard on the frame it is played.

Run from anywhere:  python3 tools/make_sounds/make_sounds.py [--out DIR] [--wav]
"""

import array
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "make_music"))
from make_music import RATE, TAU, freq, generate, midi  # noqa: E402


class Effect:
    """A buffer of `seconds` length that partial sounds are mixed into."""

    def __init__(self, seconds):
        self.length = int(round(seconds * RATE))
        self.buffer = array.array("d", [0.0]) * self.length

    def add(self, samples, at, gain=1.0):
        start = int(round(at * RATE))
        for i, s in enumerate(samples):
            if 0 <= start + i < self.length:
                self.buffer[start + i] += s * gain

    def fade_out(self, seconds):
        n = min(self.length, int(seconds * RATE))
        for i in range(n):
            self.buffer[self.length - 1 - i] *= i / n


def tone(f, seconds, decay, partials=((1.0, 1.0),), attack=0.002, glide=0.0):
    """A decaying tone; `glide` bends the pitch by that many octaves over its length."""
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        fi = f * 2 ** (glide * t / seconds)
        phase += TAU * fi / RATE
        s = sum(a * math.sin(m * phase) for m, a in partials)
        env = min(1.0, t / attack) * math.exp(-decay * t)
        out.append(s * env)
    return out


def noise_burst(seconds, decay, seed, brightness=0.5):
    """Noise through a one-pole low-pass (brightness 0..1), decaying."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, y = [], 0.0
    for i in range(n):
        y += brightness * (rng.uniform(-1, 1) - y)
        out.append(y * math.exp(-decay * i / RATE))
    return out


def knock(f, seed, gain=1.0):
    """A small wooden knock: a short resonant tone with a click of noise on top."""
    body = tone(f, 0.06, 70, ((1.0, 1.0), (2.3, 0.35)))
    click = noise_burst(0.015, 300, seed, 0.8)
    return [gain * (b + (click[i] if i < len(click) else 0.0)) for i, b in enumerate(body)]


def brass(note, seconds):
    """A soft brass voice: odd and even partials whose brightness swells in."""
    f = freq(note)
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        bright = min(1.0, t / 0.05)
        s = math.sin(TAU * f * t) + 0.5 * bright * math.sin(TAU * 2 * f * t) + \
            0.3 * bright * math.sin(TAU * 3 * f * t) + 0.15 * bright * math.sin(TAU * 4 * f * t)
        env = min(1.0, t / 0.02) * min(1.0, (seconds - t) / 0.08)
        out.append(s * env * (1 + 0.05 * math.sin(TAU * 5.5 * t)))
    return out


def bell(note, seconds):
    f = freq(note)
    return tone(f, seconds, 5.0, ((1.0, 1.0), (2.0, 0.4), (3.01, 0.25), (4.2, 0.1)))


# --- The effects ---

def dice_roll():
    """Rattling knocks that thin out, then the die landing and settling."""
    rng = random.Random(16)
    e = Effect(0.62)
    t = 0.0
    gap = 0.025
    while t < 0.42:
        e.add(knock(rng.uniform(900, 1500), rng.randrange(1 << 30)), t, rng.uniform(0.5, 0.9))
        t += gap * rng.uniform(0.7, 1.3)
        gap *= 1.12
    e.add(knock(620, 3, 1.0), 0.47)
    e.add(knock(700, 4, 0.45), 0.54)
    return e


def piece_step():
    """One light tap of a piece on the board."""
    e = Effect(0.09)
    e.add(knock(760, 7), 0.0)
    return e


def bring_out():
    """A rising swoosh ending in a bright pop: a piece enters the board."""
    e = Effect(0.42)
    swoosh = noise_burst(0.25, 4, 11, 0.25)
    for i in range(len(swoosh)):
        swoosh[i] *= min(1.0, i / (0.2 * RATE))
    e.add(swoosh, 0.0, 0.5)
    e.add(tone(freq(midi("G4")), 0.25, 10, ((1.0, 1.0), (2.0, 0.3)), glide=1.0), 0.02, 0.6)
    e.add(tone(freq(midi("D6")), 0.16, 22, ((1.0, 1.0), (3.0, 0.2))), 0.22, 0.8)
    e.fade_out(0.03)
    return e


def capture():
    """A hit, then a tone falling away: a piece is sent home."""
    e = Effect(0.65)
    e.add(noise_burst(0.08, 40, 21, 0.9), 0.0, 0.9)
    e.add(knock(300, 22, 1.0), 0.0)
    e.add(tone(freq(midi("E5")), 0.55, 4.5, ((1.0, 1.0), (2.0, 0.35), (3.0, 0.15)),
               glide=-1.6), 0.03, 0.75)
    e.fade_out(0.05)
    return e


def reach_home():
    """A quick rising arpeggio of bells."""
    e = Effect(0.9)
    for k, name in enumerate(["C5", "E5", "G5", "C6"]):
        e.add(bell(midi(name), 0.6), 0.07 * k, 0.6 if k < 3 else 0.8)
    e.fade_out(0.1)
    return e


def win_fanfare():
    """A short fanfare: three pick-up notes and a held major chord with a bell on top."""
    e = Effect(2.1)
    for at, name, length in [(0.0, "G4", 0.14), (0.16, "G4", 0.14), (0.32, "G4", 0.14),
                             (0.48, "C5", 0.40), (0.90, "G4", 0.16), (1.08, "C5", 0.9)]:
        e.add(brass(midi(name), length), at, 0.6)
    for name in ["E4", "G4", "C4"]:
        e.add(brass(midi(name), 0.9), 1.08, 0.35)
    e.add(bell(midi("C6"), 0.9), 1.08, 0.5)
    e.add(noise_burst(0.4, 10, 31, 0.6), 1.08, 0.15)
    e.fade_out(0.2)
    return e


def button_tap():
    """A soft, short click."""
    e = Effect(0.06)
    e.add(tone(1400, 0.05, 90, ((1.0, 1.0), (2.0, 0.2))), 0.0)
    e.add(noise_burst(0.01, 400, 41, 0.7), 0.0, 0.5)
    return e


def emote_sent():
    """A bubbly bloop rising by a fifth, then a small echo."""
    e = Effect(0.32)
    e.add(tone(freq(midi("A4")), 0.16, 12, ((1.0, 1.0), (2.0, 0.2)), glide=0.58), 0.0)
    e.add(tone(freq(midi("E5")), 0.14, 16, ((1.0, 1.0),), glide=0.3), 0.13, 0.5)
    e.fade_out(0.03)
    return e


# file name, composer, peak level (full scale = 1)
EFFECTS = [
    ("DiceRoll", dice_roll, 0.70),
    ("PieceStep", piece_step, 0.45),
    ("BringOut", bring_out, 0.65),
    ("Capture", capture, 0.80),
    ("ReachHome", reach_home, 0.70),
    ("WinFanfare", win_fanfare, 0.80),
    ("ButtonTap", button_tap, 0.40),
    ("EmoteSent", emote_sent, 0.55),
]


def main():
    generate("make_sounds", __doc__, "Sounds",
             [(name, compose, level, 4) for name, compose, level in EFFECTS])


if __name__ == "__main__":
    main()
