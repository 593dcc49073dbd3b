#!/usr/bin/env python3
"""Renders every screen of the game into labelled contact sheets, to judge changes by eye.

usage: gallery.py BUILD_DIR [OUT_DIR]

Drives the real game (BUILD_DIR/game/dewdrop) the way the end-to-end tests do: under
xvfb-run, with a fixed seed and frame time, input scripts (--replay) whose "key PRINTSCRN"
lines take the pictures, and user folders prepared with savedump. Each run's files stay in
BUILD_DIR/e2e/gallery-*; the sheets go to OUT_DIR (BUILD_DIR/gallery by default):

  menus.png      every menu window and dialog, "See the hollow", the stage map
  levels.png     each stage's first level in 3D and in 2D, the in-level menu and dialogs
  level_end.png  level complete, stage reward, map reveal, game complete, game over
  guide.png      the guide: lesson at a level's start, praise, level end, stage reward

GALLERY_JOBS=N runs N games at once (default 2); GALLERY_RUNS=menus,level1 only those runs
(names as in RUNS below); GALLERY_MODE=800x600 takes the pictures at that size (default
640x480, twice as fast).

The frames at which pictures are taken follow the runs of tests/e2e (same seeds): when a
level or a screen changes length, a picture may show the screen before or after the one
its label names.
"""

import concurrent.futures
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

import e2e  # noqa: E402  (the end-to-end harness: sessions, input scripts)
from e2e import (BIG_SLOT_0, MAIN_MENU_START, SMALL_CENTRE, SMALL_SLOT_0,  # noqa: E402
                 SMALL_SLOT_1, Script, first_start_script, seconds)
from scenarios_level import LOSE_ARGS, LOST_AT, MENU_BUTTON, START_GAME_START  # noqa: E402
from scenarios_menus import (PROFILES_DELETE, PROFILES_DONE, PROFILES_NEW,  # noqa: E402
                             PROFILES_RENAME)
from scenarios_progress import (GAME_COMPLETE_5, GAME_SEED,  # noqa: E402
                                HIGH_SCORES_5, LC_1, LC_5, MAP_1, PLAYED, REWARD_5, SPEECH_1,
                                UPGRADE_CLICK, go_on_from_main_menu)

# The window's size: Mesa's software renderer draws 640 x 480 about twice as fast as the
# GUI's own 800 x 600, which GALLERY_MODE=800x600 asks for when small print matters.
CONFIG = {"v_mode": os.environ.get("GALLERY_MODE", "640x480") + "x32"}
BIG_SLOT_1 = (588, 70)
MAIN_MENU = {name: (400, 404 - 52 * i) for i, name in enumerate(
    ["start", "high_scores", "options", "profiles", "hollow", "help", "exit"])}
MODE_BUTTON = (631, 564)
STEP = 2.0


class Shots:
    """The pictures a run's script asks for, in order, with their sheets and labels."""

    def __init__(self):
        self.script = Script()
        self.wanted = []

    def take(self, sheet, label, pause=0.1):
        self.script.screenshot(pause)
        self.wanted.append((sheet, label, True))
        return self

    def also(self, sheet, label):
        """The last picture once more, on another sheet."""
        self.wanted.append((sheet, label, False))
        return self


def prepare(session, *words):
    tool = os.path.join(session.build_dir, "tools", "savedump", "savedump")
    subprocess.run([tool, "--write", session.user] + list(words), check=True)


