#!/usr/bin/env python3
"""End-to-end runs of the real game executable.

Each scenario starts the game under a virtual X server (xvfb-run, Mesa's software
renderer) with a fixed seed and frame time, a fresh user folder and the real content,
drives it through the player's input path with an input script (--replay), and then checks
what a player would see and what is left on disk: the log, the configuration, the saves
(decoded by the savedump tool) and screenshots.

usage: e2e.py SCENARIO GAME_EXE BUILD_DIR

Everything a scenario writes goes to BUILD_DIR/e2e/SCENARIO: the user folder, the input
scripts, the game's output and the screenshots (install/ScreenCaptures), so a failing run
can be looked at.
"""

import hashlib
import importlib
import json
import math
import os
import re
import shutil
import struct
import subprocess
import sys

TITLE = "Legend of Dewdrop Hollow"
HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "fixtures")
FRAME_TIME = 0.02  # seconds per frame: 50 frames are one second of game time


class Failure(Exception):
    pass


class Pending(Exception):
    """The scenario needs a screen the game does not draw yet: reported as skipped."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def seconds(s):
    """Frames for s seconds of game time."""
    return int(round(s / FRAME_TIME))


# ---------------------------------------------------------------------------------------
# Pictures: the game's BMP screenshots (24 bits, bottom-up rows padded to 4 bytes).


class Picture:
    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            data = f.read()
        check(data[:2] == b"BM", f"{path}: not a BMP file")
        offset = struct.unpack_from("<I", data, 10)[0]
        self.width, height = struct.unpack_from("<ii", data, 18)
        bits = struct.unpack_from("<H", data, 28)[0]
        check(bits in (24, 32), f"{path}: {bits}-bit BMP")
        self.bottom_up = height > 0
        self.height = abs(height)
        self.step = bits // 8
        self.stride = (self.width * self.step + 3) & ~3
        self.offset = offset
        self.data = data

    def pixel(self, x, y):
        """(r, g, b) of the pixel at x, y, origin top left."""
        row = self.height - 1 - y if self.bottom_up else y
        at = self.offset + row * self.stride + x * self.step
        b, g, r = self.data[at], self.data[at + 1], self.data[at + 2]
        return (r, g, b)

    def gui_pixel(self, gx, gy):
        """The pixel under a point of the 800 x 600 GUI screen (origin bottom left)."""
        x = min(self.width - 1, max(0, round(gx / 800 * self.width)))
        y = min(self.height - 1, max(0, round(self.height - 1 - gy / 600 * self.height)))
        return self.pixel(x, y)

    def samples(self, step=8):
        """A coarse grid of the picture's colours, quantised to 16 levels per channel."""
        for y in range(0, self.height, step):
            for x in range(0, self.width, step):
                r, g, b = self.pixel(x, y)
                yield (r >> 4, g >> 4, b >> 4)

    def colours(self, step=8):
        return set(self.samples(step))

    def flat_share(self, step=8):
        """The share of the picture covered by its most common colour."""
        counts = {}
        for c in self.samples(step):
            counts[c] = counts.get(c, 0) + 1
        return max(counts.values()) / sum(counts.values())

    def gui_mean(self, gx, gy, half_width, half_height):
        """The mean colour of a rectangle of the GUI screen around (gx, gy)."""
        x0 = round((gx - half_width) / 800 * self.width)
        x1 = round((gx + half_width) / 800 * self.width)
        y0 = round(self.height - 1 - (gy + half_height) / 600 * self.height)
        y1 = round(self.height - 1 - (gy - half_height) / 600 * self.height)
        return self.mean(max(0, x0), max(0, y0), min(self.width, x1), min(self.height, y1), 2)

    def mean(self, x0, y0, x1, y1, step=4):
        total = [0, 0, 0]
        n = 0
        for y in range(y0, y1, step):
            for x in range(x0, x1, step):
                p = self.pixel(x, y)
                for i in range(3):
                    total[i] += p[i]
                n += 1
        return tuple(t / max(1, n) for t in total)


# ---------------------------------------------------------------------------------------
# Sound: OpenAL Soft's wave writer (PCM or float, plain or extensible WAV).


