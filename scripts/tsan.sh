#!/usr/bin/env bash
# The log written from the loader thread and the main thread at once, under ThreadSanitizer.
# Builds only the log's sources and its threads test, straight with the compiler (under a
# minute on two cores), instead of a whole sanitized tree.
#   scripts/tsan.sh            build and run
#   BUILD_DIR=... ROUNDS=20 scripts/tsan.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${BUILD_DIR:-$here/build-tsan}"
rounds="${ROUNDS:-5}"
mkdir -p "$out"
start=$(date +%s)
cxx="${CXX:-c++}"
"$cxx" -std=c++20 -O1 -g -fsanitize=thread -fno-omit-frame-pointer -Wall -Wextra \
  -I"$here" -I"$here/tests" \
  "$here/engine/kernel/MessageManager.cpp" "$here/engine/kernel/StringUtils.cpp" \
  "$here/tests/engine/kernel/MessageManagerThreadsTest.cpp" "$here/tests/TestMain.cpp" \
  -lgtest -pthread -o "$out/log_threads_tsan"
built=$(date +%s)
# Several rounds: a race shows only when the threads meet.
TSAN_OPTIONS="halt_on_error=1:exitcode=66${TSAN_OPTIONS:+:$TSAN_OPTIONS}" \
  "$out/log_threads_tsan" --gtest_repeat="$rounds" --gtest_brief=1
end=$(date +%s)
echo "tsan: build $((built - start)) s, $rounds rounds $((end - built)) s: no data race reported"
