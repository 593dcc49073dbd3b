#!/usr/bin/env bash
# A profile on the last level of stage 1: level complete, the stage reward, stage complete and the map of stage 2.
exec python3 "$(dirname "$0")/e2e.py" stage_complete "$@"
