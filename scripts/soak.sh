#!/usr/bin/env bash
# Long unattended play under Xvfb with the bot; prints memory, threads, open files and log
# errors per level. Not part of the normal test command (it runs for many minutes).
#   scripts/soak.sh                 10 levels from 1-1 with build/game/dewdrop
#   scripts/soak.sh 50 --frames 3000 --game build-sanitize/game/dewdrop
exec python3 "$(dirname "$0")/soak.py" "$@"
