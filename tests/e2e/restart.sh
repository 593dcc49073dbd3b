#!/usr/bin/env bash
# A restart keeps the configuration, the profiles and the high scores.
exec python3 "$(dirname "$0")/e2e.py" restart "$@"
