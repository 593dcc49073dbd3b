#!/usr/bin/env bash
# A lost level tried again: the high-score entry, then the same level at once.
exec python3 "$(dirname "$0")/e2e.py" try_again "$@"
