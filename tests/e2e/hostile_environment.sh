#!/usr/bin/env bash
# A hostile environment: impossible video mode, unwritable user folder, no display, no home.
exec python3 "$(dirname "$0")/e2e.py" hostile_environment "$@"
