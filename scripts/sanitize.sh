#!/usr/bin/env bash
# Builds with AddressSanitizer + UndefinedBehaviorSanitizer in its own build folder, runs the
# whole unit-test suite there and then one real level played by the bot under Xvfb. Leaks
# inside Mesa, the GL/EGL dispatch libraries and D-Bus are suppressed by library name
# (scripts/sanitizer-suppressions.txt); anything of ours fails the run.
#   scripts/sanitize.sh            build, every unit test, then the level
#   scripts/sanitize.sh tests      the unit tests only
#   scripts/sanitize.sh level      the level only (builds just the game)
#   JOBS=1 BUILD_DIR=... LEVEL=2-3 FRAMES=1500 scripts/sanitize.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$here/build-sanitize}"
jobs="${JOBS:-2}"
what="${1:-all}"
case "$what" in all | tests | level) ;; *) echo "usage: $0 [all|tests|level]" >&2; exit 2 ;; esac
start=$(date +%s)

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# No optimisation and line tables only: the sanitized build takes about half the time of an
# optimised one on two cores, and the reports still name file and line.
cmake -S "$here" -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
  -DCMAKE_C_FLAGS_DEBUG="-O0 -g1" -DDEWDROP_SANITIZE=ON -DDEWDROP_BENCH=OFF "${launcher[@]}" \
  >/dev/null
targets=()
# The content audit and the level check read the real content through the game's readers.
[ "$what" != level ] && targets+=(test_engine test_framework test_game test_tools test_audio \
  content content-audit dewdrop-sim dewdrop-level-check)
# The game brings its content generator and data folder along.
[ "$what" != tests ] && targets+=(dewdrop)
cmake --build "$build_dir" -j"$jobs" --target "${targets[@]}"
# Keeps the libraries SDL opens mapped until exit, so their leaks carry their names.
keep="$build_dir/sanitizer-keep-libraries.so"
cc -shared -fPIC -O2 -o "$keep" "$here/scripts/sanitizer-keep-libraries.c"
built=$(date +%s)

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
# verify_asan_link_order=0: the preloaded library comes before the sanitizer's runtime.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:verify_asan_link_order=0"
export LSAN_OPTIONS="suppressions=$here/scripts/sanitizer-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
preload="$keep${LD_PRELOAD:+ $LD_PRELOAD}"

status=0
tests_status=skipped
if [ "$what" != level ]; then
  # End-to-end runs and the content generator's check are not sanitized programs. The audio
  # set's determinism check renders every sound and track twice: unoptimised with the
  # sanitizers it runs past the time limit, the other audio checks still run (GTEST_FILTER
  # only reaches test_audio: the other programs' tests get their own --gtest_filter).
  if (cd "$build_dir" && SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" LD_PRELOAD="$preload" \
    GTEST_FILTER="${GTEST_FILTER:--AudioSetTest.GenerationIsDeterministic}" \
    ctest --output-on-failure -j"$jobs" --timeout 900 -E '^(e2e_|contentgen)'); then
    tests_status=passed
  else
    tests_status=FAILED
    status=1
  fi
fi
tested=$(date +%s)

level_status=skipped
if [ "$what" != tests ]; then
  level="${LEVEL:-1-1}"
  frames="${FRAMES:-1500}"
  out="$build_dir/sanitize-level"
  rm -rf "$out" && mkdir -p "$out/user"
  printf 'v_mode 640x480x32\r\n' >"$out/user/Legend of Dewdrop Hollow.ini"
  # Only the game gets the preload and the sanitizer's report file, not the X server.
  if xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    env LD_PRELOAD="$preload" LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 \
    ASAN_OPTIONS="$ASAN_OPTIONS:log_path=$out/report" UBSAN_OPTIONS="$UBSAN_OPTIONS:log_path=$out/report" \
    "$build_dir/game/dewdrop" --user-folder "$out/user" --windowed --seed 7 \
    --fixed-frame-time 0.02 --frames "$frames" --start-level "$level" --autoplay \
    >"$out/output.txt" 2>&1 && ! ls "$out"/report.* >/dev/null 2>&1; then
    level_status=passed
  else
    level_status=FAILED
    status=1
    cat "$out"/report.* 2>/dev/null || tail -n 40 "$out/output.txt"
  fi
  log="$out/user/Legend of Dewdrop Hollow.html"
  if ! grep -q "Loading level $level\.\.\." "$log" 2>/dev/null; then
    echo "sanitize: level $level was not loaded (see $out)"
    level_status=FAILED
    status=1
  fi
fi
end=$(date +%s)
echo "sanitize: build $((built - start)) s, unit tests $((tested - built)) s ($tests_status)," \
  "level ${LEVEL:-1-1} $((end - tested)) s ($level_status), total $((end - start)) s"
if [ "$status" -eq 0 ]; then
  echo "sanitize: no findings"
else
  echo "sanitize: FAILED (see the output above)"
fi
exit "$status"
