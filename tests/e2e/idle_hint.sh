#!/usr/bin/env bash
# The hint after idling points at a legal exchange; H shows it at once.
exec python3 "$(dirname "$0")/e2e.py" idle_hint "$@"
