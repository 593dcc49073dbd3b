"""A player's progress through the end of a stage and the end of the game.

Each scenario starts from a user folder prepared through the game's own writers
(savedump --write): a player who has played up to the last level of a stage, with a game in
progress. The player goes on from the main menu; the bot plays the level; the script clicks
on through the screens after it at fixed frames (the runs are deterministic: a fixed seed and
frame time). If the level's length changes on purpose (new rules, a new board), the frames
below move: the first failed check names the screen that was not there, and the run's
screenshots and recorded input show where it went instead.
"""

import os
import subprocess

from e2e import (BIG_SLOT_0, MAIN_MENU_START, SMALL_WINDOW, Script, check,
                 is_green, seconds)

CONTINUE_GAME_CONTINUE = (212, 70)  # big slot 2 of the continue game window
MAIN_MENU_HIGH_SCORES = (400, 352)  # the second button of the main menu
MAP_START = (660, 57)               # the stage map's start ("Continue" after a level)
UPGRADE_CLICK = (400, 300)          # anywhere on the stage reward

# A player who played the stage up to its last level: the introduction and the lessons are
# behind them.
PLAYED = ["introductionPending=0", "lessonPending=0,0,0,0,0,0,0,0", "gameInProgress=1"]


def prepare(session, *words):
    """Writes the saves through the game's own profile and high-score classes and checks that
    they read back as written."""
    tool = os.path.join(session.build_dir, "tools", "savedump", "savedump")
    done = subprocess.run([tool, "--write", session.user] + list(words), capture_output=True,
                          text=True)
    check(done.returncode == 0, f"savedump --write failed: {done.stderr.strip()}")
    saves = session.saves()
    check(saves["listFile"] == "ok" and saves["highScoresFile"] == "ok",
          f"the prepared saves are not valid: {saves}")
    check(not saves["messages"], f"the prepared saves read with messages: {saves['messages']}")
    profiles = {p["name"]: p for p in saves["profiles"]}
    scores = [(e["name"], e["score"]) for e in saves["highScores"]]
    profile = None
    for word in words:
        field, _, value = word.partition("=")
        if field == "profile":
            check(value in profiles, f"the prepared profile {value} is missing")
            profile = profiles[value]
        elif field == "score":
            name, _, points = value.rpartition(":")
            check((name, int(points)) in scores, f"the prepared score {value} is missing")
        else:
            numbers = [float(v) for v in value.split(",")]
            read = profile[field] if isinstance(profile[field], list) else [profile[field]]
            check([float(v) for v in read] == numbers,
                  f"the prepared {field} reads back as {profile[field]}, not {value}")
    return saves


def go_on_from_main_menu(script):
    """The main menu's start, then the continue game window's continue: the game in progress
    goes on at the profile's current level."""
    script.at(seconds(1.0)).move(400, 250)
    script.at(seconds(5.0)).click(*MAIN_MENU_START, pause=2.0)
    script.click(*CONTINUE_GAME_CONTINUE)
    return script


def caption_width(picture, gx, gy, half_width, half_height):
    """The width (GUI units) of a button's light caption around (gx, gy): the span of the
    columns holding cream-coloured text pixels."""
    x0 = round((gx - half_width) / 800 * picture.width)
    x1 = round((gx + half_width) / 800 * picture.width)
    y0 = round(picture.height - 1 - (gy + half_height) / 600 * picture.height)
    y1 = round(picture.height - 1 - (gy - half_height) / 600 * picture.height)
    cream = lambda c: c[0] > 180 and c[0] >= c[1] - 5 and c[2] > 110
    columns = [x for x in range(x0, x1)
               if any(cream(picture.pixel(x, y)) for y in range(y0, y1))]
    return (max(columns) - min(columns)) / picture.width * 800 if columns else 0.0


def changed_share(a, b, gx0, gy0, gx1, gy1, step=2):
    """The share of the pixels of a GUI rectangle that differ clearly between two pictures."""
    to_x = lambda gx: round(gx / 800 * a.width)
    to_y = lambda gy: round(a.height - 1 - gy / 600 * a.height)
    changed = total = 0
    for y in range(to_y(gy1), to_y(gy0), step):
        for x in range(to_x(gx0), to_x(gx1), step):
            pa, pb = a.pixel(x, y), b.pixel(x, y)
            changed += sum(abs(pa[i] - pb[i]) for i in range(3)) > 60
            total += 1
    return changed / max(1, total)


# Button captions: the level complete button of a stage's last level ("LEVEL_COMPLETE_UPGRADE")
# and two plain "Continue" ones, the stage map's start after a level and the game complete
# window's button.
LEVEL_COMPLETE_CAPTION = (400, 65, 80, 8)
MAP_START_CAPTION = (MAP_START[0], 50, 70, 8)
GAME_COMPLETE_CAPTION = LEVEL_COMPLETE_CAPTION
SPEECH_BUBBLE = (400, 30, 50, 8)  # the guide's bubble, over the glade
GLADE_SKY = (140, 380, 100, 40)      # the glade's dark sky left of the reward's picture
REWARD_PICTURE = (480, 300, 180, 80)  # the restored place, framed right of the guide
STORY_TEXT = (400, 215, 110, 75)     # the lower lines of the game complete window's page


