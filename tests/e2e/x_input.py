#!/usr/bin/env python3
"""Sends keys to the game's window on the X display in $DISPLAY through the XTEST extension.

usage: x_input.py TITLE STEP...   where a step is  key:KEYSYM  type:TEXT  wait:SECONDS
       focus:  (give the window the input focus, as a window manager would)
Exits 2 when the display, the libraries or the window are missing.
"""
import ctypes
import ctypes.util
import sys
import time


def load(name):
    path = ctypes.util.find_library(name)
    if not path:
        print(f"x_input: lib{name} not found", file=sys.stderr)
        sys.exit(2)
    return ctypes.CDLL(path)


x11 = load("X11")
xtst = load("Xtst")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
x11.XFree.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_ulong]

# A focus request that races the window's mapping fails harmlessly; Xlib's default handler
# would end the process instead.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
x11.XSetErrorHandler(ERROR_HANDLER)

display = x11.XOpenDisplay(None)
if not display:
    print("x_input: cannot open the display", file=sys.stderr)
    sys.exit(2)


def find_window(parent, title):
    root, up = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x11.XQueryTree(display, parent, ctypes.byref(root), ctypes.byref(up),
                          ctypes.byref(children), ctypes.byref(count)):
        return None
    found = None
    for i in range(count.value):
        name = ctypes.c_char_p()
        if x11.XFetchName(display, children[i], ctypes.byref(name)) and name.value:
            if name.value.decode(errors="replace").startswith(title):
                found = children[i]
        if not found:
            found = find_window(children[i], title)
        if found:
            break
    if children:
        x11.XFree(children)
    return found


def key(sym, shift=False):
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(sym.encode()))
    if not code:
        print(f"x_input: no key for {sym}", file=sys.stderr)
        sys.exit(2)
    shift_code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(b"Shift_L"))
    if shift:
        xtst.XTestFakeKeyEvent(display, shift_code, 1, 0)
    xtst.XTestFakeKeyEvent(display, code, 1, 0)
    x11.XSync(display, 0)
    time.sleep(0.15)
    xtst.XTestFakeKeyEvent(display, code, 0, 0)
    if shift:
        xtst.XTestFakeKeyEvent(display, shift_code, 0, 0)
    x11.XSync(display, 0)
    time.sleep(0.15)


KEYSYMS = {" ": "space", "_": "underscore", "\\": "backslash", ".": "period"}

title = sys.argv[1]
for step in sys.argv[2:]:
    kind, _, arg = step.partition(":")
    if kind == "focus":
        window = None
        for _ in range(100):
            window = find_window(x11.XDefaultRootWindow(display), title)
            if window:
                break
            time.sleep(0.1)
        if not window:
            print(f"x_input: no window titled {title}", file=sys.stderr)
            sys.exit(2)
        xtst.XTestFakeMotionEvent(display, -1, 400, 300, 0)
        x11.XSetInputFocus(display, window, 2, 0)  # RevertToParent, CurrentTime
        x11.XSync(display, 0)
    elif kind == "key":
        key(arg)
    elif kind == "type":
        for c in arg:
            key(KEYSYMS.get(c, c), shift=c == "_")
    elif kind == "wait":
        time.sleep(float(arg))
    else:
        print(f"x_input: unknown step {step}", file=sys.stderr)
        sys.exit(2)
