#!/usr/bin/env python3
"""Synthesises the match radio's background tracks into Assets/Music/.

Each track is a short piece of our own: a chord progression on a soft pad or electric
piano, a bass line, a melody built from motifs on the chord tones, and light
percussion. Every note is written into a buffer of exactly the track's length, with
the tail of a note that passes the end wrapped round to the start, so a track that
is played again from the beginning continues without a click or a gap.

The tracks are rendered as 16-bit mono WAV at 22050 Hz with Python's standard library
and then encoded to Ogg Vorbis with `oggenc` (Debian's vorbis-tools), which keeps the
three files at a few hundred kilobytes in all. The generated files are committed; the
build never runs this tool.

Run from anywhere:  python3 tools/make_music/make_music.py [--out DIR] [--wav]
(--wav keeps WAV files instead of encoding, for a machine without oggenc.)
"""

import argparse
import array
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave

RATE = 22050
TAU = 2 * math.pi

NOTE_NAMES = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5,
              "F#": 6, "Gb": 6, "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def midi(name):
    """'C4' -> 60, 'F#3' -> 54."""
    pitch, octave = name[:-1], int(name[-1])
    return 12 * (octave + 1) + NOTE_NAMES[pitch]


def freq(note):
    return 440.0 * 2 ** ((note - 69) / 12)


# --- Instruments: each returns the samples of one note, cached by its parameters. ---

_cache = {}


def cached(fn):
    def wrapper(*args):
        key = (fn.__name__,) + args
        if key not in _cache:
            _cache[key] = fn(*args)
        return _cache[key]
    return wrapper


def envelope(n, attack, release):
    """Linear attack and release in samples over a note of n samples."""
    out = [1.0] * n
    for i in range(min(attack, n)):
        out[i] = i / attack
    for i in range(min(release, n)):
        out[n - 1 - i] *= i / release
    return out


@cached
def pluck(note, seconds):
    """A warm plucked string: a few harmonics, the higher ones dying faster."""
    f = freq(note)
    n = int(seconds * RATE)
    parts = [(1.0, 1.0, 3.0), (2.0, 0.45, 5.0), (3.0, 0.2, 8.0), (4.0, 0.08, 11.0)]
    env = envelope(n, 40, 600)
    out = []
    for i in range(n):
        t = i / RATE
        s = 0.0
        for mult, amp, decay in parts:
            s += amp * math.exp(-decay * t) * math.sin(TAU * f * mult * t)
        out.append(s * env[i])
    return out


@cached
def epiano(note, seconds):
    """A soft electric piano: two-operator FM whose brightness fades."""
    f = freq(note)
    n = int(seconds * RATE)
    env = envelope(n, 60, 2000)
    out = []
    for i in range(n):
        t = i / RATE
        index = 1.2 * math.exp(-4.0 * t)
        s = math.sin(TAU * f * t + index * math.sin(TAU * f * t))
        out.append(s * math.exp(-1.6 * t) * env[i])
    return out


@cached
def pad(note, seconds):
    """A slow pad: three slightly detuned voices with a few harmonics each."""
    f = freq(note)
    n = int(seconds * RATE)
    env = envelope(n, int(0.35 * RATE), int(0.6 * RATE))
    voices = [f * 0.997, f, f * 1.003]
    out = []
    for i in range(n):
        t = i / RATE
        s = 0.0
        for v in voices:
            s += math.sin(TAU * v * t) + 0.3 * math.sin(TAU * 2 * v * t) + \
                0.1 * math.sin(TAU * 3 * v * t)
        out.append(s / 3 * env[i])
    return out


@cached
def bass(note, seconds):
    """A round bass: fundamental and a little second harmonic, gently decaying."""
    f = freq(note)
    n = int(seconds * RATE)
    env = envelope(n, 80, 900)
    out = []
    for i in range(n):
        t = i / RATE
        s = math.sin(TAU * f * t) + 0.25 * math.sin(TAU * 2 * f * t)
        out.append(s * math.exp(-2.2 * t) * env[i])
    return out


@cached
def marimba(note, seconds):
    """A wooden bar: the fundamental with its typical high partial near four times it."""
    f = freq(note)
    n = int(seconds * RATE)
    env = envelope(n, 20, 400)
    out = []
    for i in range(n):
        t = i / RATE
        s = math.sin(TAU * f * t) * math.exp(-5.0 * t) + \
            0.25 * math.sin(TAU * 3.93 * f * t) * math.exp(-18.0 * t)
        out.append(s * env[i])
    return out


