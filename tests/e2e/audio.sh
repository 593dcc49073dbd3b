#!/usr/bin/env bash
# The game's sound output, written by OpenAL Soft's wave writer, carries the music where it should play.
exec python3 "$(dirname "$0")/e2e.py" audio "$@"