def check_level_complete(picture, reference, reference_caption):
    """The level complete window of a stage's last level: its button leads to the stage
    reward, with a caption longer than the plain "Continue" of the reference picture."""
    check(is_green(picture.gui_mean(*BIG_SLOT_0, 80, 14)),
          "no level complete window with its button")
    upgrade = caption_width(picture, *LEVEL_COMPLETE_CAPTION)
    plain = caption_width(reference, *reference_caption)
    check(plain > 0 and upgrade > 1.3 * plain,
          f"the level complete button does not lead to the stage reward: its caption is "
          f"{upgrade:.0f} wide, a plain \"Continue\" {plain:.0f}")


def check_upgrade(picture, speaking):
    """The stage reward: the glade over the whole screen (no level, no menu window) with the
    picture of the restored place in its frame; later the guide speaks about the finished
    stage."""
    check(brightness(picture, GLADE_SKY) < 120, "no glade over the whole stage reward")
    check(brightness(picture, REWARD_PICTURE) > 120, "no restored place on the stage reward")
    if speaking:
        check(brightness(picture, SPEECH_BUBBLE) > 180,
              "the guide says nothing on the stage reward")


def brightness(picture, area):
    return sum(picture.gui_mean(*area)) / 3


def light_share(picture, area):
    """The share of light (text) pixels in a GUI rectangle (centre, half width, half height)
    of a window's dark panel."""
    gx, gy, hw, hh = area
    light = total = 0
    for y in range(gy - hh, gy + hh):
        for x in range(gx - hw, gx + hw):
            light += sum(picture.gui_pixel(x, y)) > 300
            total += 1
    return light / total


# Frames of the run (seed 7). The bot's last swap of level 1-10 is clicked at frame 1810 (see
# run1.recorded); the window has counted its bonus about 400 frames later (LC_1); the guide
# has printed its line on the stage reward about 390 frames after that button (SPEECH_1); the
# map comes up about 90 frames after the reward is left (MAP_1).
LC_1 = 2243
SPEECH_1 = 2643
MAP_1 = 2743


def scenario_stage_complete(session):
    """The last level of stage 1, went on with from the main menu and won by the bot: the
    level complete window counts the bonus and its button leads to the stage reward, where the
    guide speaks; past the stage complete step the map opens on stage 2 and lights its path
    mark by mark; the profile is on stage 2, saved."""
    session.require("--autoplay")
    before = prepare(session, "profile=Anna", "current=0,9", "best=0,9", "totalScore=4000",
                     *PLAYED)
    check(before["profiles"][0]["current"] == [0, 9], "the prepared profile is not at 1-10")
    s = go_on_from_main_menu(Script())
    s.at(LC_1).screenshot()                  # level complete
    s.click(*BIG_SLOT_0)
    s.at(SPEECH_1).screenshot()              # the stage reward, the guide speaking
    s.click(*UPGRADE_CLICK)                  # ends the speech and leaves the reward
    s.at(MAP_1).screenshot()                 # the map, its reveal under way
    s.wait(7.0).screenshot()                 # the map, its reveal done
    shots = session.run(s.text(), s.frame + 1, config=SMALL_WINDOW, extra_args=["--autoplay"],
                        timeout=900)
    lines = session.check_log()
    check(any("Loading level 1-10..." in line for line in lines), "level 1-10 was not loaded")
    check(not any("Loading level 2-1..." in line for line in lines),
          "level 2-1 was started past the map")
    check(len(shots) == 4, f"expected 4 screenshots, got {len(shots)}")
    complete, upgrade, revealing, revealed = (session.picture(path) for path in shots)
    check_level_complete(complete, revealed, MAP_START_CAPTION)
    check_upgrade(upgrade, speaking=True)
    check(is_green(revealed.gui_mean(*MAP_START, 60, 12)), "no stage map with its start button")
    # The marks of stage 2 light up one by one along the path after the map has come up.
    lit = changed_share(revealing, revealed, 60, 100, 740, 440)
    check(lit > 0.01, f"the map's marks did not light up ({lit:.2%} of the map changed)")

    saves = session.saves()
    p = saves["profiles"][0]
    check(saves["current"] == "Anna", f"current profile {saves['current']}")
    check(p["current"] == [1, 0] and p["best"] == [1, 0] and not p["bestCompleted"],
          f"the profile was not advanced to stage 2: {p}")
    check(p["gameInProgress"], "the game is no longer in progress after stage 1")
    check(p["totalScore"] > 4000, f"the level's score was not added: {p['totalScore']}")


def row_ink(picture, index):
    """The mean colour of the text of the high-score table's row (GUI y 366 - 21 i)."""
    gy = 366 - 21 * index
    total, n = [0, 0, 0], 0
    for gx in range(280, 540, 2):
        for dy in range(-6, 7, 2):
            c = picture.gui_pixel(gx, gy + dy)
            if sum(c) > 380:
                for i in range(3):
                    total[i] += c[i]
                n += 1
    return tuple(t / n for t in total) if n else None


