#!/usr/bin/env bash
# Runs the benchmarks and the game under Xvfb (Mesa llvmpipe, 1024 x 768) and prints one
# table of performance figures: frame cost, frame pacing and idle cost, start-up and loading,
# memory, logic, and the content build. Figures come from real runs; nothing is asserted.
#   scripts/perf.sh              everything but the clean build
#   scripts/perf.sh --build      also a clean build of the whole project (takes minutes)
#   scripts/perf.sh --native     only the level's frame cost at 1024 x 768 and drawn at the
#                                native size of a 1920 x 1080 desktop (fullscreen, 1440 x 1080)
#   scripts/perf.sh --memory     only memory (peak resident, the game's heap, ten levels) and the
#                                menus at the 60 Hz limiter beside a 3D peer's title screen
# Environment: BUILD_DIR (default build), FRAMES (frames of the long timed game run, default 1200).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
frames="${FRAMES:-1200}"
clean_build=0
native_only=0
memory_only=0
for a in "$@"; do
  case "$a" in
    --build) clean_build=1 ;;
    --native) native_only=1 ;;
    --memory) memory_only=1 ;;
    *) echo "usage: scripts/perf.sh [--build | --native | --memory]" >&2; exit 2 ;;
  esac
done

for tool in xvfb-run /usr/bin/time pgrep awk; do
  command -v "$tool" >/dev/null || { echo "perf: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "perf: building the game, the tools and the benchmarks in $build" >&2
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ "$native_only" = 1 ] || [ "$memory_only" = 1 ]; then
  cmake --build "$build" -j2 --target dewdrop >/dev/null
else
  cmake --build "$build" -j2 >/dev/null
fi

rows=()
row() { rows+=("$(printf '| %s | %s | %s |' "$1" "$2" "$3")"); }

