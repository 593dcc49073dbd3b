#!/usr/bin/env bash
# Damaged content: fatal where the game cannot go on, logged where it can.
exec python3 "$(dirname "$0")/e2e.py" damaged_content "$@"
