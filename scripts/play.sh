#!/usr/bin/env bash
# Sets everything up, builds, and starts the game. Arguments go to the game.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$here/build}"
bash "$here/scripts/setup.sh"
game="$BUILD_DIR/game/dewdrop"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found. To run the game without one, use:"
  echo "  xvfb-run -a -s '-screen 0 1024x768x24' $game --windowed"
  exit 1
fi
exec "$game" "$@"
