"""End-to-end scenario of the level camera's framing: the first frame after the sweep in of
levels 1-1, 3-1 and 5-1, in the slanted and in the top view, against the coverage the
content audit computes for them."""

import os
import subprocess

from e2e import Script, check, seconds
from scenarios_level import ENERGY_BAR, is_gold

FRAMING_LEVELS = ("1-1", "3-1", "5-1")
FRAMING_WINDOW = {"v_mode": "800x600x32"}
SHOT_EVERY = 10                # frames between the periodic screenshots
FRAMING_FRAMES = seconds(12.0)  # loading (longer on a busy machine) and the 2.2 s sweep in
PLAYFIELD = (24, 106, 776, 542)  # GUI: inside the frame, above the bars, below the panels


def coverage_figures(session):
    """{level: (3d share, 2d share)} as `content-audit --board-coverage` prints them."""
    tool = os.path.join(session.build_dir, "tools", "content-audit", "content-audit")
    check(os.path.exists(tool), f"no content audit at {tool}")
    run = subprocess.run([tool, "--install-path", os.path.join(session.build_dir, "game"),
                          "--board-coverage"], capture_output=True, text=True, timeout=600)
    figures = {}
    for line in run.stdout.splitlines():
        parts = line.split()
        if len(parts) >= 7 and parts[1] == "3d" and parts[3] == "2d":
            figures[parts[0]] = (int(parts[2][:-1]) / 100, int(parts[4][:-1]) / 100)
    check(all(level in figures for level in FRAMING_LEVELS),
          f"the coverage lacks a level: {run.stdout[-400:]}")
    return figures


def changed_share(a, b, step=8):
    """The share of the playfield's pixels that differ clearly between two pictures."""
    x0, y0, x1, y1 = PLAYFIELD
    changed = total = 0
    for gy in range(y0, y1, step):
        for gx in range(x0, x1, step):
            pa, pb = a.gui_pixel(gx, gy), b.gui_pixel(gx, gy)
            changed += sum(abs(pa[i] - pb[i]) for i in range(3)) > 60
            total += 1
    return changed / max(1, total)


def level_shown(picture):
    """The level's own frame is up (its full energy bar), not the loading window."""
    return is_gold(picture.gui_mean(*ENERGY_BAR, 60, 6))


def first_after_sweep(pictures):
    """The first picture of the level once the sweep in has moved the view and stopped: the
    loading window may stand still for a while before it on a busy machine, the idle
    butterflies change little after it."""
    moving = False
    for i in range(len(pictures) - 1):
        share = changed_share(pictures[i], pictures[i + 1])
        if share > 0.15:
            moving = True
        elif moving and share < 0.03 and level_shown(pictures[i]):
            return i
    return None


def is_cell(colour):
    """The pale stone or wood of a cell's top, unlike grass, water, moss and bark."""
    return min(colour) > 140 and max(colour) - min(colour) < 80


def board_extent(picture, step=2):
    """The shares of the playfield's height and width that rows and columns with cell pixels
    span. The scan starts above the guide's bubble, which is cream too."""
    x0, y0, x1, y1 = PLAYFIELD
    rows, columns = set(), {}
    for gy in range(max(y0, 122), y1, step):
        found = [gx for gx in range(x0, x1, step) if is_cell(picture.gui_pixel(gx, gy))]
        if len(found) * step >= 12:
            rows.add(gy)
            for gx in found:
                columns[gx] = columns.get(gx, 0) + 1
    wide = [gx for gx, n in columns.items() if n * step >= 30]
    if not rows or not wide:
        return 0.0, 0.0
    return ((max(rows) - min(rows)) / (y1 - y0), (max(wide) - min(wide)) / (x1 - x0))


def scenario_board_framing(session):
    """The board fills the playfield as the content audit says, in both views."""
    session.require("--start-level", "--screenshot-every")
    figures = coverage_figures(session)
    for level in FRAMING_LEVELS:
        for view, camera_type in (("3d", 1), ("2d", 0)):
            s = Script().at(1).move(400, 300)
            shots = session.run(s.text(), FRAMING_FRAMES,
                                config=dict(FRAMING_WINDOW, g_camera_type=camera_type),
                                extra_args=["--start-level", level,
                                            "--screenshot-every", str(SHOT_EVERY)])
            session.check_log()
            pictures = [session.picture(p) for p in shots]
            at = first_after_sweep(pictures)
            check(at is not None, f"{level} {view}: the view never settled after the sweep in")
            kept = os.path.join(session.out, f"framing_{level}_{view}.bmp")
            os.replace(shots[at], kept)
            for p in shots:
                if os.path.exists(p):
                    os.remove(p)
            tall, wide = board_extent(session.picture(kept))
            seen = tall if view == "3d" else max(tall, wide)
            # The audit gives the worst of the four quarter turns a level opens at, measured
            # at the cells' corners; the pixels see one of them, and the cells' rims.
            expected = figures[level][0 if view == "3d" else 1]
            print(f"{level} {view}: the board spans {seen:.0%} (audit {expected:.0%}), {kept}")
            check(expected - 0.06 <= seen <= 1.02,
                  f"{level} {view}: the board spans {seen:.0%} of the playfield, the audit "
                  f"says {expected:.0%}")
