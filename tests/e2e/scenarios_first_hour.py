"""End-to-end scenarios of what a new player meets in the first hour: trying a lost level
again, the keys of a level (Esc, F1, H), the hint after idling, a camera that turns only when
asked, bars that read, dialogs that hide the level under them, the language chosen in the
options and a stage map reveal that a click finishes."""

import os
import re

from e2e import (BIG_SLOT_0, LEVEL_ARGS, MAIN_MENU_OPTIONS, MAIN_MENU_START, SMALL_CENTRE,
                 SMALL_SLOT_1, SMALL_WINDOW, BIG_SLOT_1, Picture, Script, check,
                 first_start_script, is_green, seconds)
from scenarios_level import (ENERGY_BAR, ENERGY_CAPTION, LOSE_ARGS, LOSE_TIMEOUT, LOST_AT,
                             MANA_CAPTION, big_dialog, is_gold, small_dialog)

# Writing surfaces (GUI rectangles x0, y0, x1, y1) of the windows over a level, inside their
# rims, above their buttons and clear of their sliders and boxes, where the board lies under
# them.
SMALL_SURFACE = [(222, 200, 578, 372)]
BIG_SURFACE = [(200, 110, 600, 385)]
LEVEL_MENU_SURFACE = [(222, 332, 578, 410), (300, 100, 560, 160)]

# The options' new rows: the value between two arrows.
LANGUAGE_LEFT, LANGUAGE_RIGHT = (400, 166), (640, 166)
HINT_LEFT, HINT_RIGHT = (400, 126), (640, 126)

QUIET = {"g_hint_delay": "0"}


def surface_problem(picture, rect):
    """What in a window's writing surface cannot be the window itself: its panel is one
    dark teal colour per row, with light letters (and their dark rims) on it. A pixel of the
    level under it brings another hue along a row; the share of such pixels is returned."""
    x0, y0, x1, y1 = rect
    px = lambda gx: round(gx / 800 * picture.width)
    py = lambda gy: round(picture.height - 1 - gy / 600 * picture.height)
    foreign = total = 0
    for y in range(py(y1), py(y0), 2):
        row = [picture.pixel(x, y) for x in range(px(x0), px(x1), 2)]
        # The panel's colour of this row: the most common dark colour.
        counts = {}
        for c in row:
            if sum(c) < 250:
                key = tuple(v >> 2 for v in c)
                counts[key] = counts.get(key, 0) + 1
        if not counts:
            continue
        base = [v * 4 + 2 for v in max(counts, key=counts.get)]
        for c in row:
            d = [c[i] - base[i] for i in range(3)]
            size = max(abs(v) for v in d)
            # Letters and their rims move all three channels together (towards white or
            # black); anything else is another colour showing through.
            spread = max(d) - min(d)
            if size > 24 and spread > 0.5 * size and spread > 24:
                foreign += 1
            total += 1
    return foreign / max(1, total)


def check_surface(picture, rects, what):
    """A level under the window changes about half of these pixels; the window's own
    headings in colour a few in a thousand."""
    for rect in rects:
        share = surface_problem(picture, rect)
        check(share < 0.01, f"{what}: {share:.2%} of its writing surface shows the level through")


def hint_points(session):
    """The GUI points of the hinted exchanges, in the order the log names them."""
    found = []
    for line in session.log_lines():
        m = re.match(r"Hint: exchange (-?\d+),(-?\d+) (-?\d+),(-?\d+)", line)
        if m:
            v = [int(g) for g in m.groups()]
            found.append(((v[0], v[1]), (v[2], v[3])))
    return found


def changed(a, b, point, half=12):
    """How much the picture changed in a small square around a GUI point (mean of the
    channel sums)."""
    ma, mb = a.gui_mean(*point, half, half), b.gui_mean(*point, half, half)
    return sum(abs(ma[i] - mb[i]) for i in range(3))


