#!/usr/bin/env bash
# The game starts, runs a few frames unattended, and leaves a complete log behind.
set -euo pipefail
game="$1"
user="$(mktemp -d)"
trap 'rm -rf "$user"' EXIT

# The shared data loads once the menu background has shown its title and "LOADING" (about
# 3.5 seconds of game time), so the run lasts 300 frames of 0.02 s.
SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null timeout -k 5 120 "$game" --frames 300 --seed 7 --fixed-frame-time 0.02 \
  --windowed --user-folder "$user"
log="$user/Legend of Dewdrop Hollow.html"
test -f "$log" || { echo "no log written"; exit 1; }
head -c 60 "$log" | grep -q '^<HTML><HEAD><TITLE>Legend of Dewdrop Hollow Log</TITLE>' ||
  { echo "log header malformed"; exit 1; }
grep -q 'Exiting...' "$log" || { echo "no Exiting line"; exit 1; }
tail -c 40 "$log" | grep -q '</BODY></HTML>$' || { echo "log footer missing"; exit 1; }
# With the real content a normal start logs no error: every font, text and asset was found.
if grep -o 'Error: [^!]*!' "$log"; then
  echo "errors in the log"
  exit 1
fi
grep -q 'Game data loaded in' "$log" || { echo "shared data not loaded"; exit 1; }

# An unknown option is refused with status 2 and a usage line.
set +e
"$game" --no-such-option 2>"$user/err"
status=$?
set -e
[ "$status" -eq 2 ] || { echo "unknown option gave status $status"; exit 1; }
grep -q '^usage: dewdrop' "$user/err" || { echo "no usage line"; exit 1; }
echo "startup: 1 passed, 0 failed"
