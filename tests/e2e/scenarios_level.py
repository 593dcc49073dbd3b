"""End-to-end scenarios inside a level: losing it (game over, the high scores, the relax offer)
and the in-level menu (volumes, resuming, leaving to the main menu)."""

import glob
import os

from e2e import (BIG_SLOT_0, BIG_SLOT_1, HERE, LEVEL_ARGS, MAIN_MENU_START, SMALL_SLOT_0,
                 SMALL_SLOT_1, SMALL_WINDOW, TITLE, Picture, Script, check, is_green, seconds)

# The in-level frame (GUI screen, origin bottom left).
MENU_BUTTON = (510, 564)
# The bars' left parts: their captions with the values stand in the middle.
ENERGY_BAR = (540, 85)
MANA_BAR = (540, 37)
ENERGY_CAPTION = (626, 85)
MANA_CAPTION = (626, 37)
# The stage map's start button.
START_GAME_START = (660, 58)

# The in-level menu's volume bars: 300-unit tracks from x 250, a 24-unit thumb travelling
# 276 units, the arrows 28 units outside the track.
MUSIC_BAR_Y = 318
SOUND_BAR_Y = 256
BAR_INCREASE_X = 566
BAR_STEP = 0.03  # one arrow click: 30 of 1000 positions


def thumb_x(volume):
    return 262 + volume * 276


def is_gold(colour):
    r, g, b = colour
    return r > 150 and r > b + 60 and g > b + 30


def small_dialog(picture):
    """The small window's dark teal panel with its slot 0 button."""
    return sum(picture.gui_mean(400, 290, 150, 60)) < 250 and \
        is_green(picture.gui_mean(*SMALL_SLOT_0, 80, 14))


def big_dialog(picture):
    return sum(picture.gui_mean(400, 250, 150, 60)) < 250 and \
        is_green(picture.gui_mean(*BIG_SLOT_0, 80, 14))


# The random bot loses level 4-6 (the greedy bot would win it). A successful exchange costs
# one unit of energy and the bot exchanges at a steady pace, so the loss comes after the 34
# units whatever the seed: the last exchange at frame 4554 (about 91 s), the game over window
# up before LOST_AT. Few levels run out sooner, and a run this long needs more than the usual
# time under a loaded software renderer.
LOSE_ARGS = ["--start-level", "4-6", "--autoplay", "--autoplay-strategy", "random"]
LOST_AT = 100.0
LOSE_TIMEOUT = 840