def scenario_try_again(session):
    """A lost level offers "Try again" beside "Continue": it records the loss as game over
    does (the high-score entry, the profile) and starts the same level again at once."""
    session.require("--start-level", "--autoplay", "--autoplay-strategy")
    s = Script().at(seconds(LOST_AT)).screenshot()              # game over, two buttons
    s.click(*SMALL_SLOT_1, pause=7.0).screenshot()              # the same level again
    shots = session.run(s.text(), s.frame + 1, config=dict(SMALL_WINDOW, **QUIET),
                        extra_args=LOSE_ARGS, timeout=LOSE_TIMEOUT)
    lines = session.check_log()
    loaded = [line for line in lines if line.startswith("Loading level ")]
    lost = LOSE_ARGS[LOSE_ARGS.index("--start-level") + 1]
    check(loaded == [f"Loading level {lost}..."] * 2, f"expected level {lost} twice: {loaded}")
    check(len(shots) == 2, f"expected 2 screenshots, got {len(shots)}")
    over, again = (session.picture(p) for p in shots)
    check(small_dialog(over) and is_green(over.gui_mean(*SMALL_SLOT_1, 80, 14)),
          "no game over window with its second button")
    check_surface(over, SMALL_SURFACE, "the game over window")
    check(not small_dialog(again) and is_gold(again.gui_mean(*ENERGY_BAR, 60, 6)),
          "no level after \"Try again\"")
    saves = session.saves()
    check(not saves["messages"], f"the saves read with messages: {saves['messages']}")
    entries = saves["highScores"]
    check(len(entries) == 1 and entries[0]["name"] == "Player" and entries[0]["score"] > 0,
          f"the lost game did not enter the high scores: {entries}")
    p = saves["profiles"][0]
    stage, level = (int(v) - 1 for v in lost.split("-"))
    check(p["current"] == [stage, level], f"the level tried again is not the lost one: {p}")
    check(p["totalScore"] == 0, f"the lost game's score stayed with the profile: {p}")


def scenario_level_keys(session):
    """Esc opens and closes the level's menu; F1 opens the help over the paused level and
    closes it again, the level going on where it was; the menus hide the level completely;
    the bars show their values in letters that read on the full and the empty bar."""
    session.require("--start-level")
    s = Script().at(seconds(7.0)).screenshot()                  # playing
    s.key("ESCAPE", pause=3.5).screenshot()                     # the menu
    s.key("ESCAPE", pause=3.0).screenshot()                     # closed again
    s.key("F1", pause=3.5).screenshot()                         # the help over the level
    s.click(*BIG_SLOT_0, pause=3.0).screenshot()                # back to the level
    s.key("P", pause=3.0).screenshot()                          # paused
    s.click(*SMALL_CENTRE, pause=3.0)
    shots = session.run(s.text(), s.frame + 1, config=dict(SMALL_WINDOW, **QUIET),
                        extra_args=LEVEL_ARGS)
    session.check_log()
    check(len(shots) == 6, f"expected 6 screenshots, got {len(shots)}")
    playing, menu, closed, helped, back, paused = (session.picture(p) for p in shots)
    check(not big_dialog(playing), "a window covers the level")
    check(big_dialog(menu), "ESCAPE did not open the level's menu")
    check(not big_dialog(closed) and is_gold(closed.gui_mean(*ENERGY_BAR, 60, 6)),
          "ESCAPE did not close the level's menu")
    check(big_dialog(helped), "F1 did not open the help over the level")
    check(not big_dialog(back) and is_gold(back.gui_mean(*ENERGY_BAR, 60, 6)),
          "the level did not come back after the help")
    check(small_dialog(paused) and is_green(paused.gui_mean(*SMALL_CENTRE, 80, 14)),
          "no pause window with its button in the middle")
    for picture, rect, what in ((menu, LEVEL_MENU_SURFACE, "the level's menu"),
                                (helped, BIG_SURFACE, "the help over the level"),
                                (paused, SMALL_SURFACE, "the pause window")):
        check_surface(picture, rect, what)
    # The captions: light letters with a dark rim, on the full energy bar (gold) and on the
    # empty mana bar (dark).
    for bar, name in ((ENERGY_CAPTION, "energy"), (MANA_CAPTION, "mana")):
        light = dark = 0
        for gx in range(bar[0] - 60, bar[0] + 60, 2):
            for gy in range(bar[1] - 7, bar[1] + 8, 2):
                c = playing.gui_pixel(gx, gy)
                light += c[1] > 140 and c[2] > 140
                dark += max(c) < 60
        check(light > 8 and dark > 8,
              f"the {name} bar's caption does not stand out ({light} light, {dark} dark pixels)")


