#!/usr/bin/env bash
# From a fresh start the bot alone plays on through the menus and the first levels.
exec python3 "$(dirname "$0")/e2e.py" autoplay "$@"
