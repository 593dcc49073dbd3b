#!/usr/bin/env bash
# Runs every fuzz target for a bounded time and reports, per target, the inputs tried and the
# faults found. Inputs that crash, hang or exhaust memory are stored next to the target's seed
# corpus (tests/data/fuzz/<target>/ or tests/data/sound/fuzz/<kind>/) as crash-*, timeout-*,
# oom-* or leak-*; the unit tests replay them, so commit them once the reader is fixed.
#   scripts/fuzz.sh                 every target, 60 s each
#   scripts/fuzz.sh 10              every target, 10 s each
#   scripts/fuzz.sh 30 pack text    chosen targets
# Environment: FUZZ_TIME (seconds per target), BUILD_DIR (default build-fuzz), JOBS (build).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$here/build-fuzz}"
seconds="${FUZZ_TIME:-60}"
if [[ $# -gt 0 && "$1" =~ ^[0-9]+$ ]]; then
  seconds="$1"
  shift
fi

all_targets=(pack text config board catalogue profile profile_list high_scores map
  image_bmp image_tga image_jpg shader_descriptor model particle_system font sound_wav sound_ogg)
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=("${all_targets[@]}")
fi

# libFuzzer comes with clang's runtime libraries.
packages=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "fuzz: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "fuzz: run as root: apt-get update && apt-get install -y ${missing[*]}" >&2
      exit 1
    fi
    sudo_cmd=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi

CC=clang CXX=clang++ cmake -S "$here" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDEWDROP_FUZZ=ON -DDEWDROP_TESTS=OFF -DDEWDROP_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j"${JOBS:-2}" --target "${targets[@]/#/fuzz_}"

corpus_of() {
  case "$1" in
    sound_*) echo "$here/tests/data/sound/fuzz/${1#sound_}" ;;
    *) echo "$here/tests/data/fuzz/$1" ;;
  esac
}

count_faults() {
  find "$1" -maxdepth 1 \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' \
    -o -name 'leak-*' \) | wc -l
}

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
summary=()
total_findings=0
for target in "${targets[@]}"; do
  seeds="$(corpus_of "$target")"
  work="$build_dir/corpus/$target"
  mkdir -p "$work" "$seeds"
  before=$(count_faults "$seeds")
  log="$build_dir/fuzz_$target.log"
  echo "fuzz: $target for $seconds s"
  # New interesting inputs go to the work corpus; only faults land in the repository.
  set +e
  "$build_dir/fuzz/fuzz_$target" "$work" "$seeds" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$seeds/" >"$log" 2>&1
  rc=$?
  set -e
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  after=$(count_faults "$seeds")
  found=$((after - before))
  if ((rc != 0 && found == 0)); then
    found=1  # the fuzzer stopped on a fault without storing an input; see its log
  fi
  total_findings=$((total_findings + found))
  summary+=("$(printf '%-18s %12s inputs  %d finding(s)%s' "$target" "${runs:-?}" "$found" \
    "$( ((found)) && echo "  (see $log)")")")
done

echo
echo "fuzz: $seconds s per target"
printf '%s\n' "${summary[@]}"
echo "fuzz: $total_findings finding(s) in total"
((total_findings == 0))
