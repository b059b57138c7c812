#!/usr/bin/env python3
"""The web page in a real browser against the native renderer on shaders: each case runs
the built page in headless Chromium in its test mode (a fixed number of frames, the clock
stepped 20 ms a frame, or a recorded input replayed) and compares the frame it reads back
with `orvane --render ... --renderer shader` of the same input. A frame matches when at
most 0.5 % of its pixels differ by more than 8 levels in a channel.

  web_frames_test.py --site build-web --orvane build/bin/orvane CASE...   (or --all)

--report FILE writes the table of the cases (pixels differing, largest difference, the
page's frame times) and, with --benchmark, the native shader renderer's frame times of
`orvane --benchmark --renderer shader` measured in the same run; --screenshots DIR saves
each browser frame as DIR/web-CASE.png. Exit status 0 when every case matches, 1 when one
does not, 77 (skipped) when no chromium is installed."""

import argparse
import csv
import glob
import io
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The helpers beside this file, imported without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402
import png_image  # noqa: E402

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SIZE = (622, 427)
FRAMES = 60
MAX_CHANNEL_DIFFERENCE = 8
MAX_DIFFERENT_FRACTION = 0.005
SKIPPED = 77


def _recorded_demo(path):
    """The demo a recording names on its "demo" line."""
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2 and parts[0] == "demo":
                return parts[1]
    raise ValueError("%s names no demo" % path)


class Case:
    def __init__(self, name, demo, map_number=None, replay=None, overlay=False):
        self.name = name
        self.demo = demo
        self.map_number = map_number
        self.replay = replay   # relative to the source tree, which the page's data mirrors
        self.overlay = overlay

    def frames(self):
        if self.replay is None:
            return FRAMES
        with open(os.path.join(SOURCE_DIR, self.replay)) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2 and parts[1] == "end":
                    return int(parts[0])
        raise ValueError("%s has no end line" % self.replay)

    def query(self):
        parts = ["test=1", "demo=" + self.demo, "frames=%d" % self.frames()]
        if self.map_number is not None:
            parts.append("map=%d" % self.map_number)
        if self.replay is not None:
            parts.append("replay=" + self.replay)
        if self.overlay:
            parts.append("overlay=1")
        parts.append("size=%dx%d" % SIZE)
        return "&".join(parts)

    def native_command(self, orvane, output):
        command = [orvane, "--render", self.demo, "--renderer", "shader"]
        if self.map_number is not None:
            command += ["--map", str(self.map_number)]
        if self.replay is not None:
            command += ["--replay", os.path.join(SOURCE_DIR, self.replay)]
        else:
            command += ["--frames", str(FRAMES), "--size", "%dx%d" % SIZE]
        if self.overlay:
            command.append("--overlay")
        return command + ["--output", output]


DEMOS = ["test-gl", "spin-cube", "rolling-ball", "click-screen", "decals"]
MAPS = [1, 2, 3, 4]
# Every demo from its start, the portal demo in every map the program ships; the technique
# overlay (F2) of every demo; every demo on its recorded path of data/paths (clicks, keys,
# maneuver mode, radio buttons); a recording with a click, a key and a map change.
CASES = ([Case(d, d) for d in DEMOS] +
         [Case("portal-map-%d" % m, "portal-map", map_number=m) for m in MAPS] +
         [Case(d + "-overlay", d, overlay=True) for d in DEMOS] +
         [Case("portal-map-3-overlay", "portal-map", map_number=3, overlay=True)] +
         [Case("path-" + os.path.basename(p)[:-4], _recorded_demo(p), replay=os.path.relpath(p, SOURCE_DIR))
          for p in sorted(glob.glob(os.path.join(SOURCE_DIR, "data", "paths", "*.txt")))] +
         [Case("portal-map-click-key-map", "portal-map", replay="tests/fixtures/web/portal-map-click-key-map.txt")])


def difference_image(browser, native):
    """The native frame dimmed, with the pixels beyond the tolerance in red."""
    a, b = browser.rgba, native.rgba
    out = bytearray(len(b))
    for i in range(0, len(a), 4):
        d = max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]))
        if d > MAX_CHANNEL_DIFFERENCE:
            out[i:i + 4] = b"\xff\x00\x00\xff"
        else:
            grey = (b[i] + b[i + 1] + b[i + 2]) // 9
            out[i:i + 4] = bytes((grey, grey, grey, 255))
    return png_image.Image(native.width, native.height, out)


