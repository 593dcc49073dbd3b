#!/usr/bin/env bash
# First start: logos, loading, the welcome screen, a typed name, the main menu.
exec python3 "$(dirname "$0")/e2e.py" first_start "$@"
