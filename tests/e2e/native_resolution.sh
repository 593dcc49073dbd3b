#!/usr/bin/env bash
# Fullscreen on a 2560 x 1440 display draws at 1920 x 1440 with captions as sharp as at 800 x 600.
exec python3 "$(dirname "$0")/e2e.py" native_resolution "$@"