def read_wav(path):
    """(sample rate, channels, samples as floats in [-1, 1], interleaved)."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:4] == b"RIFF" and data[8:12] == b"WAVE", f"{path}: not a WAV file")
    at, fmt, raw = 12, None, None
    while at + 8 <= len(data):
        chunk, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        body = data[at + 8:at + 8 + size]
        if chunk == b"fmt ":
            tag, channels, rate, _, _, bits = struct.unpack_from("<HHIIHH", body)
            if tag == 0xFFFE:  # extensible: the sub-format's first two bytes are the tag
                tag = struct.unpack_from("<H", body, 24)[0]
            fmt = (tag, channels, rate, bits)
        elif chunk == b"data":
            raw = body
        at += 8 + size + (size & 1)
    check(fmt is not None and raw is not None, f"{path}: no format or no data")
    tag, channels, rate, bits = fmt
    width = bits // 8
    count = len(raw) // width
    if tag == 3:
        samples = struct.unpack(f"<{count}f", raw[:count * width])
    else:
        code = {1: "b", 2: "h", 4: "i"}[width]
        scale = float(1 << (bits - 1))
        ints = struct.unpack(f"<{count}{code}", raw[:count * width])
        samples = [(v - 128 if width == 1 else v) / scale for v in ints]
    return rate, channels, samples


def loudness(samples, rate, channels, start, end):
    """RMS and peak of the seconds [start, end)."""
    part = samples[int(start * rate) * channels:int(end * rate) * channels]
    if not part:
        return 0.0, 0.0
    return math.sqrt(sum(v * v for v in part) / len(part)), max(abs(v) for v in part)


# ---------------------------------------------------------------------------------------
# One scenario's folders and runs.


class Session:
    def __init__(self, name, game, build_dir):
        self.name = name
        self.game = os.path.abspath(game)
        self.build_dir = os.path.abspath(build_dir)
        self.out = os.path.join(self.build_dir, "e2e", name)
        shutil.rmtree(self.out, ignore_errors=True)
        os.makedirs(self.out)
        self.user = os.path.join(self.out, "user")
        os.makedirs(self.user)
        # A private installation folder sharing the built content: screenshots land in it.
        self.install = os.path.join(self.out, "install")
        os.makedirs(self.install)
        os.symlink(os.path.join(os.path.dirname(self.game), "Data"),
                   os.path.join(self.install, "Data"))
        self.shots = os.path.join(self.install, "ScreenCaptures")
        self.runs = 0

    def supports(self, option):
        """Whether the game knows a command-line option (its usage line lists it)."""
        usage = subprocess.run([self.game, "--no-such-option"], capture_output=True,
                               text=True).stderr
        return f"[{option}" in usage

    def require(self, *options):
        for option in options:
            if not self.supports(option):
                raise Pending(f"the game has no {option} yet")

    def write_config(self, **values):
        """Settings a player could have saved before this start."""
        with open(os.path.join(self.user, TITLE + ".ini"), "w", encoding="utf-8") as f:
            for name, value in values.items():
                f.write(f"{name} {value}\r\n")

    @property
    def log_path(self):
        return os.path.join(self.user, TITLE + ".html")

    def run(self, script, frames, seed=7, extra_args=(), env=None, timeout=600,
            expect_status=0, fresh_user=False, config=None, windowed=True, wrapper=(),
            screen=(1280, 1024)):
        """Runs the game once with an input script; returns the new screenshots' paths.
        frames None: the script itself must end the run (with "quit"); script None: no input
        script at all, so --autoplay drives the screens between levels too.
        fresh_user keeps the previous user folder aside and starts with an empty one; config
        holds settings written into the configuration file before the start. windowed False
        leaves the choice of a window or fullscreen to the configuration; wrapper is a
        command that runs the game on the virtual display (it gets the game's command line).
        screen is the virtual display's size."""
        self.runs += 1
        tag = f"run{self.runs}"
        if fresh_user:
            os.rename(self.user, os.path.join(self.out, f"user-before-{tag}"))
            os.makedirs(self.user)
        if config:
            self.write_config(**config)
        replay = os.path.join(self.out, tag + ".replay")
        if script is not None:
            with open(replay, "w", encoding="utf-8") as f:
                f.write(script)
        before = set(os.listdir(self.shots)) if os.path.isdir(self.shots) else set()
        args = [self.game, "--install-path", self.install, "--user-folder", self.user,
                "--windowed", "--seed", str(seed), "--fixed-frame-time", str(FRAME_TIME),
                "--record", os.path.join(self.out, tag + ".recorded")] + list(extra_args)
        if not windowed:
            args.remove("--windowed")
        if script is not None:
            args += ["--replay", replay]
        if frames is not None:
            args += ["--frames", str(frames)]
        full_env = dict(os.environ)
        full_env.update({"LIBGL_ALWAYS_SOFTWARE": "1", "SDL_VIDEODRIVER": "x11",
                         "SDL_AUDIODRIVER": "dummy", "ALSOFT_DRIVERS": "null"})
        full_env.update(env or {})
        display = f"-screen 0 {screen[0]}x{screen[1]}x24 -nolisten tcp"
        # The X authority file lives with the run: without one xvfb-run makes a temporary
        # folder, and a failure to remove it afterwards turns a good run into exit 5.
        auth = os.path.join(self.out, tag + ".xauth")
        command = (["xvfb-run", "-a", "-f", auth, "-e", os.path.join(self.out, tag + ".xvfb"),
                    "-s", display] + list(wrapper) + args)
        with open(os.path.join(self.out, tag + ".output"), "w") as output:
            output.write(" ".join(args) + "\n")
            output.flush()
            status = subprocess.run(command, env=full_env, stdout=output,
                                    stderr=subprocess.STDOUT, timeout=timeout).returncode
        # Each start writes the log anew: keep a copy per run.
        if os.path.exists(self.log_path):
            shutil.copy(self.log_path, os.path.join(self.out, tag + ".log.html"))
        check(status == expect_status, f"{tag}: exit status {status} (see {tag}.output)")
        after = set(os.listdir(self.shots)) if os.path.isdir(self.shots) else set()
        return [os.path.join(self.shots, n) for n in sorted(after - before)]

    # --- what the run left behind -----------------------------------------------------

    def log_text(self):
        """The log of the last run (each start writes it anew)."""
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def log_lines(self):
        text = re.sub(r"<[^>]+>", "\n", self.log_text())
        text = text.replace("&quot;", '"').replace("&lt;", "<").replace("&gt;", ">")
        text = text.replace("&amp;", "&")
        return [line.strip() for line in text.split("\n") if line.strip()]

    def check_log(self, allowed=()):
        """The last run's log is complete and has no error line except the allowed ones."""
        lines = self.log_lines()
        # The footer is written last, when the engine closes the log.
        check(any(" Log end: " in line for line in lines[-3:]), "the log was not closed")
        errors = [line for line in lines if line.startswith(("Error:", "Fatal", "PROGRAM ABORTING"))
                  or "Error: " in line]
        errors = [e for e in errors if not any(re.search(a, e) for a in allowed)]
        check(not errors, "errors in the log:\n  " + "\n  ".join(errors[:10]))
        return lines

    def config(self):
        values = {}
        with open(os.path.join(self.user, TITLE + ".ini"), encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\r\n")
                if line:
                    name, _, value = line.partition(" ")
                    values[name] = value
        return values

    def saves(self):
        """The decoded saves, read from a copy (the readers repair what they cannot read)."""
        copy = os.path.join(self.out, "saves-copy")
        shutil.rmtree(copy, ignore_errors=True)
        os.makedirs(copy)
        for name in ("profiles", "profiles.pmf", "high_scores_table.hsf"):
            source = os.path.join(self.user, name)
            if os.path.isdir(source):
                shutil.copytree(source, os.path.join(copy, name))
            elif os.path.exists(source):
                shutil.copy(source, copy)
        tool = os.path.join(self.build_dir, "tools", "savedump", "savedump")
        text = subprocess.run([tool, copy], check=True, capture_output=True,
                              text=True).stdout
        with open(os.path.join(self.out, f"saves-run{self.runs}.json"), "w") as f:
            f.write(text)
        return json.loads(text)

    def picture(self, path):
        """A screenshot that shows something: not one colour with at most a cursor on it."""
        picture = Picture(path)
        flat = picture.flat_share()
        check(flat <= 0.97, f"{os.path.basename(path)} is blank ({flat:.0%} one colour)")
        return picture


# ---------------------------------------------------------------------------------------
# Input scripts: small builders for the text format the game replays.


class Script:
    def __init__(self):
        self.lines = []
        self.frame = 1

    def at(self, frame):
        self.frame = max(self.frame, frame)
        return self

    def wait(self, s):
        self.frame += seconds(s)
        return self

    def add(self, text):
        self.lines.append(f"{self.frame} {text}")
        return self

    def move(self, x, y):
        return self.add(f"move {x} {y}")

    def click(self, x, y, pause=0.5):
        self.add(f"click {x} {y}")
        self.frame += 2
        return self.wait(pause)

    def key(self, name, pause=0.3):
        self.add(f"key {name}")
        self.frame += 2
        return self.wait(pause)

    def type(self, text, pause=0.3):
        # One character reaches the GUI per frame.
        self.add(f"text {text}")
        self.frame += len(text) + 1
        return self.wait(pause)

    def screenshot(self, pause=0.1):
        return self.key("PRINTSCRN", pause)

    def text(self):
        return "\n".join(self.lines) + "\n"


# ---------------------------------------------------------------------------------------
# Scenarios.

# Places on the GUI screen (800 x 600, origin bottom left) of the menus' controls.
SMALL_SLOT_0 = (305, 158)     # "EXIT", "NO", "CANCEL"
SMALL_SLOT_1 = (495, 158)     # "OK", "YES"
SMALL_CENTRE = (400, 158)     # a small window's only button ("GAME_LOGIC_PAUSED_RESUME")
MAIN_MENU_START = (400, 404)  # the top button of the main menu

# Settings of a player with a small window: llvmpipe draws 640 x 480 more than twice as fast
# as the default 1024 x 768, and the GUI works on its 800 x 600 screen either way.
SMALL_WINDOW = {"v_mode": "640x480x32"}


def is_green(colour):
    r, g, b = colour
    return g > r + 20 and g > b + 20


def first_start_script():
    """Logos and loading, the welcome window, a typed name, OK, the main menu."""
    s = Script().at(seconds(1.0)).move(400, 250)
    s.at(seconds(6.0)).screenshot()   # the welcome window, OK still disabled
    s.type("Anna").screenshot()       # OK enabled
    s.click(*SMALL_SLOT_1, pause=5.0).screenshot()  # the main menu
    return s


def scenario_first_start(session):
    s = first_start_script()
    shots = session.run(s.text(), s.frame + seconds(1), config=SMALL_WINDOW)
    lines = session.check_log()
    check(any("Game data loaded in" in line for line in lines), "the shared data was not loaded")
    check(len(shots) == 3, f"expected 3 screenshots, got {len(shots)}")
    welcome, typed, menu = (session.picture(path) for path in shots)
    # OK is disabled until a name is typed, then a green leaf button; the exit button is
    # green throughout.
    check(is_green(welcome.gui_mean(*SMALL_SLOT_0, 80, 14)), "no exit button on the welcome window")
    check(not is_green(welcome.gui_mean(*SMALL_SLOT_1, 80, 14)),
          "OK is enabled before a name is typed")
    check(is_green(typed.gui_mean(*SMALL_SLOT_1, 80, 14)), "OK is not enabled by a typed name")
    check(is_green(menu.gui_mean(*MAIN_MENU_START, 90, 14)), "no start button on the main menu")
    saves = session.saves()
    check(saves["listFile"] == "ok", f"profile list: {saves['listFile']}")
    check(saves["current"] == "Anna", f"current profile: {saves['current']}")
    check([p["name"] for p in saves["profiles"]] == ["Anna"], "the profile was not created")
    check(saves["profiles"][0]["current"] == [0, 0], "a new profile does not start at 1-1")
    check(saves["highScoresFile"] == "ok", f"high-score table: {saves['highScoresFile']}")
    check(not saves["messages"], f"the saves read with messages: {saves['messages']}")
    check(session.config().get("v_mode") == "640x480x32", "the video mode was not kept")


def scenario_restart(session):
    """A second start keeps the configuration, the saves and the high scores as they were."""
    s = first_start_script()
    session.run(s.text(), s.frame + seconds(1), config=SMALL_WINDOW)
    session.check_log()
    config = session.config()
    saves = session.saves()
    files = {}
    for root, _, names in os.walk(session.user):
        for n in names:
            if not n.endswith(".html"):
                with open(os.path.join(root, n), "rb") as f:
                    files[os.path.relpath(os.path.join(root, n), session.user)] = f.read()
    s = Script().at(seconds(1.0)).move(400, 250).at(seconds(6.0)).screenshot()
    shots = session.run(s.text(), s.frame + seconds(1), seed=11)
    session.check_log()
    check(len(shots) == 1, f"expected 1 screenshot, got {len(shots)}")
    picture = session.picture(shots[0])
    # With a profile the game goes to the main menu, not to the welcome window.
    check(is_green(picture.gui_mean(*MAIN_MENU_START, 90, 14)),
          "no main menu after a restart with a profile")
    check(session.config() == config, "the configuration changed across a restart")
    check(session.saves() == saves, "the saves changed across a restart")
    for name, data in files.items():
        with open(os.path.join(session.user, name), "rb") as f:
            check(f.read() == data, f"{name} changed across a restart")


def scenario_russian(session):
    """The interface in Russian: its fonts and texts load without an error, Cyrillic typing
    reaches the name and the profile keeps it."""
    s = Script().at(seconds(1.0)).move(400, 250).at(seconds(6.0)).screenshot()
    s.type("Аня").screenshot()
    s.click(*SMALL_SLOT_1, pause=1.0)
    shots = session.run(s.text(), s.frame + seconds(1), extra_args=["--language", "ru"],
                        config=SMALL_WINDOW)
    session.check_log()
    check(len(shots) == 2, f"expected 2 screenshots, got {len(shots)}")
    welcome, typed = (session.picture(path) for path in shots)
    check(is_green(welcome.gui_mean(*SMALL_SLOT_0, 80, 14)), "no exit button on the welcome window")
    check(is_green(typed.gui_mean(*SMALL_SLOT_1, 80, 14)), "a Cyrillic name does not enable OK")
    saves = session.saves()
    check(saves["current"] == "Аня", f"current profile: {saves['current']}")


def scenario_replay(session):
    """A recorded run replays to the same input and the same end state, frame for frame."""
    s = first_start_script()
    frames = s.frame + seconds(1)
    shots1 = session.run(s.text(), frames, config=SMALL_WINDOW)
    saves1 = session.saves()
    recorded = open(os.path.join(session.out, "run1.recorded"), encoding="utf-8").read()
    shots2 = session.run(recorded, frames, fresh_user=True, config=SMALL_WINDOW)
    session.check_log()
    again = open(os.path.join(session.out, "run2.recorded"), encoding="utf-8").read()
    # Frame 1 also holds what the X server reports on its own (focus, the pointer's start).
    events = lambda text: [l for l in text.splitlines()
                           if l and not l.startswith("#") and not l.startswith("1 ")]
    check(events(again) == events(recorded), "the replay recorded different input")
    check(any(" text Anna" in l for l in events(again)), "the typed name was not recorded")
    check(session.saves() == saves1, "the replay left different saves")
    check(len(shots1) == len(shots2) == 3, "the runs took different screenshots")
    for a, b in zip(shots1, shots2):
        pa, pb = Picture(a), Picture(b)
        check((pa.width, pa.height) == (pb.width, pb.height), "the screenshots' sizes differ")
        # The edit box's caret blinks on the wall clock, not on the fixed frame time: a few
        # pixels of it may differ.
        differ = sum(pa.pixel(x, y) != pb.pixel(x, y)
                     for y in range(0, pa.height, 2) for x in range(0, pa.width, 2))
        share = differ / ((pa.width // 2) * (pa.height // 2))
        check(share < 0.002, f"{os.path.basename(a)} and {os.path.basename(b)} differ in "
                             f"{share:.2%} of their pixels")


def bursts(samples, rate, channels, threshold=0.01, gap=0.3):
    """(start, end) seconds of the stretches louder than threshold (RMS per 0.1 s) that are
    separated by at least gap seconds of quiet."""
    step = rate // 10
    found = []
    for i in range(0, len(samples) // channels, step):
        rms, _ = loudness(samples, rate, channels, i / rate, (i + step) / rate)
        t = i / rate
        if rms > threshold:
            if found and t - found[-1][1] < gap:
                found[-1][1] = t + 0.1
            else:
                found.append([t, t + 0.1])
    return found


def record_sound(session, name, script, frames, extra_args=(), config=None):
    wav = os.path.join(session.out, name + ".wav")
    conf = os.path.join(session.out, name + ".conf")
    with open(conf, "w") as f:
        f.write(f"[wave]\nfile={wav}\n")
    session.run(script, frames, extra_args=extra_args, config=config,
                env={"ALSOFT_DRIVERS": "wave", "ALSOFT_CONF": conf})
    session.check_log()
    rate, channels, samples = read_wav(wav)
    length = len(samples) / channels / rate
    check(length > 1.0, f"{name}: only {length:.1f} s of sound were written")
    _, peak = loudness(samples, rate, channels, 0, length)
    check(peak < 1.0, f"{name}: the output clips (peak {peak:.3f})")
    return rate, channels, samples, length


def scenario_audio(session):
    """The mixed output, written by OpenAL Soft's wave writer (it runs on the wall clock from
    the moment the device opens): silent before anything plays, then the menu music once it
    has faded in; with the music muted, nothing sounds until a level played by the bot makes
    its sounds (its beginning, the swaps and groups, its end)."""
    s = Script().at(seconds(1.0)).move(400, 250).at(seconds(10.0))
    rate, channels, samples, length = record_sound(session, "menu", s.text(), s.frame,
                                                   config=SMALL_WINDOW)
    rms, _ = loudness(samples, rate, channels, 0.0, 0.1)
    check(rms < 0.001, f"sound before anything plays (RMS {rms:.4f})")
    rms, _ = loudness(samples, rate, channels, length - 0.5, length)
    check(rms > 0.01, f"the menu music is silent (RMS {rms:.4f})")

    if not session.supports("--start-level"):
        return
    muted = dict(SMALL_WINDOW, g_music_volume="0")
    rate, channels, samples, length = record_sound(
        session, "level", "", 450, extra_args=LEVEL_ARGS + ["--autoplay"], config=muted)
    rms, _ = loudness(samples, rate, channels, 0.0, 0.1)
    check(rms < 0.001, f"sound although the music is muted and no level runs (RMS {rms:.4f})")
    # How the sounds fall into bursts depends on how fast the machine runs the frames (the
    # writer keeps wall-clock time), so only their presence and length are checked.
    found = bursts(samples, rate, channels)
    heard = sum(b - a for a, b in found)
    print(f"  level sounds at {[(round(a, 1), round(b, 1)) for a, b in found]} s")
    check(heard >= 0.5, f"the level's sounds last only {heard:.1f} s")


def profile_bytes(session):
    folder = os.path.join(session.user, "profiles")
    names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    check(len(names) == 1, f"expected one profile file, found {names}")
    with open(os.path.join(folder, names[0]), "rb") as f:
        return f.read()


def level_end_state(session):
    saves = session.saves()
    check(saves["current"] == "Player", f"current profile {saves['current']}")
    p = saves["profiles"][0]
    return {"totalScore": p["totalScore"], "current": p["current"], "best": p["best"],
            "bestCompleted": p["bestCompleted"], "gameInProgress": p["gameInProgress"],
            "carriedValue": p["carriedValue"],
            "profileSha256": hashlib.sha256(profile_bytes(session)).hexdigest()}


# The first level, played by the bot and replayed from its recording. LEVEL_FRAMES covers
# the start, the level and the first second of the level complete window.
LEVEL_FRAMES = 1750
LEVEL_ARGS = ["--start-level", "1-1"]
LEVEL_CONFIG = SMALL_WINDOW
BIG_SLOT_0 = (400, 70)  # "CONTINUE", "BACK", "OK" of the big windows


def scenario_first_level(session):
    """The bot wins level 1-1 through the player's input path; the level complete window
    counts the energy bonus; the profile advances to the next level with the level's score
    and is saved. The recorded input, replayed without the bot, reaches the state the kept
    regression fixture holds, and so does the fixture's own replay."""
    session.require("--start-level", "--autoplay")
    # The bot plays; the script only moves on from the level complete window.
    s = Script().at(seconds(35.0)).screenshot().click(*BIG_SLOT_0, pause=6.0).screenshot()
    shots = session.run(s.text(), s.frame, config=LEVEL_CONFIG,
                        extra_args=LEVEL_ARGS + ["--autoplay", "--screenshot-every", "100"])
    lines = session.check_log()
    check(any("Loading level 1-1..." in line for line in lines), "level 1-1 was not loaded")
    check(len(shots) > 3, "no screenshots of the level")
    pictures = [session.picture(path) for path in shots]
    # The script's own shot at 35 s comes after the periodic ones taken before it.
    complete = pictures[seconds(35.0) // 100]
    check(is_green(complete.gui_mean(*BIG_SLOT_0, 80, 14)),
          "no level complete window with its button")
    # Its writing surface hides the level: the band around "Energy bonus", clear of the
    # bar, the gold figure and the button.
    from scenarios_first_hour import check_surface, surface_problem
    band = (180, 150, 620, 190)
    check_surface(complete, [band], "the level complete window")
    # After its button the stage map shows there (its green terrain reaches under the
    # button's place, so the band's plain surface is what tells the window is gone).
    check(surface_problem(pictures[-1], band) > 0.2,
          "the level complete window stayed after its button")
    saves = session.saves()
    p = saves["profiles"][0]
    check(p["current"] == [0, 1] and p["best"] == [0, 1],
          f"the profile did not advance to level 1-2: {p}")
    check(p["totalScore"] > 0, "the level's score was not added to the profile")
    check(p["gameInProgress"], "the game is not in progress after the first level")
    recorded = open(os.path.join(session.out, "run1.recorded"), encoding="utf-8").read()
    check(sum(" down 1" in l for l in recorded.splitlines()) >= 3, "the bot clicked no swap")

    # The bot's part of the input, replayed without the bot, and the kept fixture.
    level_input = "".join(l + "\n" for l in recorded.splitlines()
                          if l.startswith("#") or int(l.split()[0]) <= LEVEL_FRAMES)
    replay = os.path.join(FIXTURES, "level_1_1.replay")
    expected_path = os.path.join(FIXTURES, "level_1_1.json")
    update = os.environ.get("E2E_UPDATE_FIXTURES") == "1"
    if update:
        with open(replay, "w", encoding="utf-8") as f:
            f.write(level_input)
    session.run(level_input, LEVEL_FRAMES, extra_args=LEVEL_ARGS, fresh_user=True,
                config=LEVEL_CONFIG)
    session.check_log()
    replayed = level_end_state(session)
    check(replayed["current"] == [0, 1], f"the replay did not win the level: {replayed}")
    # The energy bonus is saved with the won level: a run that ends while the level complete
    # window still counts it (as a killed game would) keeps the same total as one that
    # waited for the window.
    check(p["totalScore"] == replayed["totalScore"],
          f"the energy bonus was not saved with the level ({p['totalScore']} after the "
          f"window, {replayed['totalScore']} at its start)")
    session.run(open(replay, encoding="utf-8").read(), LEVEL_FRAMES, extra_args=LEVEL_ARGS,
                fresh_user=True, config=LEVEL_CONFIG)
    session.check_log()
    state = level_end_state(session)
    if update:
        with open(expected_path, "w") as f:
            json.dump(state, f, indent=2, sort_keys=True)
            f.write("\n")
    with open(expected_path) as f:
        expected = json.load(f)
    check(replayed == state, f"the fresh recording and the fixture ended apart: {replayed}, {state}")
    check(state == expected,
          f"the first level's fixture ended elsewhere: {state} instead of {expected}; if the "
          "rules or the way into the level changed on purpose, run this test with "
          "E2E_UPDATE_FIXTURES=1 and commit tests/e2e/fixtures")


# Enough for the menus of a first start and two levels with the screens after them.
AUTOPLAY_FRAMES = 5000


def scenario_autoplay(session):
    """From a fresh user folder --autoplay alone types a name, starts a game and plays on
    level after level, clicking through the level complete window and the stage map."""
    session.require("--autoplay")
    session.run(None, AUTOPLAY_FRAMES, config=SMALL_WINDOW, extra_args=["--autoplay"],
                timeout=900)
    lines = session.check_log()
    for level in ("1-1", "1-2", "1-3"):
        check(any(f"Loading level {level}..." in line for line in lines),
              f"level {level} was not reached")
    saves = session.saves()
    check(len(saves["profiles"]) == 1, f"expected the bot's one profile: {saves['profiles']}")
    p = saves["profiles"][0]
    check(p["current"] >= [0, 2] and p["best"] >= [0, 2],
          f"the profile did not advance to level 1-3: {p}")
    check(p["totalScore"] > 0, "no score was saved")


def scenario_focus_pause(session):
    """Losing the focus during a level pauses it with the pause window, which stays when the
    focus comes back; its button resumes the level. The run ends by closing the window (no
    --frames: unattended runs ignore the focus)."""
    session.require("--start-level")
    s = Script().at(seconds(7.0)).screenshot()          # the level is being played
    s.add("focus lost").wait(0.4).add("focus gained")
    s.wait(3.0).screenshot()                            # the pause window over the level
    s.click(*SMALL_CENTRE, pause=3.0).screenshot()      # resumed
    s.add("quit")
    shots = session.run(s.text(), None, extra_args=LEVEL_ARGS, config=LEVEL_CONFIG)
    session.check_log()
    check(len(shots) == 3, f"expected 3 screenshots, got {len(shots)}")
    playing, paused, resumed = (session.picture(path) for path in shots)
    # The small window's dark teal panel over the bright board and grass.
    panel = lambda picture: sum(picture.gui_mean(400, 290, 150, 60)) < 250
    check(not panel(playing), "a dialog covers the level")
    check(panel(paused) and is_green(paused.gui_mean(*SMALL_CENTRE, 80, 14)),
          "no pause window with its button after the focus loss")
    check(not panel(resumed), "the pause window stayed after its button")


MAIN_MENU_OPTIONS = (400, 300)
BIG_SLOT_1 = (588, 70)             # "OPTIONS_APPLY"
RESOLUTION_RIGHT = (520, 255)      # the options' next-resolution arrow


def scenario_options(session):
    """The options window switches the resolution from 640 x 480 to the next one; Apply
    changes the window at once, the configuration keeps it, and a restart opens in it."""
    s = first_start_script()
    s.click(*MAIN_MENU_OPTIONS, pause=4.0)
    s.click(*RESOLUTION_RIGHT, pause=1.0).screenshot()
    s.click(*BIG_SLOT_1, pause=3.0).screenshot()
    shots = session.run(s.text(), s.frame + seconds(1), config=SMALL_WINDOW)
    session.check_log()
    check(len(shots) == 5, f"expected 5 screenshots, got {len(shots)}")
    options, applied = Picture(shots[3]), session.picture(shots[4])
    check((options.width, options.height) == (640, 480), "the mode changed before Apply")
    check((applied.width, applied.height) == (800, 600),
          f"Apply gave a {applied.width} x {applied.height} picture, not 800 x 600")
    check(session.config().get("v_mode") == "800x600x32",
          f"the configuration holds {session.config().get('v_mode')}")
    s = Script().at(seconds(6.0)).screenshot()
    shots = session.run(s.text(), s.frame + seconds(1))
    session.check_log()
    again = session.picture(shots[0])
    check((again.width, again.height) == (800, 600), "the restart did not keep the resolution")
    check(session.config().get("v_mode") == "800x600x32", "the restart lost the resolution")


def collect_scenarios():
    """The scenarios of this file and of every scenarios_*.py beside it (those modules
    import their helpers from here with "from e2e import ...")."""
    sys.modules.setdefault("e2e", sys.modules[__name__])
    found = dict(globals())
    for file in sorted(os.listdir(HERE)):
        if file.startswith("scenarios_") and file.endswith(".py"):
            found.update(vars(importlib.import_module(file[:-3])))
    return {name[len("scenario_"):]: f for name, f in found.items()
            if name.startswith("scenario_") and callable(f)}


SCENARIOS = collect_scenarios()


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in SCENARIOS:
        print(__doc__)
        print("scenarios:", ", ".join(sorted(SCENARIOS)))
        return 2
    name, game, build_dir = sys.argv[1:]
    if not shutil.which("xvfb-run"):
        print("xvfb-run is missing: install xvfb and xauth (scripts/setup.sh does)")
        return 1
    session = Session(name, game, build_dir)
    try:
        SCENARIOS[name](session)
    except Failure as failure:
        print(f"e2e {name}: FAILED: {failure}\n  output in {session.out}")
        return 1
    except Pending as pending:
        print(f"e2e {name}: skipped, waiting for screens: {pending}")
        return 77
    print(f"e2e {name}: passed (output in {session.out})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
