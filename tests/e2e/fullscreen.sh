#!/usr/bin/env bash
# The options switch to fullscreen and back; each is applied at once and kept on restart.
exec python3 "$(dirname "$0")/e2e.py" fullscreen "$@"
