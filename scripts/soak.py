#!/usr/bin/env python3
"""Long unattended play: the bot plays levels one after another under Xvfb at a fixed frame
time while the game's memory, threads, open files and log errors are sampled; prints the
figures and fails when the game crashes, logs an error or its memory keeps growing.

By default one process plays every level: it starts on a fresh user folder, the bot types a
name, starts the game and clicks on through the level end screens, the stage map, game over
and the high scores; after the last level it starts again from the first one on the map.
Peak memory after level 10 and after the last level must differ by less than 5 %.
--per-level runs every level in its own process (--start-level) instead.
"""
import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TITLE = "Legend of Dewdrop Hollow"
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
STAGES, LEVELS_PER_STAGE = 5, 10
STOP = []  # set once a stop was requested


def level_names(count, first):
    stage, level = (int(n) - 1 for n in first.split("-"))
    start = stage * LEVELS_PER_STAGE + level
    total = STAGES * LEVELS_PER_STAGE
    return [f"{i // LEVELS_PER_STAGE + 1}-{i % LEVELS_PER_STAGE + 1}"
            for i in ((start + k) % total for k in range(count))]


def proc_status(pid):
    """VmRSS and VmHWM in KiB, thread count; None once the process is gone."""
    try:
        with open(f"/proc/{pid}/status") as f:
            text = f.read()
        fds = len(os.listdir(f"/proc/{pid}/fd"))
    except OSError:
        return None
    values = dict(re.findall(r"^(\w+):\s+(\d+)", text, re.M))
    return {"rss": int(values.get("VmRSS", 0)), "hwm": int(values.get("VmHWM", 0)),
            "threads": int(values.get("Threads", 0)), "fds": fds}


