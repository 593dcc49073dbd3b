"""End-to-end scenarios of the profile and option menus: creating, renaming and deleting
profiles with their name conflicts, and switching between a window and fullscreen."""

import os
import re
import struct

from e2e import (BIG_SLOT_1, HERE, MAIN_MENU_OPTIONS, MAIN_MENU_START, SMALL_SLOT_0,
                 SMALL_SLOT_1, SMALL_WINDOW, TITLE, Picture, Script, check, first_start_script,
                 is_green, seconds)

# Places on the GUI screen (800 x 600, origin bottom left).
MAIN_MENU_PROFILES = (400, 248)    # "MAIN_MENU_CHANGE_PROFILE"
PROFILES_NEW = (570, 348)
PROFILES_RENAME = (570, 303)
PROFILES_DELETE = (570, 258)
PROFILES_DONE = (570, 198)
OPTIONS_FULLSCREEN = (270, 203)    # the fullscreen check box


def profile_row(r):
    """The middle of row r of the profile list (the current profile is row 0)."""
    return (330, 353 - 22 * r)


# The menus take this long to go from one window to the next: the old one fades and plays
# its disappear animation, the new one its appear animation.
STEP = 1.5


def list_file_current(session):
    """The current profile's name as the list file stores it, read without the game's
    readers (they would pick a profile of their own when the stored one is missing)."""
    with open(os.path.join(session.user, "profiles.pmf"), "rb") as f:
        data = f.read()
    size, magic = struct.unpack_from("<I5s", data)
    check(magic == b"DWPMF" and size == len(data), "profiles.pmf has a bad header")
    n = data[13]
    return data[14:14 + 2 * (n - 1)].decode("utf-16-le")


def profile_files(session):
    folder = os.path.join(session.user, "profiles")
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


def check_profiles(session, names, current):
    """The saves hold exactly these profiles (sorted as the game sorts them), one valid file
    each, and the list file names the current one."""
    saves = session.saves()
    check(saves["listFile"] == "ok", f"profile list: {saves['listFile']}")
    check(not saves["messages"], f"the saves read with messages: {saves['messages']}")
    found = [p["name"] for p in saves["profiles"]]
    check(found == names, f"profiles {found} instead of {names}")
    files = profile_files(session)
    check(sorted(p["file"] for p in saves["profiles"]) == files,
          f"profile files {files} do not match the profiles {saves['profiles']}")
    check(all(state == "ok" for state in saves["profileFiles"].values()),
          f"damaged profile files: {saves['profileFiles']}")
    check(saves["current"] == current, f"current profile {saves['current']}, not {current}")
    check(list_file_current(session) == current,
          f"the list file names {list_file_current(session)!r}, not {current!r}")
    return {p["name"]: p for p in saves["profiles"]}


def dialog(picture):
    """A small window's dark panel with its leaf-green slot 0 button."""
    return (sum(picture.gui_mean(400, 260, 150, 40)) < 250
            and is_green(picture.gui_mean(*SMALL_SLOT_0, 80, 14)))


def profile_list(picture):
    """The profile list with its leaf-green "PROFILES_DONE" button."""
    return is_green(picture.gui_mean(*PROFILES_DONE, 60, 10))


def main_menu(picture):
    return is_green(picture.gui_mean(*MAIN_MENU_START, 90, 14))


def restart_to_main_menu():
    """A start with a profile: logos and loading, then the main menu with its buttons."""
    return Script().at(seconds(1.0)).move(650, 150).at(seconds(6.0))


def erase(s, count):
    for _ in range(count):
        s.key("BACKSPACE", pause=0.05)
    return s


