#!/usr/bin/env bash
# Long unattended play under Xvfb with the bot; prints levels played, peak memory after level
# 10 and after the last, threads, open files and log errors. Not part of the normal test
# command (it runs for hours).
#   scripts/soak.sh                          100 levels in one process with build/game/dewdrop
#   scripts/soak.sh 40 --frame-time 0.05     40 levels, 20 frames per second of game time
#   scripts/soak.sh 10 --per-level --frames 3000 --game build-sanitize/game/dewdrop
exec python3 "$(dirname "$0")/soak.py" "$@"
