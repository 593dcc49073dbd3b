#!/usr/bin/env bash
# The view turns at the screen edge only with the focus and the cursor inside.
exec python3 "$(dirname "$0")/e2e.py" edge_turning "$@"