def scenario_profiles(session):
    """Creating a second profile makes it current; a new or renamed profile may not take a
    name in use (also in other letter case): the conflict window leads back and nothing is
    saved; a rename keeps the profile's file; deleting the current profile asks first and
    makes the first remaining profile current. The list file and the profile files match
    after each step and after a restart."""
    # Run 1: a second profile, which becomes current, and a name conflict on creation.
    s = first_start_script()
    s.click(*MAIN_MENU_PROFILES, pause=STEP).screenshot()              # the list: Anna
    s.click(*PROFILES_NEW, pause=STEP).type("Bert")
    s.click(*SMALL_SLOT_1, pause=STEP).screenshot()                     # Bert, Anna
    s.click(*PROFILES_NEW, pause=STEP).type(" anna ")
    s.click(*SMALL_SLOT_1, pause=STEP).screenshot()                     # the conflict
    s.click(*SMALL_SLOT_0, pause=STEP).screenshot()                     # new profile again
    s.click(*SMALL_SLOT_0, pause=STEP)                                  # "CANCEL"
    s.click(*PROFILES_DONE, pause=STEP).screenshot()                    # the main menu
    shots = session.run(s.text(), s.frame + seconds(0.5), config=SMALL_WINDOW)
    session.check_log()
    check(len(shots) == 8, f"expected 8 screenshots, got {len(shots)}")
    pictures = [session.picture(path) for path in shots[3:]]
    listed, created, conflict, again, menu = pictures
    check(profile_list(listed) and profile_list(created), "no profile list")
    check(dialog(conflict) and not profile_list(conflict), "no name conflict window")
    check(dialog(again), "the name conflict did not lead back to the new profile window")
    check(main_menu(menu), "no main menu after the profile list")
    profiles = check_profiles(session, ["Anna", "Bert"], "Bert")
    for name, p in profiles.items():
        check(re.fullmatch(name.lower() + r"_\d{11}\.prf", p["file"]),
              f"{name}'s file is named {p['file']}")
    anna_file = profiles["Anna"]["file"]

    # Run 2, after a restart: a click on her row makes Anna current; renaming her to a name
    # in use is refused, then she becomes Clara in her old file; the same name in other
    # letters is no conflict with herself and changes nothing.
    s = restart_to_main_menu()
    s.click(*MAIN_MENU_PROFILES, pause=STEP)
    s.click(*profile_row(1), pause=0.5)                                 # Anna
    s.click(*PROFILES_RENAME, pause=STEP)
    erase(s, 4).type("BERT")
    s.click(*SMALL_SLOT_1, pause=STEP).screenshot()                     # the conflict
    s.click(*SMALL_SLOT_0, pause=STEP)                                  # rename again
    erase(s, 4).type("Clara")
    s.click(*SMALL_SLOT_1, pause=STEP).screenshot()                     # the list
    s.click(*PROFILES_RENAME, pause=STEP)
    erase(s, 5).type("cLARA")
    s.click(*SMALL_SLOT_1, pause=STEP).screenshot()                     # the list again
    shots = session.run(s.text(), s.frame + seconds(0.5))
    session.check_log()
    check(len(shots) == 3, f"expected 3 screenshots, got {len(shots)}")
    conflict, listed, same = (session.picture(path) for path in shots)
    check(dialog(conflict) and not profile_list(conflict), "no name conflict on renaming")
    check(profile_list(listed), "the rename did not lead back to the profile list")
    check(profile_list(same), "a rename in other letters did not lead back to the list")
    profiles = check_profiles(session, ["Bert", "Clara"], "Clara")
    check(profiles["Clara"]["file"] == anna_file,
          f"the renamed profile moved from {anna_file} to {profiles['Clara']['file']}")

    # Run 3: deleting the current profile, after its confirmation.
    s = restart_to_main_menu()
    s.click(*MAIN_MENU_PROFILES, pause=STEP)
    s.click(*PROFILES_DELETE, pause=STEP).screenshot()                  # the question
    s.click(*SMALL_SLOT_1, pause=STEP).screenshot()                     # the list: Bert
    s.click(*PROFILES_DONE, pause=STEP).screenshot()
    shots = session.run(s.text(), s.frame + seconds(0.5))
    session.check_log()
    check(len(shots) == 3, f"expected 3 screenshots, got {len(shots)}")
    question, listed, menu = (session.picture(path) for path in shots)
    check(dialog(question) and not profile_list(question), "no question before deleting")
    check(profile_list(listed), "no profile list after deleting")
    check(main_menu(menu), "no main menu after the profile list")
    check_profiles(session, ["Bert"], "Bert")
    check(anna_file not in profile_files(session), "the deleted profile's file is left")

    # Run 4: a start alone changes nothing.
    before = {name: open(os.path.join(session.user, "profiles", name), "rb").read()
              for name in profile_files(session)}
    with open(os.path.join(session.user, "profiles.pmf"), "rb") as f:
        list_before = f.read()
    session.run("", seconds(2.0))
    session.check_log()
    check_profiles(session, ["Bert"], "Bert")
    after = {name: open(os.path.join(session.user, "profiles", name), "rb").read()
             for name in profile_files(session)}
    check(after == before, "the profile files changed across a restart")
    with open(os.path.join(session.user, "profiles.pmf"), "rb") as f:
        check(f.read() == list_before, "the list file changed across a restart")


# The virtual display's size (Session.run starts Xvfb with it).
SCREEN = (1280, 1024)


