#!/usr/bin/env bash
# Profiles are created, renamed and deleted with their name conflicts; the saves follow.
exec python3 "$(dirname "$0")/e2e.py" profiles "$@"
