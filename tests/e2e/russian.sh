#!/usr/bin/env bash
# A run in Russian loads its fonts and texts and takes Cyrillic typing.
exec python3 "$(dirname "$0")/e2e.py" russian "$@"
