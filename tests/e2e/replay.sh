#!/usr/bin/env bash
# A recorded run replays to the same input, frame for frame.
exec python3 "$(dirname "$0")/e2e.py" replay "$@"
