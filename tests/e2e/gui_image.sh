#!/usr/bin/env bash
# The GUI image test (tests/tools/GUIImageTest.cpp) on a virtual X display, where it draws
# for real. Skipped (status 0, with a message) where no X server can be started.
set -euo pipefail
build="$2"
tests="$build/tests/test_tools"
[ -x "$tests" ] || { echo "gui_image: $tests is missing"; exit 1; }
command -v xvfb-run >/dev/null || { echo "gui_image: skipped, xvfb-run is not installed"; exit 0; }
out="$(mktemp)"
# An authority file of our own: xvfb-run's temporary folder can fail to go (exit 5).
auth="$(mktemp)"
trap 'rm -f "$out" "$auth"' EXIT
set +e
xvfb-run -a -f "$auth" -s "-screen 0 1024x768x24" "$tests" --gtest_filter='GUIImageTest.*' >"$out" 2>&1
status=$?
set -e
cat "$out"
[ "$status" -eq 0 ] || { echo "gui_image: failed"; exit 1; }
if grep -q '\[  SKIPPED \]' "$out"; then
  echo "gui_image: the test skipped itself on the virtual display"
  exit 1
fi
grep -q '\[  PASSED  \] 1 test' "$out" || { echo "gui_image: the test did not run"; exit 1; }
echo "gui_image: 1 passed, 0 failed"
