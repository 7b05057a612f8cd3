#!/usr/bin/env python3
"""Summarises how two filtered behaviour snapshots differ (compare_behaviour.sh calls
it): for JSON lines, which object's field changed from what to what and how often; any
other differing line is printed as it is.

Usage: dump_differences.py OLD.txt NEW.txt
"""
import json
import sys
from collections import Counter


def fields(obj):
    out = {k: v for k, v in obj.items() if k != "components"}
    for comp, values in obj.get("components", {}).items():
        for name, value in values.items():
            out[comp + "." + name] = value
    return out


def main(old_path, new_path):
    old = open(old_path, encoding="utf-8").read().split("\n")
    new = open(new_path, encoding="utf-8").read().split("\n")
    if len(old) != len(new):
        print("the snapshots have %d and %d lines" % (len(old), len(new)))
    changes = Counter()
    for a, b in zip(old, new):
        if a == b:
            continue
        if not (a.startswith("{") and b.startswith("{")):
            print("- " + a + "\n+ " + b)
            continue
        da, db = json.loads(a), json.loads(b)
        if "objects" not in da or len(da["objects"]) != len(db["objects"]):
            changes[("(document)", "objects or keys", "", "")] += 1
            continue
        for oa, ob in zip(da["objects"], db["objects"]):
            fa, fb = fields(oa), fields(ob)
            for key in sorted(set(fa) | set(fb)):
                if fa.get(key) != fb.get(key):
                    changes[(oa["name"], key, json.dumps(fa.get(key)), json.dumps(fb.get(key)))] += 1
        for key in sorted(set(da) | set(db)):
            if key != "objects" and da.get(key) != db.get(key):
                changes[("(document)", key, "", "")] += 1
    for (name, key, before, after), n in sorted(changes.items()):
        print("%4d x %s  %s: %s -> %s" % (n, name, key, before, after))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
