#!/usr/bin/env bash
# Русский chosen in the options and back; kept across a restart.
exec python3 "$(dirname "$0")/e2e.py" language "$@"
