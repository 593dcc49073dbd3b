"""End-to-end scenario of native-resolution drawing: fullscreen on a 2560 x 1440 display draws
the 1024 x 768 mode's picture at its letterboxed size (1920 x 1440) and a caption's glyph
edges stay as sharp as in an 800 x 600 window; capping the render height (the old way: a
small frame stretched to the display) visibly softens them."""

import os
import re

from e2e import SMALL_SLOT_0, Picture, Script, check, is_green, seconds
from scenarios_menus import run_watched

WIDE_SCREEN = (2560, 1440)
WELCOME_AT = seconds(6.0)  # the welcome window of a first start
# The "EXIT" caption on the welcome window's left button (GUI units: centre, half sizes).
CAPTION = (SMALL_SLOT_0[0], SMALL_SLOT_0[1], 40, 9)
BRIGHT, DARK = 185, 75  # luma of the caption's fill and of its outline


def luma(colour):
    r, g, b = colour
    return 0.299 * r + 0.587 * g + 0.114 * b


def edge_blur(picture, area=None):
    """(intermediate pixels per glyph edge, edges): along every row of the caption box, the
    pixels between a bright fill pixel and a dark outline pixel next in the row. A crisp
    edge has at most one or two in device pixels at any size; a stretched picture more.
    area (x, y, width, height) is where the game's picture lies in a picture of the display."""
    left, top, width, height = area or (0, 0, picture.width, picture.height)
    gx, gy, hw, hh = CAPTION
    x0 = left + round((gx - hw) / 800 * width)
    x1 = left + round((gx + hw) / 800 * width)
    y0 = top + round(height - 1 - (gy + hh) / 600 * height)
    y1 = top + round(height - 1 - (gy - hh) / 600 * height)
    between = edges = 0
    for y in range(y0, y1):
        last, run = None, 0
        for x in range(x0, x1):
            level = luma(picture.pixel(x, y))
            kind = "bright" if level >= BRIGHT else "dark" if level <= DARK else None
            if kind is None:
                run += 1
                continue
            if last is not None and kind != last:
                between += run
                edges += 1
            last, run = kind, 0
    return between / max(1, edges), edges


def welcome_shot(session, config, windowed, screen):
    """The game's own screenshot of the welcome window and the display's last picture."""
    s = Script().at(seconds(1.0)).move(650, 450).at(WELCOME_AT).screenshot()
    shots, _, display = run_watched(session, s.text(), WELCOME_AT + 5, config=config,
                                    windowed=windowed, screen=screen, fresh_user=True)
    session.check_log()
    check(len(shots) == 1, f"expected 1 screenshot, got {len(shots)}")
    picture = session.picture(shots[0])
    check(is_green(picture.gui_mean(*SMALL_SLOT_0, 80, 14)), "no exit button on the welcome window")
    check(display and os.path.exists(display[-1]), "no picture of the display")
    return picture, Picture(display[-1])


def render_targets(session):
    return re.findall(r"Render target: (\d+)x(\d+)", session.log_text())


def scenario_native_resolution(session):
    """Fullscreen at 2560 x 1440 draws 1920 x 1440 real pixels, as sharp as 800 x 600."""
    small, _ = welcome_shot(session, {"v_mode": "800x600x32"}, True, (1280, 1024))
    check((small.width, small.height) == (800, 600),
          f"the window's picture is {small.width} x {small.height}, not 800 x 600")
    fullscreen = {"v_mode": "1024x768x32", "v_fullscreen": "1"}
    wide, shown = welcome_shot(session, fullscreen, False, WIDE_SCREEN)
    targets = render_targets(session)
    check(targets and targets[-1] == ("1920", "1440"),
          f"the log names the render targets {targets}, not 1920 x 1440")
    check((wide.width, wide.height) == (1920, 1440),
          f"the fullscreen picture is {wide.width} x {wide.height}, not 1920 x 1440")
    # The old way for comparison: the mode's size, stretched to the display when presented.
    capped, stretched = welcome_shot(session, dict(fullscreen, v_max_render_height="768"), False,
                                     WIDE_SCREEN)
    check(render_targets(session)[-1:] == [("1024", "768")],
          f"the capped run drew at {render_targets(session)}")
    check((capped.width, capped.height) == (1024, 768), "the capped picture is not 1024 x 768")

    letterbox = (320, 0, 1920, 1440)
    blur_small, edges_small = edge_blur(small)
    blur_wide, edges_wide = edge_blur(wide)
    blur_shown, _ = edge_blur(shown, letterbox)
    blur_stretched, _ = edge_blur(stretched, letterbox)
    print(f"caption edges, intermediate pixels per edge: 800 x 600 window {blur_small:.2f} "
          f"({edges_small} edges); 1920 x 1440 drawn {blur_wide:.2f} ({edges_wide} edges), "
          f"shown {blur_shown:.2f}; 1024 x 768 stretched to 1920 x 1440 {blur_stretched:.2f}")
    check(edges_small >= 20 and edges_wide >= 20, "the caption's glyph edges were not found")
    check(blur_wide <= blur_small * 1.3 + 0.3,
          f"the caption's edges are softer at 1920 x 1440 ({blur_wide:.2f} intermediate pixels "
          f"per edge) than at 800 x 600 ({blur_small:.2f})")
    check(abs(blur_shown - blur_wide) < 0.3,
          f"the display shows other edges ({blur_shown:.2f}) than were drawn ({blur_wide:.2f})")
    check(blur_wide < blur_stretched * 0.75,
          f"native drawing ({blur_wide:.2f}) is not sharper than the stretched frame "
          f"({blur_stretched:.2f})")
