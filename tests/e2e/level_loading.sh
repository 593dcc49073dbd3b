#!/usr/bin/env bash
# A slowed level load shows the big window with its "LOADING" text on the display until the level comes.
exec python3 "$(dirname "$0")/e2e.py" level_loading "$@"
