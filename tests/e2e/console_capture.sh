#!/usr/bin/env bash
# On a virtual X display: "PRINTSCRN" saves a screenshot under ScreenCaptures, the console
# key slides the console in, and the next screenshot shows it; "exit" typed into the console
# ends the game. Skipped (status 0, with a message) where no X server or XTEST can be had.
set -euo pipefail
game="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ -z "${DEWDROP_INSIDE_X:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "console_capture: skipped, xvfb-run is not installed"; exit 0; }
  # An authority file of our own (removed below): xvfb-run's temporary folder can fail to
  # go, which turns a good run into exit 5.
  DEWDROP_XAUTH="$(mktemp)"
  export DEWDROP_XAUTH
  DEWDROP_INSIDE_X=1 exec xvfb-run -a -f "$DEWDROP_XAUTH" -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
  if [ -n "${DEWDROP_XAUTH:-}" ]; then rm -f "$DEWDROP_XAUTH"; fi
}
trap cleanup EXIT
# A private installation folder, so the captures land in a fresh ScreenCaptures.
mkdir -p "$work/install" "$work/user"
ln -s "$(dirname "$game")/Data" "$work/install/Data"
title="Legend of Dewdrop Hollow"

SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null "$game" --console --windowed --seed 7 --no-message-box \
  --install-path "$work/install" --user-folder "$work/user" >"$work/out" 2>&1 &
pid=$!

drive() {
  set +e
  python3 "$here/x_input.py" "$title" "$@"
  local status=$?
  set -e
  if [ "$status" -eq 2 ]; then
    echo "console_capture: skipped, no X input here ($(tail -1 "$work/out" 2>/dev/null))"
    exit 0
  fi
  [ "$status" -eq 0 ] || { echo "x_input failed"; exit 1; }
}
# The capture folder is the installation's, or the user folder's when that is read-only.
wait_for() {
  for _ in $(seq 1 200); do
    for dir in "$work/install/ScreenCaptures" "$work/user/ScreenCaptures"; do
      if [ -s "$dir/$1" ]; then
        sleep 0.5
        echo "$dir/$1"
        return 0
      fi
    done
    kill -0 "$pid" 2>/dev/null || { echo "the game ended early" >&2; cat "$work/out" >&2; return 1; }
    sleep 0.1
  done
  echo "no $1 written" >&2
  return 1
}

log="$work/user/$title.html"
for _ in $(seq 1 300); do
  grep -q 'Game data loaded in' "$log" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || { echo "the game ended early"; cat "$work/out"; exit 1; }
  sleep 0.1
done
drive focus: wait:1 key:Print
plain="$(wait_for picture000.bmp)"
drive focus: key:grave wait:1.5 key:Print
console="$(wait_for picture001.bmp)"
drive focus: type:exit key:Return
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "typing exit into the console did not end the game"
  exit 1
fi
set +e
wait "$pid"
status=$?
set -e
pid=""
[ "$status" -eq 0 ] || { echo "the game exited with $status"; cat "$work/out"; exit 1; }

# DEWDROP_KEEP_CAPTURES=DIR keeps the two pictures for a look.
if [ -n "${DEWDROP_KEEP_CAPTURES:-}" ]; then
  cp "$plain" "$console" "$DEWDROP_KEEP_CAPTURES/"
fi
python3 "$here/console_capture_check.py" "$plain" "$console"
echo "console_capture: 1 passed, 0 failed"
