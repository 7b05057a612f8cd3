#!/usr/bin/env python3
"""Measures sound files: length, peak and RMS level (dBFS), and optionally the level in
windows at given times.

Reads 16-bit PCM WAV, Ogg Vorbis (decoded with `oggdec` from vorbis-tools) and raw
recordings (`--raw RATE,CHANNELS,FORMAT` with FORMAT s16 or f32, little-endian, as SDL's
`disk` audio driver writes them). Channels are mixed to mono before measuring.

  measure_sound.py Assets/Sounds/*.ogg
  measure_sound.py --raw 44100,2,s16 rec.raw --windows 1.0:0.3,2.5:0.3 --json
"""

import argparse
import array
import json
import math
import os
import subprocess
import sys
import tempfile
import wave


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError(f"{path}: only 16-bit WAV is read")
        rate, channels = w.getframerate(), w.getnchannels()
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        data.byteswap()
    return rate, channels, [s / 32768.0 for s in data]


def read_ogg(path):
    with tempfile.NamedTemporaryFile(suffix=".wav", delete=False) as tmp:
        wav = tmp.name
    try:
        subprocess.run(["oggdec", "--quiet", "-o", wav, path], check=True)
        return read_wav(wav)
    finally:
        os.remove(wav)


def read_raw(path, layout):
    rate, channels, fmt = layout.split(",")
    code = {"s16": "h", "f32": "f"}[fmt]
    data = array.array(code)
    with open(path, "rb") as f:
        raw = f.read()
    raw = raw[: len(raw) - len(raw) % data.itemsize]
    data.frombytes(raw)
    if sys.byteorder != "little":
        data.byteswap()
    scale = 32768.0 if fmt == "s16" else 1.0
    return int(rate), int(channels), [s / scale for s in data]


def mono(channels, samples):
    if channels == 1:
        return samples
    return [sum(samples[i:i + channels]) / channels for i in range(0, len(samples), channels)]


def db(x):
    return round(20 * math.log10(x), 1) if x > 0 else None


def levels(samples):
    if not samples:
        return {"peak_dbfs": None, "rms_dbfs": None}
    peak = max(abs(s) for s in samples)
    rms = math.sqrt(sum(s * s for s in samples) / len(samples))
    return {"peak_dbfs": db(peak), "rms_dbfs": db(rms)}


def measure(path, raw_layout=None, windows=()):
    if raw_layout:
        rate, channels, samples = read_raw(path, raw_layout)
    elif path.endswith(".ogg"):
        rate, channels, samples = read_ogg(path)
    else:
        rate, channels, samples = read_wav(path)
    samples = mono(channels, samples)
    result = {"file": path, "seconds": round(len(samples) / rate, 3)}
    result.update(levels(samples))
    out = []
    for start, length in windows:
        a, b = int(start * rate), int((start + length) * rate)
        w = {"start": start, "length": length}
        w.update(levels(samples[a:b]))
        out.append(w)
    if out:
        result["windows"] = out
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="+")
    parser.add_argument("--raw", help="RATE,CHANNELS,FORMAT of raw recordings")
    parser.add_argument("--windows", default="", help="START:LENGTH,... in seconds")
    parser.add_argument("--json", action="store_true")
    args = parser.parse_args()
    windows = [tuple(float(x) for x in w.split(":")) for w in args.windows.split(",") if w]
    results = [measure(f, args.raw, windows) for f in args.files]
    if args.json:
        print(json.dumps(results, indent=1))
        return
    for r in results:
        print(f"{os.path.basename(r['file']):18} {r['seconds']:7.3f} s  "
              f"peak {r['peak_dbfs']} dBFS  RMS {r['rms_dbfs']} dBFS")
        for w in r.get("windows", []):
            print(f"  at {w['start']:.2f} s for {w['length']:.2f} s: "
                  f"peak {w['peak_dbfs']} dBFS, RMS {w['rms_dbfs']} dBFS")


if __name__ == "__main__":
    main()