def scenario_lose_level(session):
    """The energy runs out: the game over window, then the high scores with the new entry,
    whose button offers relax mode; accepting it saves relax mode in the profile, and the
    next level, started from the main menu, has no energy bar. (The stage map starts level
    1-1 then: the test hook's profile has reached no level beyond it.)"""
    session.require("--start-level", "--autoplay", "--autoplay-strategy")
    s = Script().at(seconds(7.0)).screenshot()                  # playing, with its energy
    s.at(seconds(LOST_AT)).screenshot()                         # game over
    s.click(*SMALL_SLOT_0, pause=5.0).screenshot()              # the high scores
    s.click(*BIG_SLOT_0, pause=3.5).screenshot()                # the relax offer
    s.click(*BIG_SLOT_1, pause=4.0).screenshot()                # yes: the main menu
    s.click(*MAIN_MENU_START, pause=4.0)                        # the stage map
    s.click(*START_GAME_START, pause=7.0).screenshot()          # the next level, relaxed
    shots = session.run(s.text(), s.frame + 1, config=SMALL_WINDOW, extra_args=LOSE_ARGS,
                        timeout=LOSE_TIMEOUT)
    lines = session.check_log()
    loaded = [line for line in lines if line.startswith("Loading level ")]
    check(loaded == ["Loading level 4-6...", "Loading level 1-1..."],
          f"expected level 4-6, then 1-1 from the stage map: {loaded}")
    check(len(shots) == 6, f"expected 6 screenshots, got {len(shots)}")
    playing, over, scores, offer, menu, relaxed = (session.picture(p) for p in shots)

    check(is_gold(playing.gui_mean(*ENERGY_BAR, 60, 6)), "no energy bar in the level")
    check(small_dialog(over), "no game over window after the energy ran out")
    check(big_dialog(scores), "no high scores after the game over window")
    check(big_dialog(offer) and is_green(offer.gui_mean(*BIG_SLOT_1, 80, 14)),
          "no relax offer with its two buttons after the high scores")
    check(is_green(menu.gui_mean(*MAIN_MENU_START, 90, 14)), "no main menu after the relax offer")
    # Level 1-1's meadow shows where the energy bar and its plate would be; the mana bar stays.
    check(is_green(relaxed.gui_mean(*ENERGY_BAR, 60, 6)),
          "the level after accepting relax mode shows an energy bar")
    check(not is_green(relaxed.gui_mean(*MANA_BAR, 60, 6)), "the relaxed level shows no mana bar")

    saves = session.saves()
    check(not saves["messages"], f"the saves read with messages: {saves['messages']}")
    p = saves["profiles"][0]
    check(p["relaxMode"] and not p["relaxOfferPending"],
          f"relax mode is not on, or still offered: {p}")
    check(p["best"] == [0, 0] and not p["bestCompleted"], f"a lost level counts as reached: {p}")
    check(not p["gameInProgress"], "the game is still in progress after the game over")
    check(p["totalScore"] == 0, f"the lost game's score stayed with the profile: {p}")
    check(session.config().get("v_mode") == "640x480x32", "the player's settings were not kept")
    entries = saves["highScores"]
    check(len(entries) == 1 and entries[0]["name"] == "Player" and entries[0]["score"] > 0,
          f"the lost game did not enter the high scores: {entries}")


def scenario_level_menu(session):
    """ESCAPE opens the in-level menu over the paused level; its bars set the music and sound
    volumes, which the configuration and the profile keep; RETURN resumes. The frame's menu
    button opens it again, and its exit path, confirmed in the small window, leads to the main
    menu with the profile where it was."""
    session.require("--start-level")
    music, sound = 0.37, 0.48  # the game's defaults
    new_music, sound_clicks = 0.20, 5
    s = Script().at(seconds(7.0)).screenshot()                  # playing
    s.key("ESCAPE", pause=3.5).screenshot()                     # the menu
    # Drag the music thumb, in small steps as a hand would.
    s.move(thumb_x(music), MUSIC_BAR_Y).wait(0.1).add("down 1").wait(0.1)
    for i in range(1, 6):
        s.move(thumb_x(music) + (thumb_x(new_music) - thumb_x(music)) * i / 5, MUSIC_BAR_Y)
        s.wait(0.06)
    s.add("up 1").wait(0.2)
    for _ in range(sound_clicks):
        s.click(BAR_INCREASE_X, SOUND_BAR_Y, pause=0.1)
    s.click(*BIG_SLOT_1, pause=3.5).screenshot()                # RETURN: playing again
    s.click(*MENU_BUTTON, pause=3.5).screenshot()               # the menu again
    s.click(*BIG_SLOT_0, pause=3.5).screenshot()                # EXIT: confirm
    s.click(*SMALL_SLOT_1, pause=6.0).screenshot()              # OK: the main menu
    shots = session.run(s.text(), s.frame + 1, config=SMALL_WINDOW, extra_args=LEVEL_ARGS)
    session.check_log()
    check(len(shots) == 6, f"expected 6 screenshots, got {len(shots)}")
    playing, menu, resumed, again, confirm, main = (session.picture(p) for p in shots)

    check(not big_dialog(playing), "a window covers the level")
    check(big_dialog(menu) and is_green(menu.gui_mean(*BIG_SLOT_1, 80, 14)),
          "ESCAPE did not open the in-level menu")
    check(not big_dialog(resumed) and is_gold(resumed.gui_mean(*ENERGY_BAR, 60, 6)),
          "the level did not come back after RETURN")
    check(big_dialog(again), "the menu button did not open the in-level menu")
    check(small_dialog(confirm) and is_green(confirm.gui_mean(*SMALL_SLOT_1, 80, 14)),
          "no confirmation window after the menu's exit button")
    # Imported here: that module builds on this one.
    from scenarios_first_hour import SMALL_SURFACE, check_surface
    check_surface(confirm, SMALL_SURFACE, "the leave-level window")
    check(is_green(main.gui_mean(*MAIN_MENU_START, 90, 14)), "no main menu after leaving the level")
    check(not is_gold(main.gui_mean(*ENERGY_BAR, 60, 6)),
          "the level's frame stayed on the main menu")

    # The bars move in steps of 1/1000; the drag lands within a picture pixel of its aim.
    expected_sound = sound + sound_clicks * BAR_STEP
    config = session.config()
    got_music, got_sound = float(config["g_music_volume"]), float(config["g_sound_volume"])
    check(abs(got_music - new_music) < 0.012,
          f"the music volume {got_music:.3f} was not set by the drag to {new_music}")
    check(abs(got_sound - expected_sound) < 0.003,
          f"the sound volume {got_sound:.3f} is not {expected_sound:.2f} after {sound_clicks} "
          "arrow clicks")
    saves = session.saves()
    check(not saves["messages"], f"the saves read with messages: {saves['messages']}")
    p = saves["profiles"][0]
    check(abs(p["musicVolume"] - got_music) < 1e-4 and abs(p["soundVolume"] - got_sound) < 1e-4,
          f"the profile keeps other volumes than the configuration: {p}")
    check(p["current"] == [0, 0] and p["totalScore"] == 0 and not p["gameInProgress"],
          f"leaving the level changed the profile's progress: {p}")


