#!/usr/bin/env bash
# Damaged saves: logged, the intact parts kept, nothing written back wrongly.
exec python3 "$(dirname "$0")/e2e.py" damaged_saves "$@"
