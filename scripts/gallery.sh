#!/usr/bin/env bash
# Renders every screen of the game into labelled contact sheets in build/gallery/ (see
# scripts/gallery.py): run it after a build, look at the sheets before committing a change
# to what the player sees. GALLERY_JOBS runs that many games at once (default 2).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$here/build}"
cmake --build "$build_dir" -j"$(nproc)" --target dewdrop savedump
exec python3 "$here/scripts/gallery.py" "$build_dir" "$@"
