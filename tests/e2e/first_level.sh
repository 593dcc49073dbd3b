#!/usr/bin/env bash
# The bot wins the first level; its recorded input replays to the same end state and to the kept fixture's.
exec python3 "$(dirname "$0")/e2e.py" first_level "$@"
