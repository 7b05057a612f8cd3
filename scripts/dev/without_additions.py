#!/usr/bin/env python3
"""Filters a behaviour snapshot (behaviour_snapshot.sh output, on stdin) down to what a
build without the player's extras would print: the dump's `platform.dice` record, the
objects tagged "Extra" (the settings, dice, rules and colour-aid overlays) and the
preference keys of our own ("ludo." ...) are left out; every other line is unchanged.

Usage: behaviour_snapshot.sh NEW | without_additions.py > new.txt; diff old.txt new.txt
"""
import json
import sys

EXTRA_TAG = "Extra"
OWN_KEY_PREFIX = "ludo."


def strip(doc):
    if "objects" in doc and "platform" in doc:
        doc["objects"] = [o for o in doc["objects"] if o.get("tag") != EXTRA_TAG]
        doc["platform"].pop("dice", None)
        return doc
    return {k: v for k, v in doc.items() if not k.startswith(OWN_KEY_PREFIX)}


for line in sys.stdin:
    text = line.rstrip("\n")
    if text.startswith("{"):
        try:
            doc = json.loads(text)
        except ValueError:
            print(text)
            continue
        print(json.dumps(strip(doc), separators=(",", ":"), ensure_ascii=False))
    else:
        print(text)
