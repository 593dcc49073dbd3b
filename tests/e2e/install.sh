#!/usr/bin/env bash
# The installed game: `cmake --install` into a temporary root lays out the tree a Linux
# desktop expects and its metadata validates; the installed copy and the copy unpacked from
# the Debian package both start from a folder outside the source tree and find their data in
# ../share/dewdrop.
set -euo pipefail
game="$1"
build="$2"
for tool in desktop-file-validate appstreamcli dpkg-deb dpkg-shlibdeps man xvfb-run cpack python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup.sh"; exit 1; }
done
[ -d "$(dirname "$game")/Data" ] || { echo "no Data beside $game: build the content first"; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/dewdrop-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT
id=com.brightmossgames.DewdropHollow

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log"
usr="$work/root/usr"
for path in games/dewdrop share/dewdrop/Data share/applications/$id.desktop \
  share/metainfo/$id.metainfo.xml share/man/man6/dewdrop.6; do
  [ -e "$usr/$path" ] || { echo "not installed: $path"; exit 1; }
done
[ -x "$usr/games/dewdrop" ] || { echo "games/dewdrop is not executable"; exit 1; }
ls "$usr"/share/dewdrop/Data/*.pak >/dev/null || { echo "no packs in share/dewdrop/Data"; exit 1; }
head -1 "$usr/share/man/man6/dewdrop.6" | grep -q '^\.TH DEWDROP 6 ' || { echo "man page header"; exit 1; }
man_warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$usr/share/man/man6/dewdrop.6" 2>&1 >/dev/null)"
[ -z "$man_warnings" ] || { echo "man page: $man_warnings"; exit 1; }

# Every icon is an RGBA PNG of its folder's size.
python3 - "$usr/share/icons/hicolor" "$id" <<'PY'
import struct, sys
root, name = sys.argv[1], sys.argv[2]
for size in (16, 22, 24, 32, 48, 64, 128, 256, 512):
    path = f"{root}/{size}x{size}/apps/{name}.png"
    try:
        head = open(path, "rb").read(26)
    except OSError:
        sys.exit(f"missing icon {path}")
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        sys.exit(f"not a PNG: {path}")
    w, h, depth, kind = struct.unpack(">IIBB", head[16:26])
    if (w, h, depth, kind) != (size, size, 8, 6):
        sys.exit(f"{path}: {w}x{h}, depth {depth}, colour type {kind}")
PY

desktop-file-validate "$usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml"

# A short windowed run from a folder outside the source tree; the log must show the packs
# read from share/dewdrop and no error.
run() {
  local exe="$1" user="$2"
  mkdir -p "$user" "$work/cwd"
  (cd "$work/cwd" && LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    ALSOFT_DRIVERS=null timeout -k 5 180 xvfb-run -a -f "$work/xauth" -s "-screen 0 1280x1024x24 -nolisten tcp" \
    "$exe" --windowed --frames 60 --seed 7 --fixed-frame-time 0.02 --user-folder "$user") ||
    { echo "$exe exited with $?"; exit 1; }
  local log="$user/Legend of Dewdrop Hollow.html"
  grep -q 'Exiting...' "$log" || { echo "$exe: no Exiting line"; exit 1; }
  if grep -o 'Error: [^!]*!' "$log"; then
    echo "$exe: errors in the log"
    exit 1
  fi
  grep -q "Initialization of OpenGL subsystem" "$log" || { echo "$exe: no OpenGL window"; exit 1; }
  grep -Fq "Pack file ${exe%/games/dewdrop}/share/dewdrop\\Data\\ui.pak found" "$log" ||
    { echo "$exe: packs not read from share/dewdrop"; grep -o 'Pack file [^<]*' "$log"; exit 1; }
}
run "$usr/games/dewdrop" "$work/user-installed"

(cd "$work" && timeout -k 5 600 cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log") ||
  { cat "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/package/dewdrop_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libc6 libsdl2 libopenal1 libjpeg62-turbo libvorbisfile3; do
  grep -q "$lib" <<<"$depends" || { echo "Depends lacks $lib: $depends"; exit 1; }
done
dpkg-deb -x "$deb" "$work/unpacked"
run "$work/unpacked/usr/games/dewdrop" "$work/user-package"
echo "install: tree, icons, desktop entry, metadata, installed run, package run passed"
