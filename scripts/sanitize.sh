#!/usr/bin/env bash
# Builds everything with AddressSanitizer + UndefinedBehaviorSanitizer in its own build folder
# and runs the whole unit-test suite there. Leaks inside Mesa and D-Bus are suppressed by name
# (scripts/sanitizer-suppressions.txt); anything of ours fails the run.
#   scripts/sanitize.sh            build and run every unit test
#   JOBS=1 BUILD_DIR=... scripts/sanitize.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$here/build-sanitize}"
jobs="${JOBS:-2}"
start=$(date +%s)

cmake -S "$here" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEWDROP_SANITIZE=ON \
  -DDEWDROP_BENCH=OFF >/dev/null
# The unit-test programs only; the game program and the content tools are not needed.
cmake --build "$build_dir" -j"$jobs" --target test_engine test_framework test_game test_tools \
  test_audio
built=$(date +%s)

export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$here/scripts/sanitizer-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# SDL unloads the GL library at exit, and leaks inside an unloaded library cannot be named in a
# suppression; preloading Mesa keeps it mapped so its frames carry its name.
lib=/usr/lib/x86_64-linux-gnu
if [ -e "$lib/libGLX_mesa.so.0" ] && [ -e "$lib/dri/swrast_dri.so" ]; then
  export LD_PRELOAD="$lib/libGLX_mesa.so.0 $lib/dri/swrast_dri.so${LD_PRELOAD:+ $LD_PRELOAD}"
  ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
fi

status=0
# End-to-end runs and the content generator's check need the programs left out above.
(cd "$build_dir" && ctest --output-on-failure -j"$jobs" --timeout 900 -E '^(e2e_|contentgen)') ||
  status=$?
end=$(date +%s)
echo "sanitize: build $((built - start)) s, tests $((end - built)) s, total $((end - start)) s"
if [ "$status" -eq 0 ]; then
  echo "sanitize: no findings"
else
  echo "sanitize: FAILED (see the output above)"
fi
exit "$status"
