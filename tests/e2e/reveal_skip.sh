#!/usr/bin/env bash
# A click during the stage map's reveal finishes it.
exec python3 "$(dirname "$0")/e2e.py" reveal_skip "$@"