def scenario_idle_hint(session):
    """With "g_hint_delay" 2 the tip marker points at a legal exchange two seconds after the
    level opens; the exchange it shows is made when clicked, and the next hint follows two
    seconds later at another one. With the delay 0 no hint comes by itself; H shows it."""
    session.require("--start-level")
    # Run 1: no hint by itself; the same moment of the level for comparison; then H.
    s = Script().at(seconds(7.0)).screenshot()
    s.key("H", pause=1.0)
    plain_shots = session.run(s.text(), s.frame + 1, config=dict(SMALL_WINDOW, **QUIET),
                              extra_args=LEVEL_ARGS)
    session.check_log()
    asked = hint_points(session)
    check(len(asked) == 1, f"H did not show one hint: {asked}")
    # Run 2: the hint after two idle seconds, then its exchange clicked.
    s = Script().at(seconds(7.0)).screenshot()
    shots = session.run(s.text(), s.frame + 1, config=dict(SMALL_WINDOW, g_hint_delay="2"),
                        extra_args=LEVEL_ARGS)
    session.check_log()
    hints = hint_points(session)
    check(len(hints) == 1, f"expected one hint after idling: {hints}")
    plain, shown = session.picture(plain_shots[0]), session.picture(shots[0])
    first, second = hints[0]
    # The same frame of the same level: only the marker differs.
    marked = min(changed(plain, shown, first), changed(plain, shown, second))
    calm = changed(plain, shown, (250, 450), 40)
    check(marked > 20 and marked > 3 * calm,
          f"the hint is not visible at {first} and {second} ({marked:.0f} against {calm:.0f})")

    s = Script().at(seconds(7.0)).click(*first, pause=0.3).click(*second, pause=0.3)
    s.at(seconds(12.0))
    session.run(s.text(), s.frame + 1, config=dict(SMALL_WINDOW, g_hint_delay="2"),
                extra_args=LEVEL_ARGS)
    session.check_log()
    again = hint_points(session)
    check(len(again) == 2 and again[0] == hints[0] and again[1] != hints[0],
          f"the hinted exchange was not made (no new hint after it): {again}")


def scenario_edge_turning(session):
    """The cursor turns the view at the screen's edge only inside a window that has the
    focus: leaving the window from its edge, or losing the focus there, stops the turn."""
    session.require("--start-level")
    board = (200, 150, 600, 450)

    def still(a, b):
        from scenarios_progress import changed_share
        return changed_share(a, b, *board)

    s = Script().at(seconds(5.0)).move(400, 300)
    s.at(seconds(6.0)).move(798, 300).wait(0.04).add("leave")
    s.at(seconds(7.0)).screenshot()
    s.at(seconds(10.0)).screenshot()
    s.move(798, 300).wait(0.04).add("focus lost")
    s.at(seconds(11.0)).screenshot()
    s.at(seconds(14.0)).screenshot()
    s.add("focus gained").move(798, 300)
    s.at(seconds(16.0)).screenshot()
    shots = session.run(s.text(), s.frame + 1, config=dict(SMALL_WINDOW, **QUIET),
                        extra_args=LEVEL_ARGS)
    session.check_log()
    check(len(shots) == 5, f"expected 5 screenshots, got {len(shots)}")
    left0, left1, unfocused0, unfocused1, turning = (session.picture(p) for p in shots)
    moved_out = still(left0, left1)
    moved_unfocused = still(unfocused0, unfocused1)
    moved_inside = still(unfocused1, turning)
    print(f"  board changed {moved_out:.1%} outside, {moved_unfocused:.1%} unfocused, "
          f"{moved_inside:.1%} at the edge inside")
    check(moved_inside > 0.3, "the view did not turn with the cursor at the edge inside")
    check(moved_out < 0.1, f"the view turned with the cursor outside the window "
                           f"({moved_out:.0%} of the board changed)")
    check(moved_unfocused < 0.1, f"the view turned in a window without the focus "
                                 f"({moved_unfocused:.0%} of the board changed)")


