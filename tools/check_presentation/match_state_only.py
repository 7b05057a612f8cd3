#!/usr/bin/env python3
"""Filter for capture_matches.sh: passes every line through except a full scene dump,
of which it keeps what the match decides (the statics and the platform's records)
and leaves out what only the presentation adds (its objects, the sound clips played)."""

import json
import sys

for line in sys.stdin:
    if line.startswith('{"objects"') or line.startswith('{"scene"'):
        dump = json.loads(line)
        platform = dump.get("platform", {})
        if isinstance(platform.get("audio"), dict):
            platform["audio"].pop("clipsPlayed", None)
        line = json.dumps({"statics": dump.get("statics"), "platform": platform},
                          sort_keys=True) + "\n"
    sys.stdout.write(line)
