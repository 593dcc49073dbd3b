#!/usr/bin/env bash
# The energy runs out: game over, the high scores with the relax offer, relax mode on for the next level.
exec python3 "$(dirname "$0")/e2e.py" lose_level "$@"