def log_lines(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as f:
        text = re.sub(r"<[^>]+>", "\n", f.read())
    text = text.replace("&quot;", '"').replace("&lt;", "<").replace("&gt;", ">")
    return [line.strip() for line in text.replace("&amp;", "&").split("\n") if line.strip()]


def start_xvfb():
    """A private X server; its display number comes back through a pipe."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "1280x1024x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        display = f.readline().strip()
    if not display:
        server.kill()
        sys.exit("soak: Xvfb did not start")
    return server, ":" + display


def play(game, level, args, out, env, sample_every, timeout):
    user = os.path.join(out, f"user-{level}")
    os.makedirs(user)
    with open(os.path.join(user, TITLE + ".ini"), "w") as f:
        f.write("v_mode 640x480x32\r\n")
    command = [game, "--user-folder", user, "--windowed", "--seed", str(args.seed),
               "--fixed-frame-time", str(args.frame_time), "--frames", str(args.frames),
               "--start-level", level, "--autoplay"]
    with open(os.path.join(out, f"{level}.output"), "w") as output:
        began = time.monotonic()
        process = subprocess.Popen(command, env=env, stdout=output, stderr=subprocess.STDOUT)
        samples = []
        while process.poll() is None:
            status = proc_status(process.pid)
            if status and status["rss"] > 0:  # an exiting process reads as zero
                status["t"] = time.monotonic() - began
                samples.append(status)
            if time.monotonic() - began > timeout:
                process.kill()
            time.sleep(sample_every)
        seconds = time.monotonic() - began
    with open(os.path.join(out, f"{level}.samples.csv"), "w") as f:
        f.write("seconds,rss_kib,peak_kib,threads,fds\n")
        for x in samples:
            f.write(f"{x['t']:.1f},{x['rss']},{x['hwm']},{x['threads']},{x['fds']}\n")
    lines = log_lines(os.path.join(user, TITLE + ".html"))
    shutil.copy(os.path.join(user, TITLE + ".html"), os.path.join(out, f"{level}.log.html")) \
        if os.path.exists(os.path.join(user, TITLE + ".html")) else None
    errors = [l for l in lines if l.startswith(("Error", "Fatal", "PROGRAM ABORTING"))
              or "Error: " in l]
    return {"level": level, "status": process.returncode, "seconds": seconds,
            "samples": samples, "errors": errors, "won": won(level, user),
            "loaded": any(f"Loading level {level}..." in l for l in lines),
            "closed": any(" Log end: " in l for l in lines[-3:])}


def samples_until_exit(process, reader, args, began, ends, marks, samples):
    """Samples the game every args.sample seconds and follows the bot's line per level until
    the game has ended; asks it to quit once args.levels levels are done."""
    stopping = None
    pending = ""
    while process.poll() is None:
        now = time.monotonic() - began
        status = proc_status(process.pid)
        pending += reader.read()
        *lines, pending = pending.split("\n")
        for line in lines:
            m = re.match(r"autoplay: level (\d+-\d+) (won|lost)", line)
            if not m:
                continue
            ends.append((now, m.group(1), m.group(2) == "won"))
            if status and status["rss"] > 0:
                marks[len(ends)] = dict(status, t=now)
            print(f"soak: level {len(ends)}: {m.group(1)} {m.group(2)} at {now:.0f} s"
                  + (f", peak {mib(status['hwm'])} MiB, RSS {mib(status['rss'])} MiB"
                     if status else ""), flush=True)
        if status and status["rss"] > 0:
            x = dict(status, t=now, levels=len(ends))
            samples.write(f"{x['t']:.1f},{x['levels']},{x['rss']},{x['hwm']},{x['threads']},"
                          f"{x['fds']}\n")
            samples.flush()
        if stopping is None and (len(ends) >= args.levels or now > args.timeout or STOP):
            stopping = now
            process.terminate()  # SDL turns it into a quit request: a clean exit
        elif stopping is not None and now - stopping > 60:
            process.kill()
        time.sleep(args.sample)


def soak_one_process(game, args, out, env):
    """Plays args.levels levels in one process; returns the exit status of the soak."""
    user = os.path.join(out, "user")
    shutil.rmtree(user, ignore_errors=True)
    os.makedirs(user)
    with open(os.path.join(user, TITLE + ".ini"), "w") as f:
        f.write("v_mode 640x480x32\r\nv_max_fps 0\r\nv_vsync 0\r\n")
    command = [game, "--user-folder", user, "--windowed", "--seed", str(args.seed),
               "--fixed-frame-time", str(args.frame_time), "--autoplay"]
    if args.first:
        command += ["--start-level", args.first]
    if args.install_path:
        command += ["--install-path", os.path.abspath(args.install_path)]
    early = min(args.early, args.levels)
    output_path = os.path.join(out, "output.txt")
    ends = []        # (seconds, level, won) per finished level
    marks = {}       # levels finished -> sample taken right then
    began = time.monotonic()
    with open(output_path, "w") as output, open(output_path) as reader, \
            open(os.path.join(out, "samples.csv"), "w") as samples:
        samples.write("seconds,levels,rss_kib,peak_kib,threads,fds\n")
        process = subprocess.Popen(command, env=env, stdout=output, stderr=subprocess.STDOUT)
        try:
            samples_until_exit(process, reader, args, began, ends, marks, samples)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        seconds = time.monotonic() - began
    lines = log_lines(os.path.join(user, TITLE + ".html"))
    errors = [l for l in lines if l.startswith(("Error", "Fatal", "PROGRAM ABORTING"))
              or "Error: " in l]
    loaded = sum(1 for l in lines if l.startswith("Loading level "))
    won_count = sum(1 for e in ends if e[2])
    played = len(ends)

    print(f"\nsoak: {played} levels played in one process ({won_count} won, "
          f"{played - won_count} lost, {loaded} loaded) in {seconds / 60:.1f} min, "
          f"{seconds / max(played, 1):.0f} s per level, frame time {args.frame_time} s")
    for n in sorted({early, played}):
        if n in marks:
            x = marks[n]
            print(f"soak: after level {n:>3}: peak {mib(x['hwm'])} MiB, RSS {mib(x['rss'])} MiB, "
                  f"threads {x['threads']}, open files {x['fds']}")
    print(f"soak: log errors {len(errors)}; logs in {out}")

    failures = []
    if played < args.levels:
        failures.append(f"only {played} of {args.levels} levels played")
    if process.returncode != 0:
        failures.append(f"exit status {process.returncode}")
    if not any(" Log end: " in l for l in lines[-3:]):
        failures.append("the log was not closed")
    if errors:
        failures.append(f"{len(errors)} errors in the log, the first: {errors[0]}")
    if early in marks and played in marks and played > early:
        a, b = marks[early], marks[played]
        growth = 100.0 * (b["hwm"] - a["hwm"]) / max(a["hwm"], 1)
        print(f"soak: peak memory from level {early} to level {played}: {growth:+.1f} %")
        if abs(growth) >= args.growth:
            failures.append(f"peak memory changed {growth:+.1f} % from level {early} "
                            f"to level {played}")
        if b["threads"] > a["threads"] or b["fds"] > a["fds"]:
            failures.append("threads or open files grew")
    # Later stages bring bigger scenery, so the peak also rises with the content; the same
    # level one round of the game earlier tells a leak from that.
    total = STAGES * LEVELS_PER_STAGE
    if played > total and played - total in marks and played in marks:
        a, b = marks[played - total], marks[played]
        growth = 100.0 * (b["hwm"] - a["hwm"]) / max(a["hwm"], 1)
        print(f"soak: peak memory from level {played - total} to level {played} (the same "
              f"levels one round later): {mib(a['hwm'])} -> {mib(b['hwm'])} MiB, "
              f"{growth:+.1f} %; RSS {mib(a['rss'])} -> {mib(b['rss'])} MiB")
        if abs(growth) >= args.growth:
            failures.append(f"peak memory changed {growth:+.1f} % over one round of the game")
    for f in failures:
        print("soak: FAILED " + f)
    if not failures:
        print("soak: no findings")
    return 1 if failures else 0


def won(level, user):
    """Whether the saved profile moved past the level; None without the save reader."""
    tool = os.path.join(ROOT, "build", "tools", "savedump", "savedump")
    if not os.access(tool, os.X_OK):
        return None
    dump = subprocess.run([tool, user], capture_output=True, text=True)
    try:
        profiles = json.loads(dump.stdout)["profiles"]
    except (ValueError, KeyError):
        return False
    stage, number = (int(n) - 1 for n in level.split("-"))
    return bool(profiles) and list(profiles[0]["best"]) > [stage, number]


def mib(kib):
    return f"{kib / 1024:.1f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("levels", nargs="?", type=int, default=100, help="levels in a row")
    parser.add_argument("--per-level", action="store_true",
                        help="every level in its own process (--start-level)")
    parser.add_argument("--first", default=None,
                        help="first level, S-L (default: a fresh start through the menus; "
                             "1-1 with --per-level)")
    parser.add_argument("--early", type=int, default=10,
                        help="level after which the peak memory is compared with the last")
    parser.add_argument("--frames", type=int, default=2500, help="frames per level (--per-level)")
    parser.add_argument("--frame-time", type=float, default=0.02)
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "game", "dewdrop"))
    parser.add_argument("--install-path", default=None,
                        help="content folder when the game program lies elsewhere")
    parser.add_argument("--out", default=None, help="folder for logs (default: a temporary one)")
    parser.add_argument("--sample", type=float, default=1.0, help="seconds between samples")
    parser.add_argument("--growth", type=float, default=5.0,
                        help="allowed growth (%%) of the resident memory over a level")
    parser.add_argument("--timeout", type=float, default=None,
                        help="seconds per level with --per-level (900), else for the whole run")
    args = parser.parse_args()
    if args.timeout is None:
        args.timeout = 900 if args.per_level else 12 * 3600

    # A stop request (Ctrl+C, SIGTERM) ends the game cleanly and still prints the figures of
    # the levels played so far.
    def request_stop(*_):
        if STOP:
            sys.exit(143)
        STOP.append(True)
    signal.signal(signal.SIGTERM, request_stop)
    signal.signal(signal.SIGINT, request_stop)
    game = os.path.abspath(args.game)
    if not os.access(game, os.X_OK):
        sys.exit(f"soak: no game program at {game} (build it first)")
    out = os.path.abspath(args.out or tempfile.mkdtemp(prefix="dewdrop-soak-"))
    os.makedirs(out, exist_ok=True)
    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", SDL_VIDEODRIVER="x11",
               SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
    if not args.per_level:
        try:
            return soak_one_process(game, args, out, env)
        finally:
            server.terminate()
            server.wait()
    results = []
    try:
        for level in level_names(args.levels, args.first or "1-1"):
            results.append(play(game, level, args, out, env, args.sample, args.timeout))
            r = results[-1]
            print(f"soak: {level} done in {r['seconds']:.0f} s (status {r['status']})",
                  flush=True)
    finally:
        server.terminate()
        server.wait()

    # Resident memory halfway through the run (the level is loaded and being played) and at its
    # end; growth between them while the same level runs is what a leak looks like. Loading
    # and the first frames are left out: they allocate on purpose.
    print(f"\n{'level':>6} {'status':>6} {'s':>5} {'RSS mid':>8} {'RSS end':>8} "
          f"{'growth':>7} {'peak':>7} {'thr':>4} {'fds':>4} {'errors':>6} {'won':>4}")
    failures = []
    for r in results:
        s = r["samples"]
        if len(s) < 4:
            failures.append(f"{r['level']}: too few samples")
            continue
        loaded, end = s[len(s) // 2], s[-1]
        growth = 100.0 * (end["rss"] - loaded["rss"]) / max(loaded["rss"], 1)
        print(f"{r['level']:>6} {r['status']:>6} {r['seconds']:>5.0f} {mib(loaded['rss']):>8} "
              f"{mib(end['rss']):>8} {growth:>6.1f}% {mib(end['hwm']):>7} "
              f"{end['threads']:>4} {end['fds']:>4} {len(r['errors']):>6} "
              f"{ {True: 'yes', False: 'no', None: '?'}[r['won']]:>4}")
        if r["status"] != 0:
            failures.append(f"{r['level']}: exit status {r['status']}")
        if not r["loaded"] or not r["closed"]:
            failures.append(f"{r['level']}: the level was not loaded or the log not closed")
        if r["errors"]:
            failures.append(f"{r['level']}: {r['errors'][0]}")
        if growth > args.growth:
            failures.append(f"{r['level']}: resident memory grew {growth:.1f}% during the level")
        if end["fds"] > loaded["fds"] or end["threads"] > loaded["threads"]:
            failures.append(f"{r['level']}: threads or open files grew during the level")
    peaks = [r["samples"][-1]["hwm"] for r in results if r["samples"]]
    if peaks:
        print(f"\nsoak: {len(results)} levels ({sum(r['won'] is True for r in results)} won), "
              f"peak memory {mib(min(peaks))}-{mib(max(peaks))} MiB, logs in {out}")
    for f in failures:
        print("soak: FAILED " + f)
    if not failures:
        print("soak: no findings")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