# Value of a counter or time column of one benchmark in Google Benchmark's CSV output.
bench_value() {  # file name column
  awk -F, -v name="$2" -v column="$3" '
    /^name,/ { for (i = 1; i <= NF; ++i) { h = $i; gsub(/"/, "", h); col[h] = i }; next }
    { n = $1; gsub(/"/, "", n) }
    n == name && (column in col) && $col[column] != "" {
      v = $col[column]; gsub(/"/, "", v)
      if (v ~ /^[0-9.eE+-]+$/) printf "%.3g\n", v; else print v
      found = 1; exit
    }
    END { if (!found) print "n/a" }' "$1"
}

# One-minute load average: other work on the machine inflates every wall-clock figure.
load() { cut -d' ' -f1 /proc/loadavg; }

# Arithmetic on decimals.
calc() { awk "BEGIN { print $1 }"; }
fmt() { awk -v f="$1" -v v="$2" 'BEGIN { printf f, v }'; }

run_bench() {  # target output-file [args...]
  local target="$1" out="$2"
  shift 2
  "$build/bench/$target" --benchmark_format=csv "$@" >"$out" 2>/dev/null || true
}

# ---------------------------------------------------------------- the game under Xvfb
# One run of the game: prints "wall_s cpu_s peak_kb main_thread_cpu_s". The display is
# game_screen; game_window "--windowed" (a 1024 x 768 window) or "" (the configuration's
# choice, fullscreen with v_fullscreen 1).
game_screen="1280x1024"
game_window="--windowed"
game_run() {  # frames extra-config [game args...]
  local n="$1" config="$2"
  shift 2
  local user="$work/user_$RANDOM"
  mkdir -p "$user"
  printf '%b' "v_mode 1024x768x32\n$config" >"$user/Legend of Dewdrop Hollow.ini"
  local tick
  tick="$(getconf CLK_TCK)"
  local start
  start="$(date +%s.%N)"
  local game=("$build/game/dewdrop")
  [ -n "$game_window" ] && game+=("$game_window")
  ALSOFT_DRIVERS=null /usr/bin/time -f '%e %U %S %M' -o "$work/time" \
    xvfb-run -a -s "-screen 0 ${game_screen}x24" \
    "${game[@]}" --seed 1 --frames "$n" --user-folder "$user" "$@" \
    >/dev/null 2>&1 &
  local wrapper=$!
  # The game's main thread (its thread id is its process id): last CPU sample before it ends.
  local main=0 pid=""
  while kill -0 "$wrapper" 2>/dev/null; do
    # The game itself, not time or xvfb-run, whose command lines hold the same words.
    [ -z "$pid" ] && pid="$(pgrep -n -f "^${game[*]} --seed 1 --frames $n " || true)"
    if [ -n "$pid" ] && [ -r "/proc/$pid/task/$pid/stat" ]; then
      main="$(awk '{print $14 + $15}' "/proc/$pid/task/$pid/stat" 2>/dev/null || echo "$main")"
    fi
    sleep 0.05
  done
  wait "$wrapper" || true
  read -r wall user_s sys_s peak < <(tail -n 1 "$work/time")
  echo "$wall $(calc "$user_s + $sys_s") $peak $(calc "$main / $tick")"
  cp "$user/Legend of Dewdrop Hollow.html" "$work/log_$n.html" 2>/dev/null || true
}

# Per-frame figures from two runs of different length, so start-up and loading cancel out.
frame_figures() {  # label config [game args...]
  local label="$1" config="$2"
  shift 2
  local short=$((frames / 6)) a b
  a=($(game_run "$short" "$config" "$@"))
  b=($(game_run "$frames" "$config" "$@"))
  local n=$((frames - short))
  local wall cpu main during
  during="load $(load)"
  wall="$(calc "${b[0]} - ${a[0]}")"
  cpu="$(calc "${b[1]} - ${a[1]}")"
  main="$(calc "${b[3]} - ${a[3]}")"
  if [ "$(calc "$wall <= 0")" = 1 ]; then
    row "$label" "n/a" "runs too short to measure"
    return
  fi
  row "$label: frames per second" "$(printf '%.1f' "$(calc "$n / $wall")")" "$n frames after start-up, $during"
  row "$label: process CPU per frame" "$(printf '%.2f ms' "$(calc "1000 * $cpu / $n")")" "all threads, rasteriser and X server included"
  row "$label: main thread CPU per frame" "$(printf '%.2f ms' "$(calc "1000 * $main / $n")")" "everything but the rasteriser's threads"
  row "$label: CPU of one core" "$(printf '%.1f %%' "$(calc "100 * $cpu / $wall")")" "whole process"
  row "$label: main thread CPU of one core" "$(printf '%.1f %%' "$(calc "100 * $main / $wall")")" ""
  peak_kb="${b[2]}"
  last_wall="$wall"
  last_cpu_share="$(calc "100 * $cpu / $wall")"
}

# Peak resident memory of the game while the bot plays on from level 1-1 through the level
# end screens: read when the log announces the level after the last one counted, so the
# figure covers whole levels. Growth shows as the peak after the first level against it.
memory_after_levels() {  # levels
  local levels="$1" user="$work/user_levels" log pid="" wrapper loads=0 first="" peak=""
  mkdir -p "$user"
  printf 'v_mode 1024x768x32\nv_max_fps 0\nv_vsync 0\n' >"$user/Legend of Dewdrop Hollow.ini"
  log="$user/Legend of Dewdrop Hollow.html"
  ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/game/dewdrop" --windowed --seed 1 --frames 1000000 --user-folder "$user" \
    --fixed-frame-time 0.05 --start-level 1-1 --autoplay >/dev/null 2>&1 &
  wrapper=$!
  local deadline=$((SECONDS + ${LEVELS_TIMEOUT:-3600}))
  while kill -0 "$wrapper" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
    [ -z "$pid" ] && pid="$(pgrep -n -f "^$build/game/dewdrop --windowed --seed 1 --frames 1000000 " || true)"
    loads="$(grep -o 'Loading level' "$log" 2>/dev/null | wc -l || true)"
    if [ -n "$pid" ] && [ "$loads" -ge 2 ]; then
      [ -z "$first" ] && first="$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)"
      if [ "$loads" -gt "$levels" ]; then
        peak="$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)"
        break
      fi
    fi
    sleep 0.5
  done
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  wait "$wrapper" 2>/dev/null || true
  if [ -n "$peak" ]; then
    row "Peak memory after $levels levels" "$((peak / 1024)) MB" "resident, whole process; $((${first:-0} / 1024)) MB after the first level (bot, --fixed-frame-time 0.05)"
  else
    row "Peak memory after $levels levels" "n/a" "the bot did not reach level $((levels + 1)) ($loads levels loaded)"
  fi
}

# The game's heap at its peak while it starts level 1-1 and plays its first seconds (300
# frames), recorded by heaptrack. The whole heap holds the GL driver's copies of textures and buffers
# and OpenAL's mixer too; the game's own part is what its code allocates itself: a stack whose
# innermost frame outside the standard library and the allocator is the game's.
heap_figures() {
  local label="Heap at its peak, level 1-1"
  local tool
  for tool in heaptrack heaptrack_print; do
    if ! command -v "$tool" >/dev/null; then
      row "$label" "n/a" "$tool is missing (scripts/setup.sh installs it)"
      return
    fi
  done
  local user="$work/user_heap" short=300 record
  mkdir -p "$user"
  printf 'v_mode 1024x768x32\nv_max_fps 0\nv_vsync 0\n' >"$user/Legend of Dewdrop Hollow.ini"
  ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24" \
    heaptrack -o "$work/heap" "$build/game/dewdrop" --windowed --seed 1 --frames "$short" \
    --user-folder "$user" --fixed-frame-time 0.0166667 --start-level 1-1 --autoplay \
    >/dev/null 2>&1 || true
  record="$(ls "$work"/heap.* 2>/dev/null | head -n 1 || true)"
  if [ -z "$record" ] || ! heaptrack_print -f "$record" -p 0 -a 0 -T 0 -l 0 \
    -F "$work/heap_stacks" --flamegraph-cost-type peak >"$work/heap_summary" 2>/dev/null; then
    row "$label" "n/a" "heaptrack did not record the run"
    return
  fi
  local figures
  figures="$(python3 - "$work/heap_stacks" <<'HEAP'
import re, sys
ours = re.compile(r"^(VarnelEngine|GameFramework|GameTools|Dewdrop)::|^main$")
skip = re.compile(r"^(std::|__gnu_cxx::|operator new|void std::|void\* std::)")
total = own = 0
for line in open(sys.argv[1]):
    stack, _, cost = line.rstrip("\n").rpartition(" ")
    if not cost.isdigit():
        continue
    total += int(cost)
    for frame in reversed([f.strip() for f in stack.split(";") if f.strip()]):
        if not skip.match(frame):
            if ours.match(frame):
                own += int(cost)
            break
print("%.1f %.1f" % (total / 1048576, own / 1048576))
HEAP
  )"
  local total own
  read -r total own <<<"$figures"
  row "$label" "$total MB" "heaptrack, $short frames: the game, the GL driver's texture and buffer copies, OpenAL"
  row "The game's own heap at that peak" "$own MB" "allocations the game's code makes itself, not inside GL, OpenAL, SDL or X"
}

# A 3D peer on the same kind of display: crack-attack (Debian package) on its title screen,
# measured over the same wall time as the game's menus at the 60 Hz limiter. Its window is
# square (--res), so it gets 887 x 887, as many pixels as 1024 x 768. The game's rows count its
# X server (time waits for Xvfb too), so the peer's figure counts its Xvfb as well.
peer_figures() {  # seconds
  local seconds="$1" label="crack-attack title screen (3D peer): CPU of one core" peer
  peer="$(command -v crack-attack || echo /usr/games/crack-attack)"
  if [ ! -x "$peer" ]; then
    echo "perf: crack-attack is missing (scripts/setup.sh installs it)" >&2
    row "$label" "n/a" "crack-attack is missing (scripts/setup.sh installs it)"
    return
  fi
  cat >"$work/peer.sh" <<'PEER'
peer="$1" seconds="$2"
"$peer" --solo --res 887 >/dev/null 2>&1 &
p=$!
sleep 5
kill -0 "$p" 2>/dev/null || exit 1
# xvfb-run started the X server beside this script.
x="$(pgrep -P "$PPID" -x Xvfb | head -n 1)"
ticks() { [ -n "$1" ] && awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
a="$(ticks "$p")" ax="$(ticks "$x")" start="$(date +%s.%N)"
sleep "$seconds"
b="$(ticks "$p")" bx="$(ticks "$x")" end="$(date +%s.%N)"
peak="$(awk '/^VmHWM/ {print $2}' "/proc/$p/status")"
kill "$p"
wait "$p" 2>/dev/null
echo "$((b - a)) $((bx - ax)) $(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }') $peak"
PEER
  mkdir -p "$work/peer_home"
  local during="load $(load)" out
  out="$(HOME="$work/peer_home" xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash "$work/peer.sh" "$peer" "$seconds" 2>/dev/null | tail -n 1 || true)"
  if [ -z "$out" ]; then
    row "$label" "n/a" "crack-attack did not reach its title screen"
    return
  fi
  local ticks xticks wall peak tick share alone
  read -r ticks xticks wall peak <<<"$out"
  tick="$(getconf CLK_TCK)"
  share="$(calc "100 * ($ticks + $xticks) / $tick / $wall")"
  alone="$(calc "100 * $ticks / $tick / $wall")"
  row "$label" "$(printf '%.1f %%' "$share")" \
    "$(printf '%.0f s, with its X server as for the game (%.1f %% without), %s' "$wall" "$alone" "$during")"
  row "crack-attack title screen: peak memory" "$((peak / 1024)) MB" "resident, whole process"
  if [ -n "${last_cpu_share:-}" ] && [ "$(calc "($share > 0)")" = 1 ]; then
    row "Menus at 60 Hz ÷ crack-attack title screen (CPU)" \
      "$(printf '%.2f x' "$(calc "$last_cpu_share / $share")")" "the menu row's CPU of one core ÷ the peer's"
  fi
}

# ---------------------------------------------------------------- the same frames, plain GL
# The level run's own GL calls, recorded with apitrace and replayed by glretrace: a plain GL
# program drawing exactly what the game's frames draw, with none of the engine's or the game's
# work. Like frame_figures, two replays (the recording cut after frame FRAMES / 6 and after
# frame FRAMES) so that start-up cancels out and the same frames are compared.
replay_run() {  # trace → "wall_s cpu_s main_thread_cpu_s frames"
  local trace="$1" tick main=0 pid="" glretrace
  tick="$(getconf CLK_TCK)"
  glretrace="$(command -v glretrace)"
  /usr/bin/time -f '%e %U %S' -o "$work/replay_time" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$glretrace" --benchmark "$trace" \
    >"$work/replay_out" 2>&1 &
  local wrapper=$!
  while kill -0 "$wrapper" 2>/dev/null; do
    [ -z "$pid" ] && pid="$(pgrep -n -f "^$glretrace --benchmark $trace" || true)"
    if [ -n "$pid" ] && [ -r "/proc/$pid/task/$pid/stat" ]; then
      main="$(awk '{print $14 + $15}' "/proc/$pid/task/$pid/stat" 2>/dev/null || echo "$main")"
    fi
    sleep 0.05
  done
  wait "$wrapper" || true
  local rendered wall user_s sys_s
  rendered="$(grep -o 'Rendered [0-9]* frames' "$work/replay_out" | grep -o '[0-9]*' || echo 0)"
  read -r wall user_s sys_s < <(tail -n 1 "$work/replay_time")
  echo "$wall $(calc "$user_s + $sys_s") $(calc "$main / $tick") $rendered"
}

# Needs the level row of frame_figures before it for the ratios.
replay_figures() {
  local label="Same frames, plain GL replay"
  local tool
  for tool in apitrace glretrace; do
    if ! command -v "$tool" >/dev/null; then
      echo "perf: $tool is missing (scripts/setup.sh installs it)" >&2
      row "$label" "n/a" "$tool is missing (scripts/setup.sh installs it)"
      return
    fi
  done
  # The level run of frame_figures, recorded.
  local user="$work/user_trace" short=$((frames / 6))
  mkdir -p "$user"
  printf 'v_mode 1024x768x32\nv_max_fps 0\nv_vsync 0\n' >"$user/Legend of Dewdrop Hollow.ini"
  ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24" \
    apitrace trace --api gl -o "$work/level.trace" \
    "$build/game/dewdrop" --windowed --seed 1 --frames "$frames" --user-folder "$user" \
    --fixed-frame-time 0.0166667 --start-level 1-1 --autoplay >/dev/null 2>&1 || true
  # Cut after a presented frame: after the last one the game tears its context down.
  local swaps cut n
  swaps="$(apitrace dump --call-nos=yes "$work/level.trace" 2>/dev/null |
    awk '/ glXSwapBuffers\(/ { print $1 }')"
  for n in "$short" "$frames"; do
    cut="$(sed -n "${n}p" <<<"$swaps")"
    if [ -z "$cut" ] || ! apitrace trim --calls="0-$cut" -o "$work/level_$n.trace" \
      "$work/level.trace" >/dev/null 2>&1; then
      row "$label" "n/a" "the game's GL calls could not be recorded"
      return
    fi
  done
  rm -f "$work/level.trace"
  local a b
  a=($(replay_run "$work/level_$short.trace"))
  b=($(replay_run "$work/level_$frames.trace"))
  local during="load $(load)" count wall cpu main
  count=$((b[3] - a[3]))
  wall="$(calc "${b[0]} - ${a[0]}")"
  cpu="$(calc "${b[1]} - ${a[1]}")"
  main="$(calc "${b[2]} - ${a[2]}")"
  if [ "${a[3]}" = 0 ] || [ "$count" -le 0 ] || [ "$(calc "$wall <= 0")" = 1 ]; then
    row "$label" "n/a" "glretrace did not replay the recorded frames"
    return
  fi
  row "$label: frames per second" "$(printf '%.1f' "$(calc "$count / $wall")")" \
    "glretrace --benchmark, the level row's $count frames after start-up, $during"
  row "$label: process CPU per frame" "$(printf '%.2f ms' "$(calc "1000 * $cpu / $count")")" \
    "all threads, rasteriser and X server included"
  row "$label: main thread CPU per frame" "$(printf '%.2f ms' "$(calc "1000 * $main / $count")")" \
    "mostly glretrace decoding the recorded calls, then Mesa's vertex work"
  row "$label: CPU per frame outside the main thread" \
    "$(printf '%.2f ms' "$(calc "1000 * ($cpu - $main) / $count")")" \
    "rasteriser threads and X server: the drawing itself"
  # The level row's process CPU per frame, as frame_figures printed it.
  local game
  game="$(printf '%s\n' "${rows[@]}" | awk -F' [|] ' '
    $1 == "| Level 1-1 (--autoplay), unlimited: process CPU per frame" { print $2 + 0 }')"
  [ -n "$game" ] || return
  row "Engine overhead (game ÷ plain, CPU per frame)" \
    "$(printf '%.2f x' "$(calc "$game / (1000 * $cpu / $count)")")" \
    "level row ÷ the replay, whole process; low, as the replay decodes its calls too; target 1.25 x"
  # A plain program cannot draw these frames for less than their rasterisation and the copy
  # to the window, so the game against that part of the replay bounds the overhead from above.
  row "Engine overhead, upper bound (game ÷ the replay's drawing)" \
    "$(printf '%.2f x' "$(calc "$game / (1000 * ($cpu - $main) / $count)")")" \
    "level row ÷ the replay's CPU outside its main thread"
}

# The level at the native size of a 1920 x 1080 desktop: fullscreen draws the 4:3 picture at
# its letterboxed size, 1440 x 1080 real pixels, instead of 1024 x 768.
native_figures() {
  game_screen="1920x1080" game_window="" frame_figures \
    "Level 1-1 (--autoplay), unlimited, fullscreen on 1920 x 1080 (drawn at 1440 x 1080)" \
    'v_fullscreen 1\nv_max_fps 0\nv_vsync 0\n' --fixed-frame-time 0.0166667 --start-level 1-1 --autoplay
}

# The rows gathered so far as one table, with when and where they were taken.
print_table() {
  echo
  echo "Taken $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg) when it ended"
  echo
  echo "| figure | value | how |"
  echo "|---|---|---|"
  printf '%s\n' "${rows[@]}"
}

if [ "$native_only" = 1 ]; then
  echo "perf: level 1-1 at 1024 x 768 and at the native size of a 1920 x 1080 desktop" >&2
  frame_figures "Level 1-1 (--autoplay), unlimited" 'v_max_fps 0\nv_vsync 0\n' --fixed-frame-time 0.0166667 --start-level 1-1 --autoplay
  native_figures
  print_table
  exit 0
fi

if [ "$memory_only" = 1 ]; then
  echo "perf: memory and the 3D peer" >&2
  frame_figures "Menus, unlimited" 'v_max_fps 0\nv_vsync 0\n'
  row "Peak memory (menus)" "$((peak_kb / 1024)) MB" "resident, whole process"
  frame_figures "Level 1-1 (--autoplay), unlimited" 'v_max_fps 0\nv_vsync 0\n' --fixed-frame-time 0.0166667 --start-level 1-1 --autoplay
  row "Peak memory (level)" "$((peak_kb / 1024)) MB" "resident, whole process"
  echo "perf: the game's heap (heaptrack)" >&2
  heap_figures
  echo "perf: ten levels (--autoplay)" >&2
  memory_after_levels 10
  echo "perf: the menus at the 60 Hz limiter and the 3D peer" >&2
  frame_figures "Menus, 60 Hz limiter" 'v_max_fps 60\n'
  peer_figures "$last_wall"
  print_table
  exit 0
fi

echo "perf: the game, frame limiter and vsync off" >&2
# Every screen the game shows after start-up; the level figures need --autoplay to drive a
# level (see the README's option list).
frame_figures "Menus, unlimited" 'v_max_fps 0\nv_vsync 0\n'
row "Peak memory (menus)" "$((peak_kb / 1024)) MB" "resident, whole process"
# A level needs --start-level (with --autoplay playing it); older builds only have the menus.
usage="$("$build/game/dewdrop" --no-such-option 2>&1 || true)"
if grep -q -- '--start-level' <<<"$usage"; then
  frame_figures "Level 1-1 (--autoplay), unlimited" 'v_max_fps 0\nv_vsync 0\n' --fixed-frame-time 0.0166667 --start-level 1-1 --autoplay
  row "Peak memory (level)" "$((peak_kb / 1024)) MB" "resident, whole process"
  echo "perf: the game's heap (heaptrack)" >&2
  heap_figures
  echo "perf: the level drawn at the native size of a 1920 x 1080 desktop" >&2
  native_figures
  echo "perf: the same level frames replayed by plain GL (apitrace)" >&2
  replay_figures
  # No fixed frame time here: deterministic runs switch the limiter off.
  frame_figures "Level 1-1, 60 Hz limiter" 'v_max_fps 60\n' --start-level 1-1 --autoplay
  echo "perf: ten levels (--autoplay)" >&2
  memory_after_levels 10
else
  row "Level" "n/a" "this build cannot start a level from the command line (--start-level)"
fi
echo "perf: the game at the 60 Hz frame limiter" >&2
frame_figures "Menus, 60 Hz limiter" 'v_max_fps 60\n'
echo "perf: the 3D peer's title screen" >&2
peer_figures "$last_wall"

# ---------------------------------------------------------------- idle cost
# The game in its menus while another window has the keyboard: its frames sleep 100 ms.
# Without a window manager nothing takes the focus away, so the run drops it itself
# (XSetInputFocus to None through libX11, which SDL already pulls in).
cat >"$work/idle.sh" <<'IDLE'
game="$1" user="$2" seconds="$3"
"$game" --windowed --seed 1 --user-folder "$user" >/dev/null 2>&1 &
g=$!
log="$user/Legend of Dewdrop Hollow.html"
for _ in $(seq 600); do
  grep -q 'Game data loaded' "$log" 2>/dev/null && break
  kill -0 "$g" 2>/dev/null || exit 1
  sleep 0.1
done
sleep 1
python3 -c '
import ctypes
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
d = ctypes.c_void_p(x.XOpenDisplay(None))
x.XSetInputFocus(d, ctypes.c_ulong(0), 0, ctypes.c_ulong(0))
x.XCloseDisplay(d)'
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$g/stat"; }
a="$(ticks)"
start="$(date +%s.%N)"
sleep "$seconds"
b="$(ticks)"
echo "$((b - a)) $(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { print e - s }')"
kill -TERM "$g"
wait "$g"
IDLE
echo "perf: an unfocused window" >&2
idle_user="$work/user_idle"
mkdir -p "$idle_user"
printf '%b' "v_mode 1024x768x32\n" >"$idle_user/Legend of Dewdrop Hollow.ini"
idle_load="load $(load)"
idle="$(ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24" \
  bash "$work/idle.sh" "$build/game/dewdrop" "$idle_user" 10 2>/dev/null | tail -n 1 || true)"
if [ -n "$idle" ]; then
  read -r idle_ticks idle_wall <<<"$idle"
  row "Unfocused window: CPU of one core" \
    "$(printf '%.1f %%' "$(calc "100 * $idle_ticks / $(getconf CLK_TCK) / $idle_wall")")" \
    "whole process in the menus, 10 s, frames sleep 100 ms, $idle_load"
else
  row "Unfocused window: CPU of one core" "n/a" "the game did not reach its menus"
fi

echo "perf: start-up" >&2
s=($(game_run 1 'v_max_fps 0\n'))
row "Launch to the end after the first frame" "$(printf '%.0f ms' "$(calc "1000 * ${s[0]}")")" "includes Xvfb start-up and teardown"
loaded="$(grep -ho 'Game data loaded in [0-9.]* s' "$work/log_$frames.html" | grep -o '[0-9.]*' | head -1 || true)"
[ -n "$loaded" ] && row "Shared data load (game log)" "$(printf '%.0f ms' "$(calc "1000 * $loaded")")" "worker thread, real content"

# ---------------------------------------------------------------- benchmarks
echo "perf: loading benchmark" >&2
run_bench bench_loading "$work/loading.csv"
row "Shared data load (null backend)" "$(bench_value "$work/loading.csv" BM_LoadGameData/iterations:5/real_time real_time) ms" "bench_loading, fresh engine"
for s in 0 4; do
  row "Level load, stage $((s + 1))" "$(bench_value "$work/loading.csv" "BM_LoadLevel/$s/real_time" real_time) ms" "GameLogicData: board, scenery, camera"
done
row "Fonts and texts of one language" "$(bench_value "$work/loading.csv" BM_StartUpFontsAndTexts/iterations:5/real_time real_time) ms" "engine start included"

# Under Xvfb; a display taken by someone else at the same moment gets a second try. The screen
# is larger than the 1024 x 768 window, as for the game: a window as large as the screen gets
# the next smaller mode.
xvfb_bench() {  # target output-file
  for attempt in 1 2 3; do
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/$1" --benchmark_format=csv >"$2" 2>/dev/null || true
    grep -q ',"*[0-9.]*"*$' "$2" && ! grep -q ',true,' "$2" && return
  done
}

echo "perf: plain OpenGL scene" >&2
xvfb_bench bench_render_scene "$work/scene.csv"
row "Plain GL level scene: frames per second" "$(bench_value "$work/scene.csv" BM_LevelScene/min_time:3.000 fps)" "bench_render_scene under Xvfb"
row "Plain GL level scene: CPU per frame" "$(bench_value "$work/scene.csv" BM_LevelScene/min_time:3.000 cpu_ms_per_frame) ms" "main thread"
row "Plain GL level scene: process CPU per frame" "$(bench_value "$work/scene.csv" BM_LevelScene/min_time:3.000 process_cpu_ms_per_frame) ms" "all threads: a level frame's draws, triangles, textures and window-sized layers, load $(load)"
xvfb_bench bench_model_render "$work/models.csv"
row "Engine level scene: frames per second" "$(bench_value "$work/models.csv" BM_ModelScene/min_time:3.000 fps)" "bench_model_render: model manager, particles"
row "Engine level scene: CPU per frame" "$(bench_value "$work/models.csv" BM_ModelScene/min_time:3.000 cpu_ms_per_frame) ms" "main thread"

echo "perf: overdraw" >&2
# Machine-independent: fragments that pass per frame ÷ window pixels, and draws per frame.
overdraw="$(cd "$build/bench" && xvfb-run -a -s "-screen 0 1280x1024x24" ./bench_overdraw 2>/dev/null || true)"
for what in overdraw draws triangles uploaded_kb; do
  line="$(grep "^$what " <<<"$overdraw" || true)"
  if [ -z "$line" ]; then
    row "Per frame: $what" "n/a" "bench_overdraw did not finish"
    continue
  fi
  read -r _ _ menu _ level1 _ level5 <<<"$line"
  row "Per frame: $what (menu / level 1-1 / level 5-1)" "$menu / $level1 / $level5" \
    "bench_overdraw, occlusion queries around whole frames at 1024 x 768"
done

echo "perf: logic" >&2
run_bench bench_board "$work/board.csv"
row "Board resolve with refills" "$(bench_value "$work/board.csv" BM_ResolveWithRefill cpu_time) $(bench_value "$work/board.csv" BM_ResolveWithRefill time_unit)" "bench_board, CPU time of one resolve"
run_bench bench_simulator "$work/sim.csv"
row "Simulator, greedy player" "$(bench_value "$work/sim.csv" BM_SimulateLevels/0 levels/s) levels/s" "one core"

echo "perf: content build" >&2
start="$(date +%s.%N)"
"$build/tools/contentgen/contentgen" --content "$here/content" --data "$work/Data" >/dev/null
row "Content build" "$(printf '%.1f s' "$(calc "$(date +%s.%N) - $start")")" "contentgen, one process"

if [ "$clean_build" = 1 ]; then
  echo "perf: clean build (no compiler cache)" >&2
  start="$(date +%s.%N)"
  CCACHE_DISABLE=1 cmake -S "$here" -B "$work/clean" -DCMAKE_BUILD_TYPE=Release >/dev/null
  CCACHE_DISABLE=1 cmake --build "$work/clean" -j2 >/dev/null
  row "Clean build" "$(printf '%.0f s' "$(calc "$(date +%s.%N) - $start")")" "-j2, no compiler cache, tests and benchmarks included, load $(load) when it ended"
fi

echo
echo "Taken $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), load $(cut -d' ' -f1 /proc/loadavg) when it ended"
echo
echo "| figure | value | how |"
echo "|---|---|---|"
printf '%s\n' "${rows[@]}"