def run_watched(session, script, frames, **options):
    """A run whose window the X server's view is written down for; returns the screenshots,
    the window's geometries (width, height, x, y) in the order they were seen and the
    display's last picture during each of them."""
    watch = os.path.join(session.out, f"run{session.runs + 1}.window")
    wrapper = ["python3", os.path.join(HERE, "window_watch.py"), watch, TITLE]
    shots = session.run(script, frames, wrapper=wrapper, **options)
    with open(watch) as f:
        rows = [line.split() for line in f if line[0].isdigit()]
    check(rows, "the game's window was never seen on the display")
    # A geometry held for a moment only is a step of one change (a move before the resize
    # that follows it), not a state the player sees.
    settled = [i for i, row in enumerate(rows)
               if i + 1 == len(rows) or float(rows[i + 1][0]) - float(row[0]) >= 0.25]
    seen = [tuple(int(v) for v in rows[i][1:]) for i in settled]
    return shots, seen, [f"{watch}-{i}.bmp" for i in settled]


def check_fills_display(path):
    """The display shows the game's 4:3 picture across its whole width, centred between
    black bars, as a player of a fullscreen game sees it."""
    check(os.path.exists(path), f"no picture of the display in {os.path.basename(path)}")
    picture = Picture(path)
    width, height = SCREEN
    check((picture.width, picture.height) == SCREEN, "the display's picture has another size")
    bar = (height - width * 3 // 4) // 2
    bars = picture.mean(0, 0, width, bar - 2), picture.mean(0, height - bar + 2, width, height)
    check(all(max(c) < 8 for c in bars), f"no black bars above and below the picture: {bars}")
    edges = (picture.mean(0, bar + 2, width, bar + 40),
             picture.mean(0, height - bar - 40, width, height - bar - 2))
    check(all(sum(c) > 60 for c in edges),
          f"the picture does not reach the bars: its edges are {edges}")
    flat = picture.flat_share()
    check(flat <= 0.9, f"the display shows one colour ({flat:.0%})")


def windowed_at(width, height):
    """A window of the video mode's size, centred on the display."""
    return (width, height, (SCREEN[0] - width) // 2, (SCREEN[1] - height) // 2)


FULLSCREEN = SCREEN + (0, 0)


def options_switch(s):
    """From the main menu: the options, the fullscreen box, a screenshot, "OPTIONS_APPLY"."""
    s.click(*MAIN_MENU_OPTIONS, pause=STEP)
    s.click(*OPTIONS_FULLSCREEN, pause=0.5).screenshot()
    return s.click(*BIG_SLOT_1, pause=2.0).screenshot()


def scenario_fullscreen(session):
    """The options' fullscreen box, applied, turns the 640 x 480 window into one covering
    the display at once; the configuration keeps it and a restart opens fullscreen. Clearing
    the box returns to the centred window, which the next start keeps too."""
    small = windowed_at(640, 480)
    s = options_switch(first_start_script())
    shots, seen, display = run_watched(session, s.text(), s.frame + seconds(0.5),
                                       config=SMALL_WINDOW)
    session.check_log()
    check(len(shots) == 5, f"expected 5 screenshots, got {len(shots)}")
    for path in shots[3:]:
        session.picture(path)
    check(seen == [small, FULLSCREEN],
          f"the window went through {seen}, not from {small} to fullscreen {FULLSCREEN}")
    check_fills_display(display[1])
    config = session.config()
    check(config.get("v_fullscreen") == "1", f"v_fullscreen {config.get('v_fullscreen')}")
    check(config.get("v_mode") == "640x480x32", f"v_mode {config.get('v_mode')}")

    # Without --windowed the configuration decides: fullscreen from the start, until the
    # box is cleared.
    s = options_switch(restart_to_main_menu().screenshot())
    shots, seen, display = run_watched(session, s.text(), s.frame + seconds(0.5),
                                       windowed=False)
    session.check_log()
    check(len(shots) == 3, f"expected 3 screenshots, got {len(shots)}")
    menu = session.picture(shots[0])
    check(main_menu(menu), "no main menu in fullscreen")
    check(seen == [FULLSCREEN, small],
          f"the window went through {seen}, not from fullscreen to {small}")
    check_fills_display(display[0])
    check(session.config().get("v_fullscreen") == "0", "the window mode was not saved")

    _, seen, _ = run_watched(session, "", seconds(2.0), windowed=False)
    session.check_log()
    check(seen == [small], f"a restart showed the window as {seen}, not as {small}")
    check(session.config().get("v_fullscreen") == "0", "the restart lost the window mode")
