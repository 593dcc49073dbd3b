#!/usr/bin/env bash
# A profile on the last level of the game: level complete, the stage reward, game complete and the high scores with the new entry, kept across a restart.
exec python3 "$(dirname "$0")/e2e.py" game_complete "$@"