def is_gold(colour):
    return colour is not None and colour[0] > colour[2] + 40


def is_blue(colour):
    return colour is not None and colour[2] >= colour[0]


# Frames of the run (seed GAME_SEED, one the bot wins the last level with): its last swap is
# clicked at frame 5086; level complete as for stage 1; the reward is left after a short look,
# before the guide speaks; the game complete window is up about 220 frames later and the high
# scores 200 frames after its button.
GAME_SEED = 2
LC_5 = 5517
REWARD_5 = 5647
GAME_COMPLETE_5 = 5877
HIGH_SCORES_5 = 6077


def scenario_game_complete(session):
    """The very last level, went on with from the main menu and won by the bot: level
    complete, the stage reward, then the game complete window with its story, and the high
    scores with the profile's new entry in its place and highlighted. The profile keeps the
    last level, completed, with no game in progress. A restart keeps the table, and the main
    menu's high scores show it."""
    session.require("--autoplay")
    prepare(session, "profile=Anna", "current=4,9", "best=4,9", "totalScore=40000", *PLAYED,
            "score=Cleo:900000", "score=Dana:20000", "score=Bob:100")
    s = go_on_from_main_menu(Script())
    s.at(LC_5).screenshot()                  # level complete
    s.click(*BIG_SLOT_0)
    s.at(REWARD_5).screenshot()              # the stage reward
    s.click(*UPGRADE_CLICK)
    s.at(GAME_COMPLETE_5).screenshot()       # the game complete window and its story
    s.click(*BIG_SLOT_0)
    s.at(HIGH_SCORES_5).screenshot()         # the high scores, the new entry highlighted
    s.click(*BIG_SLOT_0, pause=3.0).screenshot()  # back on the main menu
    shots = session.run(s.text(), s.frame + 1, seed=GAME_SEED, config=SMALL_WINDOW,
                        extra_args=["--autoplay"], timeout=900)
    lines = session.check_log()
    check(any("Loading level 5-10..." in line for line in lines), "level 5-10 was not loaded")
    check(len(shots) == 5, f"expected 5 screenshots, got {len(shots)}")
    complete, upgrade, story, table, menu = (session.picture(path) for path in shots)
    check_level_complete(complete, story, GAME_COMPLETE_CAPTION)
    check_upgrade(upgrade, speaking=False)
    check(is_green(story.gui_mean(*BIG_SLOT_0, 80, 14)),
          "no game complete window with its button")
    check(light_share(story, STORY_TEXT) > 0.05, "the game complete window shows no story")
    inks = [row_ink(table, i) for i in range(4)]
    check(is_gold(inks[1]) and all(is_blue(inks[i]) for i in (0, 2, 3)),
          f"the new entry is not the highlighted second row of the high scores: {inks}")
    check(is_green(menu.gui_mean(*MAIN_MENU_START, 90, 14)), "no main menu after the high scores")

    saves = session.saves()
    p = saves["profiles"][0]
    check(p["current"] == [4, 9] and p["best"] == [4, 9] and p["bestCompleted"],
          f"the profile does not hold the last level completed: {p}")
    check(not p["gameInProgress"], "the game is still in progress after its last level")
    check(not p["firstCompletionPending"], "the first completion is still pending")
    check(p["totalScore"] > 40000, f"the level's score was not added: {p['totalScore']}")
    expected = [("Cleo", 900000, 0), ("Anna", p["totalScore"], 3), ("Dana", 20000, 1),
                ("Bob", 100, 2)]
    table_saved = [(e["name"], e["score"], e["serial"]) for e in saves["highScores"]]
    check(table_saved == expected, f"the high-score table holds {table_saved}, not {expected}")

    # A restart: the main menu, its high scores (nothing highlighted now), nothing changed.
    files = user_files(session)
    s = Script().at(seconds(1.0)).move(400, 250).at(seconds(5.0))
    s.click(*MAIN_MENU_HIGH_SCORES, pause=3.0).screenshot()
    shots = session.run(s.text(), s.frame + 1, seed=11)
    session.check_log()
    check(len(shots) == 1, f"expected 1 screenshot after the restart, got {len(shots)}")
    table = session.picture(shots[0])
    check(is_green(table.gui_mean(*BIG_SLOT_0, 80, 14)), "no high scores after the restart")
    inks = [row_ink(table, i) for i in range(4)]
    check(all(is_blue(ink) for ink in inks), f"the high scores after the restart: {inks}")
    check(session.saves() == saves, "the saves changed across the restart")
    check(user_files(session) == files, "the save files changed across the restart")


def user_files(session):
    """The bytes of every file of the user folder but the log."""
    files = {}
    for root, _, names in os.walk(session.user):
        for n in names:
            if not n.endswith(".html"):
                path = os.path.join(root, n)
                with open(path, "rb") as f:
                    files[os.path.relpath(path, session.user)] = f.read()
    return files
