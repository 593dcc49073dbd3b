#!/usr/bin/env bash
# The first frame after the sweep in of levels 1-1, 3-1 and 5-1 in both views: the board covers what the content audit says.
exec python3 "$(dirname "$0")/e2e.py" board_framing "$@"
