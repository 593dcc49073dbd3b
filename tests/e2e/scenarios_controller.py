"""End-to-end scenarios with a game controller: SDL's virtual controller, driven by the input
script's controller events, walks the menus with the D-pad and plays level 1-1 to its end."""

import os

from e2e import (LEVEL_ARGS, SMALL_WINDOW, Script, check, seconds)

# The main menu's buttons (GUI screen, origin bottom left): 52 units apart from the top.
MAIN_MENU_X = 400
MAIN_MENU_PLAY_Y = 404
MAIN_MENU_STEP = 52
MENU_BUTTON_HALF = (105, 16)
# The options window's "Apply" (big window slot 1) and "Cancel" (slot 0).
OPTIONS_APPLY = (565, 70)
OPTIONS_CANCEL = (400, 70)
BIG_BUTTON_HALF = (88, 16)
PAD_KINDS = ("pad", "paddown", "padup", "padaxis")
LEVEL_PAD_FRAMES = 2100  # the level, its last cascades and the won state saved


def is_ring(colour):
    """The focus ring's pale gold band."""
    r, g, b = colour
    return r > 190 and g > 160 and r - b > 40


def ring_share(picture, gx, gy, half):
    """The share of ring-coloured pixels in the band just outside a button's click area:
    about 0.1 with the ring there, none without it."""
    hw, hh = half
    inside = outside = 0
    for y in range(round(gy - hh - 10), round(gy + hh + 10)):
        for x in range(round(gx - hw - 10), round(gx + hw + 10), 2):
            if abs(x - gx) <= hw + 2 and abs(y - gy) <= hh + 2:
                continue
            outside += 1
            inside += is_ring(picture.gui_pixel(x, y))
    return inside / max(1, outside)


def menu_walk_script():
    """The welcome window and the main menu with a controller alone: A takes the default
    name and shows the ring on OK, A accepts; the D-pad walks down to "Options", A opens it,
    B goes back."""
    s = Script().at(seconds(1.0)).add("pad attach")
    s.at(seconds(6.5)).add("pad A").wait(0.3).screenshot()   # the name and the ring on OK
    s.add("pad A").wait(5.0).screenshot()                   # the main menu, ring on "Play"
    s.add("pad DPDOWN").wait(0.3).add("pad DPDOWN").wait(0.3).screenshot()  # on "Options"
    s.add("pad A").wait(4.0).screenshot()                   # the options window
    s.add("pad B").wait(4.0).screenshot()                   # back: the main menu again
    return s


def scenario_controller(session):
    """A virtual game controller walks the menus with the D-pad and plays level 1-1 to its
    end: the bot steers through the controller, and its recorded controller events alone,
    replayed on a fresh start, win the level again."""
    session.require("--autoplay-strategy")
    s = menu_walk_script()
    shots = session.run(s.text(), s.frame + seconds(0.5), config=SMALL_WINDOW)
    lines = session.check_log()
    check(any("Game controller connected" in line for line in lines),
          "the virtual controller was not opened")
    check(len(shots) == 5, f"expected 5 screenshots, got {len(shots)}")
    welcome, menu, options_focused, options, back = (session.picture(p) for p in shots)
    play = (MAIN_MENU_X, MAIN_MENU_PLAY_Y)
    options_entry = (MAIN_MENU_X, MAIN_MENU_PLAY_Y - 2 * MAIN_MENU_STEP)
    check(ring_share(menu, *play, MENU_BUTTON_HALF) > 0.05, "no focus ring on \"Play\"")
    check(ring_share(menu, *options_entry, MENU_BUTTON_HALF) < 0.01,
          "a focus ring on \"Options\" before the D-pad moved it")
    check(ring_share(options_focused, *options_entry, MENU_BUTTON_HALF) > 0.05,
          "the D-pad did not move the ring to \"Options\"")
    check(ring_share(options_focused, *play, MENU_BUTTON_HALF) < 0.01,
          "the ring stayed on \"Play\" as well")
    check(ring_share(options, *OPTIONS_APPLY, BIG_BUTTON_HALF) > 0.05,
          "A did not open the options window with the ring on \"Apply\"")
    check(ring_share(back, *play, MENU_BUTTON_HALF) > 0.05,
          "B did not go back to the main menu")
    saves = session.saves()
    check([p["name"] for p in saves["profiles"]] == ["Player"],
          f"the default name was not taken: {saves['profiles']}")

    # The bot plays through the controller.
    session.run(None, LEVEL_PAD_FRAMES, fresh_user=True, config=SMALL_WINDOW,
                extra_args=LEVEL_ARGS + ["--autoplay", "--autoplay-strategy", "controller",
                                         "--screenshot-every", "150"])
    session.check_log()
    played = session.saves()["profiles"][0]
    check(played["current"] == [0, 1], f"the controller bot did not win level 1-1: {played}")
    recorded = open(os.path.join(session.out, f"run{session.runs}.recorded"),
                    encoding="utf-8").read().splitlines()
    pad_only = [l for l in recorded if len(l.split()) > 1 and l.split()[1] in PAD_KINDS]
    check(sum(" paddown A" in l for l in pad_only) >= 3, "the bot pressed A for no exchange")

    # Its controller events alone, from a fresh start: nothing else touches the game.
    session.run("\n".join(pad_only) + "\n", LEVEL_PAD_FRAMES, fresh_user=True,
                config=SMALL_WINDOW, extra_args=LEVEL_ARGS)
    session.check_log()
    replayed = session.saves()["profiles"][0]
    check(replayed["current"] == [0, 1],
          f"the controller events alone did not win level 1-1: {replayed}")
    check(replayed["totalScore"] == played["totalScore"],
          f"the replay scored {replayed['totalScore']}, the bot {played['totalScore']}")
