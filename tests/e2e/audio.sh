#!/usr/bin/env bash
# The sound output, written by OpenAL Soft's wave writer: silence, the menu music, and a level's sounds in bursts.
exec python3 "$(dirname "$0")/e2e.py" audio "$@"