def scenario_language(session):
    """Русский chosen in the options changes the main menu at once and is kept in the
    configuration across a restart; English chosen back brings the first texts again."""
    caption = (MAIN_MENU_START[0], MAIN_MENU_START[1], 90, 12)
    s = first_start_script()                                     # ends on the main menu
    s.click(*MAIN_MENU_OPTIONS, pause=4.0)
    s.click(*LANGUAGE_RIGHT, pause=0.5).screenshot()             # Русский in the options
    s.click(*BIG_SLOT_1, pause=4.0).screenshot()                 # applied: the main menu
    shots = session.run(s.text(), s.frame + seconds(1), config=SMALL_WINDOW)
    session.check_log()
    check(len(shots) == 5, f"expected 5 screenshots, got {len(shots)}")
    english, russian = session.picture(shots[2]), session.picture(shots[4])
    check(session.config().get("g_language") == "ru",
          f"the configuration holds the language {session.config().get('g_language')}")
    from scenarios_progress import changed_share
    box = (caption[0] - caption[2], caption[1] - caption[3], caption[0] + caption[2],
           caption[1] + caption[3])
    check(changed_share(english, russian, *box) > 0.05,
          "the main menu kept its English captions after choosing Русский")

    s = Script().at(seconds(6.0)).screenshot()                  # the main menu, restarted
    s.click(*MAIN_MENU_OPTIONS, pause=4.0)
    s.click(*LANGUAGE_LEFT, pause=0.5)                          # back to English
    s.click(*BIG_SLOT_1, pause=4.0).screenshot()
    shots = session.run(s.text(), s.frame + seconds(1))
    session.check_log()
    check(len(shots) == 2, f"expected 2 screenshots, got {len(shots)}")
    restarted, back = (session.picture(p) for p in shots)
    check(changed_share(russian, restarted, *box) < 0.02,
          "the restart did not open in Русский")
    check(changed_share(english, back, *box) < 0.02,
          "choosing English again did not bring the English captions back")
    check(session.config().get("g_language") == "en", "English was not kept")


def scenario_reveal_skip(session):
    """On the stage map the marks ahead of the chosen level light up one after another; a
    click during that reveal finishes it at once."""
    from scenarios_progress import changed_share, prepare
    prepare(session, "profile=Anna", "current=0,0", "best=0,0", "introductionPending=0",
            "lessonPending=0,0,0,0,0,0,0,0")
    map_area = (200, 120, 760, 440)  # clear of the guide at the bottom left
    s = Script().at(seconds(1.0)).move(400, 250)
    s.at(seconds(5.0)).click(*MAIN_MENU_START, pause=2.5).screenshot()  # revealing
    s.click(790, 590, pause=0.2).screenshot()                          # finished at once
    s.wait(9.0).screenshot()                                           # as it stays
    shots = session.run(s.text(), s.frame + 1, config=SMALL_WINDOW)
    session.check_log()
    check(len(shots) == 3, f"expected 3 screenshots, got {len(shots)}")
    revealing, clicked, later = (session.picture(p) for p in shots)
    lit = changed_share(revealing, clicked, *map_area)
    rest = changed_share(clicked, later, *map_area)
    print(f"  the click lit {lit:.1%} of the map, {rest:.1%} changed after it")
    check(lit > 0.01, "the click did not finish the reveal (no mark lit up)")
    check(rest < lit / 3, f"marks still lit up after the click ({rest:.1%} of the map)")
    saves = session.saves()
    check(saves["profiles"][0]["current"] == [0, 0], "the click chose another level")