@cached
def hat(seconds, seed):
    """A soft closed hi-hat: high-passed noise with a quick decay."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, prev = [], 0.0
    for i in range(n):
        noise = rng.uniform(-1, 1)
        out.append((noise - prev) * math.exp(-60.0 * i / RATE))
        prev = noise
    return out


@cached
def kick(seconds):
    """A gentle kick: a sine falling from 110 Hz to 45 Hz."""
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = 45 + 65 * math.exp(-30 * t)
        phase += TAU * f / RATE
        out.append(math.sin(phase) * math.exp(-9.0 * t))
    return out


# --- Composition ---

class Track:
    """A loop of `bars` bars of four beats at `bpm`; notes wrap round its end."""

    def __init__(self, bpm, bars):
        self.beat = 60.0 / bpm
        self.length = int(round(bars * 4 * self.beat * RATE))
        self.buffer = array.array("d", [0.0]) * self.length

    def add(self, samples, beat, gain):
        start = int(round(beat * self.beat * RATE))
        buf, n = self.buffer, self.length
        for i, s in enumerate(samples):
            buf[(start + i) % n] += s * gain

    def seconds(self, beats):
        return beats * self.beat


def chord_notes(root, quality, octave):
    intervals = {"maj": [0, 4, 7], "min": [0, 3, 7], "maj7": [0, 4, 7, 11],
                 "min7": [0, 3, 7, 10], "dom7": [0, 4, 7, 10], "sus2": [0, 2, 7]}[quality]
    base = midi(root + str(octave))
    return [base + i for i in intervals]


def melody(rng, chords, scale, bars, rhythm_choices, low, high):
    """Motif-based melody: bars 1-2 make a motif that returns (AABA per 8 bars), each
    strong beat on a chord tone, passing notes from the scale in between. Returns
    (beat, note, beats) triples."""
    def make_phrase(bar0):
        notes, prev = [], None
        for b in range(2):
            chord = chords[(bar0 + b) % len(chords)]
            rhythm = rng.choice(rhythm_choices)
            pos = 0.0
            for k, dur in enumerate(rhythm):
                tones = [n for n in range(low, high + 1) if n % 12 in {c % 12 for c in chord}] \
                    if k == 0 or pos in (0.0, 2.0) else \
                    [n for n in range(low, high + 1) if n % 12 in scale]
                if prev is not None:
                    near = [n for n in tones if abs(n - prev) <= 4] or tones
                else:
                    near = tones
                note = rng.choice(near)
                notes.append((b * 4 + pos, note, dur))
                prev = note
                pos += dur
        return notes

    a = make_phrase(0)
    b = make_phrase(4)
    out = []
    for block in range(0, bars, 2):
        section = (block // 2) % 4
        phrase = b if section == 2 else a
        for beat, note, dur in phrase:
            out.append((block * 4 + beat, note, dur))
    return out


def render(track, out_path, keep_wav, level=0.85, quality=1):
    """Normalises `track.buffer` to a peak of `level` (full scale 1) and writes it as
    Ogg Vorbis of that `quality` (or WAV); returns the written path. The sound effects'
    tool shares it."""
    peak = max(abs(s) for s in track.buffer) or 1.0
    gain = level / peak
    pcm = array.array("h", (int(max(-1.0, min(1.0, s * gain)) * 32767) for s in track.buffer))
    if sys.byteorder != "little":
        pcm.byteswap()
    if keep_wav:
        wav_path = out_path + ".wav"
    else:
        with tempfile.NamedTemporaryFile(suffix=".wav", delete=False) as tmp:
            wav_path = tmp.name
    with wave.open(wav_path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    if keep_wav:
        return wav_path
    try:
        # A fixed stream serial number keeps the output the same from run to run.
        subprocess.run(["oggenc", "--quiet", "-q", str(quality), "--serial", "1", "-o",
                        out_path + ".ogg", wav_path], check=True)
    finally:
        os.remove(wav_path)
    return out_path + ".ogg"


def sunny_courtyard():
    """C major, 100 BPM: I-V-vi-IV on pad, plucked melody, walking bass, soft hats."""
    rng = random.Random(11)
    t = Track(bpm=100, bars=16)
    chords = [chord_notes("C", "maj", 4), chord_notes("G", "maj", 3),
              chord_notes("A", "min", 3), chord_notes("F", "maj", 3)]
    for bar in range(16):
        c = chords[bar % 4]
        for n in c:
            t.add(pad(n, t.seconds(4.2)), bar * 4, 0.10)
        root = c[0] - 12
        for beat, off in ((0, 0), (1.5, 7), (2, 12), (3, 7)):
            t.add(bass(root + off, t.seconds(1.0)), bar * 4 + beat, 0.30)
        for k in range(8):
            t.add(hat(0.08, k % 3), bar * 4 + k * 0.5, 0.05 if k % 2 else 0.08)
        t.add(kick(0.35), bar * 4, 0.35)
        t.add(kick(0.35), bar * 4 + 2, 0.25)
    scale = {0, 2, 4, 5, 7, 9, 11}
    rhythms = [[1, 1, 0.5, 0.5, 1], [1.5, 0.5, 1, 1], [0.5, 0.5, 1, 2], [2, 1, 1]]
    for beat, note, dur in melody(rng, chords, scale, 16, rhythms, midi("E4"), midi("A5")):
        t.add(pluck(note, t.seconds(dur) + 0.4), beat, 0.28)
    return t


def evening_tea():
    """A minor, 80 BPM: Am7-Dm7-G7-Cmaj7 on electric piano, slow melody, brushed hats."""
    rng = random.Random(23)
    t = Track(bpm=80, bars=16)
    chords = [chord_notes("A", "min7", 3), chord_notes("D", "min7", 3),
              chord_notes("G", "dom7", 3), chord_notes("C", "maj7", 3)]
    for bar in range(16):
        c = chords[bar % 4]
        for hit in (0, 2.5):
            for k, n in enumerate(c):
                t.add(epiano(n, t.seconds(2.5)), bar * 4 + hit + k * 0.02, 0.12)
        root = c[0] - 12
        t.add(bass(root, t.seconds(2.0)), bar * 4, 0.34)
        t.add(bass(root + 7, t.seconds(1.0)), bar * 4 + 2.5, 0.26)
        for k in range(8):
            swing = 0.16 if k % 2 else 0.0
            t.add(hat(0.06, 7 + k % 2), bar * 4 + k * 0.5 + swing, 0.05)
        t.add(kick(0.4), bar * 4, 0.30)
        t.add(kick(0.4), bar * 4 + 2.5, 0.22)
    scale = {9, 11, 0, 2, 4, 5, 7}
    rhythms = [[2, 1, 1], [1, 1, 2], [1.5, 0.5, 2], [3, 1]]
    for beat, note, dur in melody(rng, chords, scale, 16, rhythms, midi("C5"), midi("E6")):
        t.add(pluck(note - 12, t.seconds(dur) + 0.6), beat, 0.22)
    return t


def marble_race():
    """F major, 120 BPM: bright marimba arpeggios over a pad, bouncing bass."""
    rng = random.Random(37)
    t = Track(bpm=120, bars=24)
    chords = [chord_notes("F", "maj", 3), chord_notes("D", "min", 3),
              chord_notes("Bb", "maj", 3), chord_notes("C", "sus2", 3),
              chord_notes("F", "maj", 3), chord_notes("A", "min", 3),
              chord_notes("Bb", "maj", 3), chord_notes("C", "maj", 3)]
    for bar in range(24):
        c = chords[bar % len(chords)]
        for n in c:
            t.add(pad(n, t.seconds(4.2)), bar * 4, 0.07)
        arp = [c[0] + 12, c[1] + 12, c[2] + 12, c[1] + 24]
        for k in range(8):
            t.add(marimba(arp[k % 4] if k < 4 else arp[(7 - k) % 4], t.seconds(0.9)),
                  bar * 4 + k * 0.5, 0.16)
        root = c[0] - 12
        for beat, off in ((0, 0), (1, 12), (2, 7), (3, 12)):
            t.add(bass(root + off, t.seconds(0.8)), bar * 4 + beat, 0.26)
        t.add(kick(0.3), bar * 4, 0.34)
        t.add(kick(0.3), bar * 4 + 2, 0.34)
        for k in range(4):
            t.add(hat(0.07, 13), bar * 4 + k + 0.5, 0.07)
    scale = {5, 7, 9, 10, 0, 2, 4}
    rhythms = [[1, 1, 1, 1], [0.5, 0.5, 1, 2], [1, 0.5, 0.5, 2], [2, 2]]
    for beat, note, dur in melody(rng, chords, scale, 24, rhythms, midi("F4"), midi("C6")):
        t.add(pluck(note, t.seconds(dur) + 0.3), beat, 0.22)
    return t


TRACKS = [
    ("SunnyCourtyard", sunny_courtyard),
    ("EveningTea", evening_tea),
    ("MarbleRace", marble_race),
]


def generate(tool, doc, folder, pieces):
    """Command line shared with the sound effects' tool: renders each of `pieces`, given
    as (file name, composer, peak level, Vorbis quality), into Assets/<folder>/ or --out."""
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "Assets", folder))
    parser.add_argument("--wav", action="store_true", help="write WAV, do not encode")
    args = parser.parse_args()
    if not args.wav and not shutil.which("oggenc"):
        sys.exit(f"{tool}: oggenc not found (Debian: apt-get install vorbis-tools), "
                 "or pass --wav")
    os.makedirs(args.out, exist_ok=True)
    for name, compose, level, quality in pieces:
        piece = compose()
        path = render(piece, os.path.join(args.out, name), args.wav, level, quality)
        print(f"{path}: {piece.length / RATE:.2f} s, {os.path.getsize(path)} bytes")


def main():
    # Half a full-scale peak: the game's sound effects play over the radio and must be
    # heard above it.
    generate("make_music", __doc__, "Music", [(name, compose, 0.45, 1) for name, compose in TRACKS])


if __name__ == "__main__":
    main()
