#!/usr/bin/env bash
# The in-level menu: volumes set and saved, resume, leave to the main menu through its confirmation.
exec python3 "$(dirname "$0")/e2e.py" level_menu "$@"
