"""Damaged content, damaged saves and a hostile environment.

Each run starts the real game on a private copy of the content (links to the built files,
with the damaged ones replaced), on damaged saves, or in a damaged environment, and checks
what a player and a maintainer would see: the exit status, the message on standard error,
the log line and the saves afterwards. Where the game cannot go on it exits with status 1
and names the problem; everywhere else it goes on and logs what it refused.
"""

import os
import shutil
import struct
import subprocess

from e2e import SMALL_WINDOW, TITLE, check

START = ["--frames", "300"]
LEVEL = ["--start-level", "1-1", "--frames", "400"]


# ---------------------------------------------------------------------------------------
# A private Data folder: every built file linked, damaged ones written in their place.


def private_data(session):
    data = os.path.join(session.install, "Data")
    if os.path.islink(data):
        built = os.path.realpath(data)
        os.remove(data)
        shutil.copytree(built, data, symlinks=False,
                        copy_function=lambda src, dst: os.symlink(os.path.abspath(src), dst))
    return data


def restore_data(session):
    data = os.path.join(session.install, "Data")
    shutil.rmtree(data)
    os.symlink(os.path.join(os.path.dirname(session.game), "Data"), data)


def write_loose(session, name, data):
    """A loose file in Data (name with "/" separators) in place of its packed twin."""
    path = os.path.join(private_data(session), name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.lexists(path):
        os.remove(path)
    with open(path, "wb" if isinstance(data, bytes) else "w") as f:
        f.write(data)


def read_pack(path):
    """(names, extents, bytes) of a VEPAK archive."""
    with open(path, "rb") as f:
        data = f.read()
    count = struct.unpack_from("<I", data, 13)[0]
    at, names = 17, []
    for _ in range(count):
        n = data[at]
        names.append((at + 1, data[at + 1:at + 1 + n].decode("latin-1").rstrip("\0")))
        at += 1 + n
    extents = [struct.unpack_from("<II", data, at + 8 * i) for i in range(count)]
    return names, extents, data


def packed_file(session, pack, name):
    names, extents, data = read_pack(os.path.join(private_data(session), pack))
    for (_, entry), (offset, size) in zip(names, extents):
        if entry == name:
            return data[offset:offset + size]
    raise AssertionError(f"{name} is not in {pack}")


def garble_pack_names(session, pack, wanted):
    """A copy of the pack whose directory names matching wanted have their bytes flipped,
    as a damaged disk block would leave them."""
    path = os.path.join(private_data(session), pack)
    names, _, data = read_pack(path)
    data = bytearray(data)
    hit = 0
    for at, name in names:
        if wanted(name):
            hit += 1
            for i in range(at, at + len(name)):
                data[i] ^= 0xFF
    check(hit > 0, f"no entry of {pack} to damage")
    os.remove(path)
    with open(path, "wb") as f:
        f.write(bytes(data))


def first_level_board(session):
    with open(os.path.join(private_data(session), "levels", "stage0.ini"),
              encoding="utf-8-sig") as f:
        lines = [l.split("//")[0].strip() for l in f]
    return [l for l in lines if l][1]


def damaged_board(board, damage):
    """The board's bytes with every cell record passed through damage(fields)."""
    header = bytearray(board[:25])
    count = struct.unpack_from("<I", board, 21)[0]
    records = []
    for i in range(count):
        raw = board[25 + 66 * i:25 + 66 * (i + 1)]
        cell = list(struct.unpack("<iBBII13f", raw))
        damage(header, cell)
        records.append(struct.pack("<iBBII13f", *cell))
    return bytes(header) + b"".join(records)


# ---------------------------------------------------------------------------------------
# Runs.


def output(session):
    with open(os.path.join(session.out, f"run{session.runs}.output"), encoding="utf-8",
              errors="replace") as f:
        return f.read()


def expect_fatal(session, args, message, config=SMALL_WINDOW):
    """A start that must stop with status 1, naming the problem on standard error and in
    the log."""
    session.run(None, None, extra_args=args, expect_status=1, fresh_user=True, config=config)
    said = output(session)
    check(f"Fatal Error: {message}" in said, f"run{session.runs}: no \"{message}\" on stderr")
    lines = session.log_lines()
    check(any(line.startswith(f"PROGRAM ABORTING: {message}") for line in lines),
          f"run{session.runs}: no \"{message}\" in the log")


def expect_logged(session, args, pattern):
    """A start that goes on, with the refusal in the log and no other error."""
    session.run(None, None, extra_args=args, fresh_user=True, config=SMALL_WINDOW)
    lines = session.check_log(allowed=[pattern])
    check(any(pattern in line for line in lines), f"run{session.runs}: nothing logged like {pattern}")
    return lines


def scenario_damaged_content(session):
    """Content the game cannot use: a catalogue without stages or levels, a level whose
    energy is no number, boards without size, with every cell in one place or sealed, a
    camera of absurd numbers, a pack with garbled names, every font table gone."""
    stage0 = os.path.join(private_data(session), "levels", "stage0.ini")
    with open(stage0, encoding="utf-8-sig") as f:
        stage_text = f.read()
    info = "data\\levels\\stages_info.ini"
    write_loose(session, "levels/stages_info.ini", "0\r\n")
    expect_fatal(session, START, f"No stages in \"{info}\" file")
    restore_data(session)

    write_loose(session, "levels/stage0.ini", "0\r\n")
    expect_fatal(session, START, "No levels in \"data\\levels\\stage0.ini\" file")
    for energy in ("nan", "-5"):
        lines = [l for l in stage_text.splitlines()]
        values = [i for i, l in enumerate(lines) if l.split("//")[0].strip()]
        lines[values[4]] = energy  # the first level's energy factor
        write_loose(session, "levels/stage0.ini", "\r\n".join(lines) + "\r\n")
        expect_fatal(session, START, f"Level \"{first_level_board(session)}\" in "
                     f"\"data\\levels\\stage0.ini\" file has an incorrect energy factor")
    restore_data(session)

    board_name = first_level_board(session)
    blf = f"data\\boards\\{board_name}.blf"
    board = packed_file(session, "world.pak", blf)

    def no_size(header, cell):
        struct.pack_into("<II", header, 13, 0, 0)

    def one_place(header, cell):
        cell[5:8] = [1.0, 1.0, 1.0]

    def not_a_number(header, cell):
        cell[6] = float("nan")

    def sealed(header, cell):
        cell[1] = 1

    for damage, problem in ((no_size, "has an incorrect size 0 x 0"),
                            (one_place, "cell 1 shares its position with another cell"),
                            (not_a_number, "cell 0 has an incorrect position"),
                            (sealed, "has no two neighbouring cells")):
        write_loose(session, f"boards/{board_name}.blf", damaged_board(board, damage))
        expect_fatal(session, LEVEL, f"Board \"{blf}\" {problem}")
    restore_data(session)

    # A camera of absurd numbers is refused like a missing one: logged, the level plays.
    for value in ("nan", "1e38", "inf"):
        write_loose(session, f"boards/{board_name}_camera.ini", f"{value}\r\n" * 5)
        lines = expect_logged(session, LEVEL, "Incorrect camera value")
        check(any("Loading level 1-1..." in line for line in lines), "the level was not loaded")
    restore_data(session)

    # One garbled name: that entry is refused with the pack named, the rest serves.
    garble_pack_names(session, "ui.pak", lambda n: n == "data\\ui\\fonts\\en.ini")
    lines = expect_logged(session, START + ["--language", "en"], "Damaged entry")
    check(any("ui.pak\" skipped" in line for line in lines), "the damaged pack is not named")
    check(any("Game data loaded in" in line for line in lines), "the game did not load")
    # Every font table gone: no text could be shown, so the start stops.
    garble_pack_names(session, "ui.pak", lambda n: n.startswith("data\\ui\\fonts\\")
                      and n.endswith(".ini"))
    expect_fatal(session, START, "No font could be loaded from")
    restore_data(session)


def damage_file(path, offset, packed):
    with open(path, "r+b") as f:
        f.seek(offset)
        f.write(packed)


def savedump(session, *words):
    tool = os.path.join(session.build_dir, "tools", "savedump", "savedump")
    done = subprocess.run([tool, "--write", session.user] + list(words), capture_output=True,
                          text=True)
    check(done.returncode == 0, f"savedump --write failed: {done.stderr.strip()}")


def scenario_damaged_saves(session):
    """A profile whose score and position bytes are damaged is logged and left on disk as it
    is, never moved or saved back; a high-score table with one absurd count keeps its
    intact entries."""
    savedump(session, "profile=Anna", "current=1,2", "best=1,2", "totalScore=5000",
             "score=Cleo:900", "score=Bob:100")
    profiles = os.path.join(session.user, "profiles")
    prf = os.path.join(profiles, os.listdir(profiles)[0])
    # After the header (13 bytes) and the name "Anna" (1 + 2 * 5 bytes): the carried value,
    # the score and the four position numbers.
    fields = 13 + 11
    damage_file(prf, fields + 4, struct.pack("<i", -2147000000))
    damage_file(prf, fields + 8, struct.pack("<IIII", 0x7A3F0000, 9, 0x7A3F0000, 9))
    with open(prf, "rb") as f:
        damaged = f.read()
    table = os.path.join(session.user, "high_scores_table.hsf")
    damage_file(table, 17, struct.pack("<I", 0x00FFFFFF))

    session.run(None, None, extra_args=START, config=SMALL_WINDOW)
    lines = session.check_log(allowed=["Damaged profile", "High scores .* are damaged"])
    check(any(line.startswith("Error: Damaged profile") and
              ("out of range" in line or "negative score" in line)
              for line in lines), "the damaged profile was not logged")
    check(any("are damaged" in line and "kept the 2 entries" in line for line in lines),
          "the damaged high scores were not logged")
    with open(prf, "rb") as f:
        check(f.read() == damaged, "the damaged profile was changed on disk")
    saves = session.saves()
    check(not saves["profiles"], f"the damaged profile was loaded: {saves['profiles']}")
    scores = [(e["name"], e["score"]) for e in saves["highScores"]]
    check(scores == [("Cleo", 900), ("Bob", 100)], f"intact high scores lost: {scores}")


def run_bare(session, env, args, timeout=60):
    """The game without the virtual display: (status, standard error)."""
    full = [session.game, "--install-path", session.install, "--windowed", "--frames", "50"]
    done = subprocess.run(full + list(args), env=env, capture_output=True, text=True,
                          timeout=timeout)
    with open(os.path.join(session.out, "bare.output"), "a") as f:
        f.write(" ".join(full + list(args)) + f"\nstatus {done.returncode}\n{done.stderr}\n")
    return done.returncode, done.stderr


def scenario_hostile_environment(session):
    """An impossible video mode, a user folder that cannot be written, no display at all and
    no home folder."""
    session.run(None, None, extra_args=START, config={"v_mode": "99999x99999x32"})
    lines = session.check_log()
    check(any("video mode \"99999x99999x32\" is not supported" in line for line in lines),
          "no warning about the video mode")
    check(session.config().get("v_mode") != "99999x99999x32", "the impossible mode was kept")

    # A file where the user folder should be: said once, and the game goes on.
    blocked = os.path.join(session.out, "blocked")
    with open(blocked, "w") as f:
        f.write("not a folder")
    session.run(None, None, extra_args=START + ["--user-folder", blocked])
    said = output(session)
    check(said.count(f"The user folder \"{blocked}\" cannot be written") == 1,
          "the unwritable user folder was not said exactly once")
    with open(blocked) as f:
        check(f.read() == "not a folder", "the file in place of the user folder was changed")

    bare = {k: v for k, v in os.environ.items()
            if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    bare.update({"SDL_AUDIODRIVER": "dummy", "ALSOFT_DRIVERS": "null"})
    status, err = run_bare(session, bare, ["--user-folder", session.user])
    check(status == 1, f"without a display the game exited with {status}")
    check("Fatal Error: No display" in err, "no \"No display\" on stderr")

    # No HOME and no XDG folders, for a user the password database does not know either.
    homeless = {k: v for k, v in bare.items() if k != "HOME" and not k.startswith("XDG_")}
    if os.geteuid() != 0 or not shutil.which("setpriv"):
        print("  no home: not checked (needs root and setpriv for an unknown user)")
        return
    before = set(os.listdir("/"))
    done = subprocess.run(["setpriv", "--reuid", "54321", "--regid", "54321", "--clear-groups",
                           session.game, "--install-path", session.install, "--frames", "50"],
                          env=homeless, capture_output=True, text=True, timeout=60)
    check(done.returncode == 1, f"without a home the game exited with {done.returncode}")
    check("No home folder" in done.stderr, f"no \"No home folder\" on stderr: {done.stderr}")
    check(set(os.listdir("/")) == before, "the game wrote to the filesystem's root")
