#!/usr/bin/env bash
# A virtual game controller walks the menus and plays level 1-1 to its end.
exec python3 "$(dirname "$0")/e2e.py" controller "$@"
