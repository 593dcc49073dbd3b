#!/usr/bin/env python3
"""Runs a command on the X display in $DISPLAY and writes down how the X server shows its
window: one line "SECONDS WIDTH HEIGHT X Y" (position on the root window) each time the
window appears or its geometry changes. About once a second the whole display is saved as
OUT-N.bmp, N counting the geometries from 0, so the last picture of each is kept (with
WINDOW_WATCH_ALL=1 every picture, as OUT-all-NNN.bmp). The
game's own screenshots are taken from its off-screen picture: only the server shows what
the player sees.

usage: window_watch.py OUT TITLE COMMAND...   (exits with the command's status)
"""
import ctypes
import ctypes.util
import os
import struct
import subprocess
import sys
import time


class Attributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


IS_VIEWABLE = 2
Z_PIXMAP = 2
LSB_FIRST = 0


def write_bmp(path, width, height, rows):
    """A 24-bit bottom-up BMP from top-down rows of 32-bit BGRX pixels."""
    stride = width * 3 + (-width * 3) % 4
    body = bytearray()
    for row in reversed(rows):
        line = bytearray(width * 3)
        line[0::3], line[1::3], line[2::3] = row[0::4], row[1::4], row[2::4]
        body += line + bytes(stride - width * 3)
    header = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", 54 + len(body), 0, 0, 54, 40, width,
                         height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + body)


def main():
    out_path, title, command = sys.argv[1], sys.argv[2].encode(), sys.argv[3:]
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                               ctypes.POINTER(ctypes.c_uint)]
    x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                         ctypes.POINTER(Attributes)]
    x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                          ctypes.c_int, ctypes.c_int,
                                          ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_ulong)]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(Image)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    # The window may go away between two requests: such errors are expected, and Xlib's
    # default handler would end this process.
    handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
    x11.XSetErrorHandler(handler)
    display = x11.XOpenDisplay(None)
    root = x11.XDefaultRootWindow(display) if display else 0

    def windows():
        """The root's children named like the game (no window manager reparents them)."""
        r, up = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not x11.XQueryTree(display, root, ctypes.byref(r), ctypes.byref(up),
                              ctypes.byref(children), ctypes.byref(count)):
            return []
        found = []
        for i in range(count.value):
            name = ctypes.c_char_p()
            if x11.XFetchName(display, children[i], ctypes.byref(name)) and name.value:
                if name.value.startswith(title):
                    found.append(children[i])
        if children:
            x11.XFree(children)
        return found

    def geometry():
        for window in windows():
            a = Attributes()
            if not x11.XGetWindowAttributes(display, window, ctypes.byref(a)):
                continue
            if a.map_state != IS_VIEWABLE:
                continue
            x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
            x11.XTranslateCoordinates(display, window, root, 0, 0, ctypes.byref(x),
                                      ctypes.byref(y), ctypes.byref(child))
            return (a.width, a.height, x.value, y.value)
        return None

    def grab(path):
        a = Attributes()
        if not x11.XGetWindowAttributes(display, root, ctypes.byref(a)):
            return
        pointer = x11.XGetImage(display, root, 0, 0, a.width, a.height, 0xFFFFFFFF, Z_PIXMAP)
        if not pointer:
            return
        image = pointer.contents
        if image.bits_per_pixel == 32 and image.byte_order == LSB_FIRST:
            data = ctypes.string_at(image.data, image.bytes_per_line * image.height)
            rows = [data[y * image.bytes_per_line:y * image.bytes_per_line + 4 * image.width]
                    for y in range(image.height)]
            write_bmp(path, image.width, image.height, rows)
        x11.XFree(image.data)
        x11.XFree(pointer)

    # WINDOW_WATCH_ALL=1 keeps every picture as OUT-all-NNN.bmp instead.
    keep_all, kept = os.environ.get("WINDOW_WATCH_ALL") == "1", 0
    start = time.monotonic()
    process = subprocess.Popen(command)
    last, count, grabbed = None, 0, 0.0
    with open(out_path, "w") as out:
        if not display:
            out.write("# no display\n")
        while process.poll() is None:
            now = geometry() if display else None
            t = time.monotonic() - start
            if now and now != last:
                out.write(f"{t:.2f} {' '.join(map(str, now))}\n")
                out.flush()
                last, count, grabbed = now, count + 1, t
            elif now and t - grabbed >= 1.0:
                grab(f"{out_path}-{count - 1}.bmp")
                if keep_all:
                    kept += 1
                    os.replace(f"{out_path}-{count - 1}.bmp", f"{out_path}-all-{kept:03d}.bmp")
                grabbed = time.monotonic() - start
            time.sleep(0.05)
    return process.returncode


if __name__ == "__main__":
    sys.exit(main())
