#!/usr/bin/env bash
# Installs the Debian packages the game, its content tools and its tests need,
# then configures and builds. Safe to run again: it installs only what is missing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$here/build}"
build_type="${BUILD_TYPE:-Release}"

packages=(
  build-essential cmake pkg-config clang-format ccache
  libsdl2-dev libgl-dev libgl1-mesa-dri
  libopenal-dev libjpeg62-turbo-dev libvorbis-dev libogg-dev
  libfreetype-dev fonts-dejavu-core fonts-comfortaa
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth python3 time procps apitrace heaptrack crack-attack
  libpng-dev desktop-file-utils appstream dpkg-dev man-db imagemagick
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    sudo_cmd=()
  elif command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    echo "setup: these packages are missing and this user cannot install them:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    echo "setup: run that as root, then run this script again." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi

# A compiler cache makes rebuilds of an unchanged tree (a fresh clone, CI) cheap.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$here" -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" "${launcher[@]}" ${CMAKE_ARGS:-}
cmake --build "$build_dir" -j"$(nproc)"
