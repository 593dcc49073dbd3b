#!/usr/bin/env bash
# The sound output, written by OpenAL Soft's wave writer: silence, the menu music, a level's sounds.
exec python3 "$(dirname "$0")/e2e.py" audio "$@"
