#!/usr/bin/env bash
# The options change the resolution; Apply takes it at once and a restart keeps it.
exec python3 "$(dirname "$0")/e2e.py" options "$@"