def compare(browser, native):
    """(pixels differing by more than the tolerance, pixels differing at all, largest
    difference of a channel); alpha is left out."""
    a, b = browser.rgba, native.rgba
    beyond = differing = largest = 0
    for i in range(0, len(a), 4):
        d = max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]))
        if d:
            differing += 1
            if d > largest:
                largest = d
            if d > MAX_CHANNEL_DIFFERENCE:
                beyond += 1
    return beyond, differing, largest


def percentile(sorted_times, p):
    """Nearest rank, as the program's benchmark takes it."""
    rank = -(-round(p * len(sorted_times)) // 100)
    return sorted_times[max(1, min(len(sorted_times), rank)) - 1]


def time_summary(times):
    if not times:
        return None
    ordered = sorted(times)
    return sum(ordered) / len(ordered), percentile(ordered, 50), percentile(ordered, 95)


class Outcome:
    def __init__(self, case):
        self.case = case
        self.failure = None
        self.beyond = self.differing = self.largest = 0
        self.pixels = SIZE[0] * SIZE[1]
        self.times = None
        self.seconds = 0.0


def run_case(case, args, scratch):
    outcome = Outcome(case)
    begin = time.monotonic()
    native_path = os.path.join(scratch, case.name + ".native.png")
    native_run = subprocess.run(case.native_command(args.orvane, native_path), stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=args.timeout)
    if native_run.returncode != 0:
        outcome.failure = "the native render failed (status %d): %s" % (
            native_run.returncode, native_run.stdout.decode("utf-8", "replace").strip())
        return outcome
    native = png_image.read(native_path)
    try:
        page = browser_run.run_page(args.site, case.query(), args.timeout, args.chromium)
    except browser_run.BrowserError as error:
        outcome.failure = str(error)
        return outcome
    outcome.times = time_summary(page.frame_times[args.warmup:])
    outcome.seconds = time.monotonic() - begin
    if (page.width, page.height) != (native.width, native.height) or len(page.rgba) != page.width * page.height * 4:
        outcome.failure = "the page sent %dx%d (%d bytes), the native frame is %dx%d" % (
            page.width, page.height, len(page.rgba), native.width, native.height)
        return outcome
    if len(page.frame_times) != case.frames():
        outcome.failure = "the page timed %d frames, not %d" % (len(page.frame_times), case.frames())
    browser = png_image.Image(page.width, page.height, page.rgba)
    outcome.pixels = page.width * page.height
    outcome.beyond, outcome.differing, outcome.largest = compare(browser, native)
    if outcome.beyond > MAX_DIFFERENT_FRACTION * outcome.pixels and outcome.failure is None:
        outcome.failure = "%d of %d pixels differ by more than %d levels (largest %d)" % (
            outcome.beyond, outcome.pixels, MAX_CHANNEL_DIFFERENCE, outcome.largest)
    if outcome.failure is not None:
        kept = os.path.join(args.keep, case.name)
        os.makedirs(args.keep, exist_ok=True)
        png_image.write(kept + ".browser.png", browser)
        shutil.copy(native_path, kept + ".native.png")
        png_image.write(kept + ".difference.png", difference_image(browser, native))
        outcome.failure += "\n  kept: %s.browser.png, .native.png and .difference.png (beyond the tolerance in red)" % kept
    if args.screenshots:
        os.makedirs(args.screenshots, exist_ok=True)
        png_image.write(os.path.join(args.screenshots, "web-%s.png" % case.name), browser)
    return outcome


def describe(outcome):
    case = outcome.case
    line = "%-26s %s" % (case.name, "FAILED" if outcome.failure else "ok")
    if outcome.times:
        line += "  %d of %d pixels beyond, %d differing, largest %d; page frame ms mean %.3f p50 %.3f p95 %.3f; %.1f s" % (
            (outcome.beyond, outcome.pixels, outcome.differing, outcome.largest) + outcome.times + (outcome.seconds,))
    if outcome.failure:
        line += "\n  " + outcome.failure
    return line


def native_benchmark(args):
    """Per case (demo and map), the native shader renderer's mean, p50 and p95 frame ms."""
    rows = {}
    run = subprocess.run([args.orvane, "--benchmark", "--renderer", "shader", "--format", "csv"], stdin=subprocess.DEVNULL,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=1800, check=True)
    for row in csv.DictReader(io.StringIO(run.stdout.decode())):
        name = row["demo"] + ("-" + row["map"] if row["map"] != "0" else "")
        rows[name] = tuple(float(row[k]) for k in ("mean_ms", "p50_ms", "p95_ms"))
    return rows


def write_report(path, outcomes, benchmark):
    with open(path, "w") as f:
        f.write("| case | demo | map | pixels > %d levels | pixels differing | largest difference | "
                "page ms mean | p50 | p95 |" % MAX_CHANNEL_DIFFERENCE)
        if benchmark is not None:
            f.write(" native shader ms mean | p50 | p95 |")
        f.write("\n|" + "---|" * (9 + (3 if benchmark is not None else 0)) + "\n")
        for o in outcomes:
            c = o.case
            cells = [c.name, c.demo, str(c.map_number or ("replay" if c.replay else "-")),
                     "%d of %d" % (o.beyond, o.pixels), str(o.differing), str(o.largest)]
            cells += ["%.3f" % t for t in o.times] if o.times else ["-"] * 3
            if benchmark is not None:
                native = benchmark.get(c.name) if c.replay is None else None
                cells += ["%.3f" % t for t in native] if native else ["-"] * 3
            f.write("| " + " | ".join(cells) + " |\n")


def main():
    global FRAMES
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("cases", nargs="*", help="case names (%s)" % ", ".join(c.name for c in CASES))
    parser.add_argument("--all", action="store_true", help="every case")
    parser.add_argument("--list", action="store_true", help="prints the case names, one a line")
    parser.add_argument("--site", help="the built web site (index.html, orvane.js, ...)")
    parser.add_argument("--orvane", help="the native program")
    parser.add_argument("--chromium", default="chromium")
    parser.add_argument("--timeout", type=int, default=300, help="seconds a native run or a page may take")
    parser.add_argument("--keep", default=os.path.join(tempfile.gettempdir(), "orvane-web-test"),
                        help="where a failing case's frames are kept")
    parser.add_argument("--screenshots", help="saves each browser frame as DIR/web-CASE.png")
    parser.add_argument("--report", help="writes the table of the cases (markdown) to FILE")
    parser.add_argument("--benchmark", action="store_true", help="adds the native shader benchmark to the report")
    parser.add_argument("--frames", type=int, default=FRAMES,
                        help="frames of the cases without a recording (default %d)" % FRAMES)
    parser.add_argument("--warmup", type=int, default=0, help="first frames left out of the frame times")
    args = parser.parse_args()
    FRAMES = args.frames
    if args.list:
        print("\n".join(c.name for c in CASES))
        return 0
    if not args.site or not args.orvane:
        parser.error("--site and --orvane are needed")
    known = {c.name: c for c in CASES}
    unknown = [n for n in args.cases if n not in known]
    if unknown or (not args.cases and not args.all):
        parser.error("name cases (%s) or --all" % ", ".join(known) if not unknown else "no such case: " + ", ".join(unknown))
    cases = CASES if args.all else [known[n] for n in args.cases]
    if shutil.which(args.chromium) is None:
        print("web test skipped: %s is not installed (scripts/install-deps installs it)" % args.chromium)
        return SKIPPED
    # A TERM (ctest's timeout, a stopped make) ends the browser too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    browser_run.adopt_descendants()
    scratch = tempfile.mkdtemp(prefix="orvane-web-frames-")
    try:
        outcomes = []
        for case in cases:
            outcomes.append(run_case(case, args, scratch))
            print(describe(outcomes[-1]), flush=True)
        if args.report:
            write_report(args.report, outcomes, native_benchmark(args) if args.benchmark else None)
    finally:
        browser_run.end_descendants()
        shutil.rmtree(scratch, ignore_errors=True)
    return 1 if any(o.failure for o in outcomes) else 0


if __name__ == "__main__":
    sys.exit(main())