def run_menus(session):
    """A first start: the welcome window, then every window the main menu opens."""
    shots = Shots()
    shots.script = first_start_script()
    # first_start_script takes three pictures itself.
    shots.wanted = [("menus", "welcome", True), ("menus", "welcome, a name typed", True),
                    ("menus", "main menu", True)]
    s = shots.script
    s.click(*MAIN_MENU["high_scores"], pause=STEP)
    shots.take("menus", "high scores (empty)")
    s.click(*BIG_SLOT_0, pause=STEP).click(*MAIN_MENU["options"], pause=STEP)
    shots.take("menus", "options")
    s.click(*BIG_SLOT_0, pause=STEP).click(*MAIN_MENU["profiles"], pause=STEP)
    shots.take("menus", "profiles")
    s.click(*PROFILES_NEW, pause=STEP)
    shots.take("menus", "new profile")
    s.type(" anna ").click(*SMALL_SLOT_1, pause=STEP)
    shots.take("menus", "profile name conflict")
    s.click(*SMALL_SLOT_0, pause=STEP).click(*SMALL_SLOT_0, pause=STEP)
    s.click(*PROFILES_RENAME, pause=STEP)
    shots.take("menus", "rename profile")
    s.click(*SMALL_SLOT_0, pause=STEP).click(*PROFILES_DELETE, pause=STEP)
    shots.take("menus", "delete profile")
    s.click(*SMALL_SLOT_0, pause=STEP).click(*PROFILES_DONE, pause=STEP)
    s.click(*MAIN_MENU["hollow"], pause=3.0)
    shots.take("menus", "See the hollow")
    s.wait(1.5)
    shots.take("menus", "See the hollow, 1.5 s later")
    s.click(*UPGRADE_CLICK, pause=STEP).click(*MAIN_MENU["help"], pause=STEP)
    shots.take("menus", "how to play")
    s.click(*BIG_SLOT_0, pause=STEP).click(*MAIN_MENU["exit"], pause=STEP)
    shots.take("menus", "exit")
    s.click(*SMALL_SLOT_0, pause=STEP).click(*MAIN_MENU_START, pause=3.0)
    shots.take("menus", "introduction")
    for _ in range(8):  # its pages, then the stage map
        s.click(*BIG_SLOT_0, pause=0.6)
    s.wait(2.0)
    shots.take("menus", "stage map")
    s.click(*START_GAME_START, pause=1.0)
    shots.take("menus", "level loading")
    s.wait(6.0)
    shots.take("guide", "lesson at the first level's start")
    s.wait(3.0)
    shots.take("guide", "lesson, 3 s later")
    return shots, {}


def run_progress_menus(session):
    """A player with a game in progress and scores: continue game, high scores, and the
    hollow with every stage's pieces."""
    prepare(session, "profile=Anna", "current=4,9", "best=4,9", "bestCompleted=1",
            "totalScore=40000", *PLAYED, "score=Cleo:900000", "score=Anna:40000",
            "score=Bob:100")
    shots = Shots()
    s = shots.script.at(seconds(1.0)).move(400, 250).at(seconds(6.0))
    s.click(*MAIN_MENU["hollow"], pause=3.0)
    shots.take("menus", "See the hollow, the whole game done")
    s.wait(2.0)
    shots.take("menus", "See the hollow, 2 s later")
    s.click(*UPGRADE_CLICK, pause=STEP).click(*MAIN_MENU["high_scores"], pause=STEP)
    shots.take("menus", "high scores")
    s.click(*BIG_SLOT_0, pause=STEP).click(*MAIN_MENU_START, pause=STEP)
    shots.take("menus", "continue game")
    s.click(*BIG_SLOT_0, pause=STEP)
    return shots, {}


def run_level(stage):
    def run(session):
        shots = Shots()
        s = shots.script.at(seconds(8.0))
        shots.take("levels", f"level {stage}-1, 3D")
        s.click(*MODE_BUTTON, pause=3.0)
        shots.take("levels", f"level {stage}-1, 2D")
        if stage == 1:
            s.key("ESCAPE", pause=3.0)
            shots.take("levels", "in-level menu")
            s.click(*BIG_SLOT_1, pause=3.0).key("P", pause=2.0)
            shots.take("levels", "pause")
            s.click(*SMALL_CENTRE, pause=2.0)  # resume
            s.click(*MENU_BUTTON, pause=3.0).click(*BIG_SLOT_0, pause=3.0)
            shots.take("levels", "leave the level?")
            s.click(*SMALL_SLOT_0, pause=2.0)
        return shots, {"extra_args": ["--start-level", f"{stage}-1"]}
    return run


def run_stage_end(session):
    """The last level of stage 1, won by the bot (as tests/e2e stage_complete)."""
    prepare(session, "profile=Anna", "current=0,9", "best=0,9", "totalScore=4000", *PLAYED)
    shots = Shots()
    shots.script = go_on_from_main_menu(Script())
    s = shots.script
    s.at(seconds(20.0))
    shots.take("guide", "playing: praise and hints")
    s.at(LC_1)
    shots.take("level_end", "level complete")
    shots.also("guide", "level end")
    s.click(*BIG_SLOT_0)
    s.at(SPEECH_1)
    shots.take("level_end", "stage reward")
    shots.also("guide", "stage reward, speaking")
    s.click(*UPGRADE_CLICK)
    s.at(MAP_1)
    shots.take("level_end", "stage map, reveal under way")
    s.wait(7.0)
    shots.take("level_end", "stage map, revealed")
    return shots, {"extra_args": ["--autoplay"]}


