#!/usr/bin/env bash
# Losing the focus pauses a level with the pause window; its button resumes the level.
exec python3 "$(dirname "$0")/e2e.py" focus_pause "$@"
