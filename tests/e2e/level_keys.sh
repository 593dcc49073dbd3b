#!/usr/bin/env bash
# Esc, F1 and P in a level; the bars' captions; the dialogs hide the level.
exec python3 "$(dirname "$0")/e2e.py" level_keys "$@"