def run_game_complete(session):
    """The very last level, won by the bot (as tests/e2e game_complete)."""
    prepare(session, "profile=Anna", "current=4,9", "best=4,9", "totalScore=40000", *PLAYED,
            "score=Cleo:900000", "score=Dana:20000", "score=Bob:100")
    shots = Shots()
    shots.script = go_on_from_main_menu(Script())
    s = shots.script
    s.at(LC_5)
    shots.take("level_end", "level complete, last level")
    s.click(*BIG_SLOT_0)
    s.at(REWARD_5)
    shots.take("level_end", "stage reward, last stage")
    s.click(*UPGRADE_CLICK)
    s.at(GAME_COMPLETE_5)
    shots.take("level_end", "game complete")
    s.click(*BIG_SLOT_0)
    s.at(HIGH_SCORES_5)
    shots.take("level_end", "high scores, new entry")
    return shots, {"seed": GAME_SEED, "extra_args": ["--autoplay"]}


def run_game_over(session):
    """A level the bot loses (as tests/e2e lose_level)."""
    shots = Shots()
    s = shots.script.at(seconds(LOST_AT))
    shots.take("level_end", "game over")
    s.click(*SMALL_SLOT_0, pause=5.0)
    shots.take("level_end", "high scores after a lost game")
    s.click(*BIG_SLOT_0, pause=3.5)
    shots.take("level_end", "relax offer")
    return shots, {"extra_args": LOSE_ARGS}


RUNS = [("menus", run_menus), ("progress", run_progress_menus),
        ("stage_end", run_stage_end), ("game_complete", run_game_complete),
        ("game_over", run_game_over)] + [(f"level{n}", run_level(n)) for n in range(1, 6)]


def play(name, runner, game, build_dir):
    """One run; returns [(sheet, label, BMP path or None)] and a problem or None."""
    session = e2e.Session("gallery-" + name, game, build_dir)
    problem = None
    try:
        shots, options = runner(session)
        paths = session.run(shots.script.text(), shots.script.frame + 1, config=CONFIG,
                            timeout=900, **options)
    except Exception as e:  # a run that fails still leaves the sheets of the others
        problem = f"{name}: {e} (see {session.out})"
        shots, paths = None, []
    wanted = shots.wanted if shots else []
    if len(paths) != sum(own for _, _, own in wanted) and not problem:
        problem = f"{name}: {len(paths)} pictures for {len(wanted)} labels (see {session.out})"
    result, last = [], None
    taken = iter(paths)
    for sheet, label, own in wanted:
        path = next(taken, None) if own else last
        last = path
        result.append((sheet, label, path))
    return result, problem


def tool(name):
    # The system's ImageMagick: /usr/local may hold other programs of the same name.
    for candidate in (f"/usr/bin/{name}", shutil.which(name)):
        if candidate and os.path.exists(candidate):
            return candidate
    sys.exit(f"gallery: {name} is missing: install imagemagick (scripts/setup.sh does)")


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    build_dir = os.path.abspath(sys.argv[1])
    out = os.path.abspath(sys.argv[2]) if len(sys.argv) == 3 else os.path.join(build_dir,
                                                                               "gallery")
    game = os.path.join(build_dir, "game", "dewdrop")
    for needed in (game, os.path.join(build_dir, "tools", "savedump", "savedump")):
        if not os.path.exists(needed):
            sys.exit(f"gallery: {needed} is missing: build the project first")
    if not shutil.which("xvfb-run"):
        sys.exit("gallery: xvfb-run is missing: install xvfb (scripts/setup.sh does)")
    convert, montage = tool("convert"), tool("montage")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(out, "pictures"))

    jobs = int(os.environ.get("GALLERY_JOBS", "2"))
    only = [n for n in os.environ.get("GALLERY_RUNS", "").split(",") if n]
    runs = [(name, runner) for name, runner in RUNS if not only or name in only]
    entries, problems = [], []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = [(name, pool.submit(play, name, runner, game, build_dir))
                   for name, runner in runs]
        for name, future in futures:
            result, problem = future.result()
            print(f"gallery: {name}: {len(result)} pictures" + (f" ({problem})" if problem else ""))
            entries += result
            if problem:
                problems.append(problem)

    label_font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    sheets = {}
    for i, (sheet, label, path) in enumerate(entries):
        png = os.path.join(out, "pictures", f"{sheet}_{i:02d}.png")
        if path:
            subprocess.run([convert, path, png], check=True)
        else:
            subprocess.run([convert, "-size", "800x600", "xc:#400000", png], check=True)
            label += " (missing)"
        sheets.setdefault(sheet, []).extend(["-label", label, png])
    for sheet, args in sheets.items():
        target = os.path.join(out, sheet + ".png")
        subprocess.run([montage, "-font", label_font, "-pointsize", "14", *args, "-tile", "4x",
                        "-geometry", "400x300+6+6", "-background", "#202020", "-fill", "white",
                        "-title", sheet, target], check=True)
        print(f"gallery: {target}")
    for problem in problems:
        print(f"gallery: problem: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