def loading_text_shown(picture, window):
    """The big window's dark teal panel with light text across the middle of its text area,
    in a picture of a window at (x, y) of size (width, height) on it."""
    width, height, left, top = window

    def box(gx, gy, half_width, half_height):
        def x(g):
            return left + round(g / 800 * width)

        def y(g):
            return top + round((600 - g) / 600 * height)
        return picture.mean(x(gx - half_width), y(gy + half_height), x(gx + half_width),
                            y(gy - half_height), 1)

    def teal(c):
        r, g, b = c
        return r < 60 and g < 100 and abs(g - b) < 20
    panel = [box(x, y, 40, 20) for x in (200, 600) for y in (150, 350)]
    line = box(400, 247, 60, 8)
    return all(teal(c) for c in panel) and sum(line) > max(sum(c) for c in panel) + 30


def scenario_level_loading(session):
    """The level's load, slowed by the test hook to four seconds, runs under the big window
    with "LOADING": the display shows it for as long as the load runs, and the level
    follows. The game's own screenshots come from frames, and no frame runs during a load, so
    the display is watched (one picture a second)."""
    session.require("--start-level", "--load-delay")
    watch = os.path.join(session.out, "run1.window")
    wrapper = ["python3", os.path.join(HERE, "window_watch.py"), watch, TITLE]
    s = Script().at(seconds(6.0)).screenshot()  # the level, after the load
    shots = session.run(s.text(), s.frame + 5, extra_args=LEVEL_ARGS + ["--load-delay", "4"],
                        config=SMALL_WINDOW, wrapper=wrapper, env={"WINDOW_WATCH_ALL": "1"})
    lines = session.check_log()
    check(any("Loading level 1-1..." in line for line in lines), "level 1-1 was not loaded")
    with open(watch) as f:
        rows = [line.split() for line in f if line[0].isdigit()]
    check(rows, "the game's window was never seen on the display")
    window = tuple(int(v) for v in rows[-1][1:])
    pictures = sorted(glob.glob(watch + "-all-*.bmp"))
    shown = [p for p in pictures if loading_text_shown(Picture(p), window)]
    # Four seconds of load, one picture a second: at least two show the window.
    check(len(shown) >= 2, f"{len(shown)} of {len(pictures)} pictures of the display show "
          "the loading window")
    check(len(shots) == 1, f"expected 1 screenshot, got {len(shots)}")
    level = session.picture(shots[0])
    check(not loading_text_shown(level, (level.width, level.height, 0, 0)),
          "the loading window stayed over the level")
