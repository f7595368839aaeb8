#!/usr/bin/env python3
"""Prints one table of every benchmark's figures from a results folder of bench/run_all.sh: the
figure with its workload, its value, its goal, the ratio to its floor or peer (named in the row, run
on the same work in the same run), and whether the goal is met. Google Benchmark programs are read from their JSON output (the median
of the repetitions where there are repetitions); the page recogniser's programs and the tween
peer's lines from the text they print; the web page's figures from its own JSON. A figure whose benchmark did not run shows "not run".
Usage: bench/bench_table.py RESULTS_DIR
"""
import json
import re
import sys
from pathlib import Path

FRAME_60HZ_MS = 1000.0 / 60
FRAME_120HZ_US = 1e6 / 120


class Results:
    def __init__(self, folder):
        self.folder = Path(folder)
        self._json = {}

    def runs(self, program):
        if program not in self._json:
            path = self.folder / f"{program}.json"
            self._json[program] = json.loads(path.read_text())["benchmarks"] if path.exists() else []
        return self._json[program]

    @staticmethod
    def base_name(run):
        """A run's name without the options that Google Benchmark appends (/repeats:9, /iterations:1, /manual_time)."""
        options = r"/(iterations|repeats|min_time|threads):[^/]*|/real_time|/manual_time"
        return re.sub(options, "", run.get("run_name", run["name"]))

    def run(self, program, name):
        """The median aggregate of a benchmark when repeated, its single run otherwise."""
        runs = [r for r in self.runs(program) if self.base_name(r) == name and not r.get("error_occurred")]
        median = [r for r in runs if r.get("aggregate_name") == "median"]
        plain = [r for r in runs if r.get("run_type", "iteration") == "iteration"]
        return (median or plain or [None])[0]

    def aggregate(self, program, name, which, clock="real_time", unit="ms"):
        """One aggregate (median, min, max, ...) of a repeated benchmark, or None."""
        runs = [r for r in self.runs(program) if self.base_name(r) == name and r.get("aggregate_name") == which]
        if not runs:
            return None
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
        return runs[0][clock] * scale[runs[0]["time_unit"]] / scale[unit]

    def time(self, program, name, clock="cpu_time", unit="ns"):
        r = self.run(program, name)
        if r is None:
            return None
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
        return r[clock] * scale[r["time_unit"]] / scale[unit]

    def counter(self, program, name, counter):
        r = self.run(program, name)
        return None if r is None or counter not in r else float(r[counter])

    def document(self, program):
        """A program's own JSON figures (an object), or an empty one when it did not run."""
        path = self.folder / f"{program}.json"
        return json.loads(path.read_text()) if path.exists() else {}

    def text(self, program):
        path = self.folder / f"{program}.txt"
        return path.read_text() if path.exists() else ""

    def number(self, program, pattern):
        """The first number group of a regular expression over a program's printed text."""
        m = re.search(pattern, self.text(program), re.M)
        return float(m.group(1)) if m else None

    def growth_row(self, index):
        rows = re.findall(r"^\s*(\d+)\s+([\d.]+)%\s+(-?[\d.]+)\s+(\d+)\s+(\d+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)x",
                          self.text("recogniser_growth"), re.M)
        return [float(v) for v in rows[index]] if rows and len(rows) > abs(index) else None


def ratio(a, b):
    return a / b if a is not None and b else None


def figures(res):
    """(figure, value, unit, goal text, goal test on value and ratio or None, ratio, ratio's peer)."""
    f = []

    def add(name, value, unit, goal="—", test=None, r=None, peer=""):
        f.append((name, value, unit, goal, test, r, peer))

    floor = res.time("engine_frame_bench", "BM_PlainVirtualLoop")
    frame = res.time("engine_frame_bench", "BM_RuntimeFrame")
    add("Whole frame (Runtime::RunFrame, no rendering), 10,000 update-only behaviours, per behaviour",
        frame / 10000 if frame is not None else None, "ns", "≤ 2× floor", lambda v, r: r <= 2, ratio(frame, floor),
        "plain virtual-call loop over the same behaviours")
    step = res.time("engine_frame_bench", "BM_WorldUpdateStep")
    add("Update pass alone, same 10,000 behaviours, per behaviour", step / 10000 if step is not None else None, "ns",
        r=ratio(step, floor), peer="plain virtual-call loop over the same behaviours")

    idle = res.time("menu_bench", "BM_MenuIdleFrame", unit="us")
    add("Main menu idle frame, headless", idle, "µs", "< 1 % of 8.3 ms",
        lambda v, r: r < 0.01, ratio(idle, FRAME_120HZ_US), "% of a 120 Hz frame")
    add("Palette lookup", res.time("menu_bench", "BM_GetColorStyle"), "ns")
    add("Parsing the longest specification", res.time("menu_bench", "BM_ParseLongestSpecification", unit="us"), "µs")

    cached = res.time("preferences_bench", "CachedUnlockFlagRead", "real_time")
    for name, label in (("FileStoreCommittedWrite", "Committed preferences write, file store"),
                        ("FileStoreRead", "Uncached preferences read, file store"),
                        ("MemoryStoreWrite", "Preferences write, memory store")):
        t = res.time("preferences_bench", name, "real_time", "us")
        add(label, t, "µs", r=ratio(t * 1e3 if t is not None else None, cached), peer="cached flag read")
    add("Cached unlock-flag read", cached, "ns")

    place = res.counter("showroom_bench", "BM_ShowroomPlaceCar", "median_ms")
    add("Placing a showroom car", place, "ms", "within one 60 Hz frame", lambda v, r: v <= FRAME_60HZ_MS,
        res.counter("showroom_bench", "BM_ShowroomPlaceCar", "ratio_to_bare_copy"), "bare template copy")
    add("Rebuilding the comparison of the two longest specifications",
        res.counter("showroom_bench", "BM_ShowroomRebuildComparison", "median_ms"), "ms",
        r=res.counter("showroom_bench", "BM_ShowroomRebuildComparison", "ratio_to_pairing"), peer="pairing alone")

    menu = res.time("interior_bench", "MenuFrame", unit="us")
    for name, label in (("InteriorFrameGyroscope", "Interior frame, headless, gyroscope"),
                        ("InteriorFrameDrag", "Interior frame, headless, drag")):
        t = res.time("interior_bench", name, unit="us")
        add(label, t, "µs", r=ratio(t, menu), peer="menu frame")

    for screen, label in (("MainMenuFrame", "Main menu frame rendered, 1280×720"),
                          ("CarFrame", "Car frame (showroom look) rendered"),
                          ("ShowroomOneCar", "Showroom frame, one car, rendered"),
                          ("ShowroomTwoCars", "Showroom frame, two cars, rendered"),
                          ("Interior", "Interior frame rendered")):
        rendered = res.time("render_frame_bench", f"BM_{screen}Rendered", unit="ms")
        engine = res.time("render_frame_bench", f"BM_{screen}EngineOnly", unit="ms")
        calls = res.counter("render_frame_bench", f"BM_{screen}Rendered", "draw_calls")
        add(label + (f", {calls:.0f} draw calls" if calls is not None else ""), rendered, "ms",
            r=ratio(rendered, engine), peer="engine only")

    def startup(name):
        median = res.aggregate("startup_bench", name, "median")
        low, high = res.aggregate("startup_bench", name, "min"), res.aggregate("startup_bench", name, "max")
        spread = f" ({low:.0f}–{high:.0f} ms over the runs)" if low is not None and high is not None else ""
        return median, spread

    bare, bare_spread = startup("BM_StartupNoRendering")
    add(f"Start-up to exit after one frame, no rendering, whole process{bare_spread}", bare, "ms")
    for name, peer_name, label, peer in (
            ("BM_StartupHeadlessFirstFrame", "BM_SdlPeerOffscreenFirstFrame",
             "Start-up to exit after the first frame, headless offscreen (PNG written)", "minimal SDL program, offscreen"),
            ("BM_StartupWindowFirstFrame", "BM_SdlPeerWindowFirstFrame",
             "Start-up to exit after the first frame, window", "minimal SDL program, window")):
        t, spread = startup(name)
        p, peer_spread = startup(peer_name)
        add(f"{label}, whole process{spread}", t, "ms", "≤ 2× peer", lambda v, r: r <= 2, ratio(t, p),
            f"{peer} ({p:.0f} ms{peer_spread[:-1].replace(' (', ', ') + ')' if peer_spread else ')'}"
            if p is not None else peer)

    web = res.document("web_page")
    mib = 1024 * 1024
    cold = web.get("startup_cold_ms")
    add("Web page: start-up to the first frame, cold cache (fresh browser context), Chromium headless", cold, "ms",
        "≤ 3 s", lambda v, r: v <= 3000)
    add("Web page: start-up to the first frame, warm (the service worker's copy)", web.get("startup_warm_ms"), "ms",
        r=ratio(web.get("startup_warm_ms"), cold), peer="cold cache")
    total = web.get("total_gzip_bytes")
    add("Web page: compressed transfer, everything (gzip 6)", total / mib if total else None, "MiB", "≤ 25 MB",
        lambda v, r: v * mib <= 25e6)
    first = web.get("first_screen_gzip_bytes")
    add("Web page: compressed transfer before the first screen", first / mib if first else None, "MiB",
        r=ratio(first, total), peer="of everything")
    for key, desktop, label in (("menu_frame_ms", "BM_MainMenuFrameRendered", "main menu"),
                                ("showroom_frame_ms", "BM_ShowroomOneCarRendered", "showroom, one car")):
        page = web.get(key)
        add(f"Web page: {label} frame in Chromium (SwiftShader), 1280×720", page, "ms",
            r=ratio(page, res.time("render_frame_bench", desktop, "real_time", "ms")),
            peer="desktop build's rendered frame (Mesa, offscreen, read back)")

    n = res.number
    add("Recogniser, still: recall", n("recogniser_still", r"^recall \(right page found\)\s+([\d.]+)%"), "%",
        "≥ 99 %", lambda v, r: v >= 99)
    add("Recogniser, still: wrong pages", n("recogniser_still", r"^wrong pages reported\s+(\d+)"), "",
        "0", lambda v, r: v == 0)
    add("Recogniser, still: false positives", n("recogniser_still", r"^false positives \(page-free\)\s+(\d+)"), "",
        "0", lambda v, r: v == 0)
    add("Recogniser, still: mean corner error", n("recogniser_still", r"^mean corner error \(px\)\s+([\d.]+)"), "px",
        "< 5 px", lambda v, r: v < 5)
    add("Recogniser, still: time per image, mean",
        n("recogniser_still", r"^ms per image with a page, mean\s+([\d.]+)"), "ms", "≤ 50 ms", lambda v, r: v <= 50)
    add("Recogniser, video: found after first detection",
        n("recogniser_video", r"^in-view frames found after first detection\s+([\d.]+)%"), "%",
        "≥ 99 %", lambda v, r: v >= 99)
    add("Recogniser, video: frames to first detection",
        n("recogniser_video", r"^frames to first detection \(worst clip\)\s+([\d.]+)"), "", "≤ 10",
        lambda v, r: v <= 10)
    add("Recogniser, video: still jitter", n("recogniser_video", r"^jitter of the still page, RMS px \(worst\)\s+([\d.]+)"),
        "px", "< 0.5 px", lambda v, r: v < 0.5)
    add("Recogniser, video: frame time, mean", n("recogniser_video", r"^ms per frame, mean\s+([\d.]+)"), "ms",
        "≤ 8 ms", lambda v, r: v <= 8)
    add("Recogniser, video: frame time, p95", n("recogniser_video", r"^ms per frame, p95\s+([\d.]+)"), "ms",
        "≤ 12 ms", lambda v, r: v <= 12)
    add("Recogniser, video: frame time against the naive peer", n("recogniser_video", r"^ms per frame, mean\s+([\d.]+)"),
        "ms", "≥ 3× faster", lambda v, r: r >= 3,
        n("recogniser_video", r"^speed-up over the naive peer \(mean time\)\s+([\d.]+)x"),
        "faster than ORB + brute force + RANSAC")
    largest, base = res.growth_row(-1), res.growth_row(0)
    if largest and base and largest[0] > base[0]:
        add(f"Recogniser with {largest[0]:.0f} pages: recall drop", largest[2], "points", "≤ 2 points",
            lambda v, r: v <= 2)
        add(f"Recogniser with {largest[0]:.0f} pages: wrong pages / false positives", largest[3] + largest[4], "",
            "0", lambda v, r: v == 0)
        add(f"Recogniser with {largest[0]:.0f} pages: detection time", largest[5], "ms", "≤ 3× the 13 pages",
            lambda v, r: r <= 3, largest[7], f"{base[0]:.0f} pages")
    else:
        add("Recogniser growth", None, "")

    workloads = {"float": "one float each, out-quad", "position": "a position each, 8 eases, turn callbacks"}
    for workload, what in workloads.items():
        for count in (100, 10000, 100000):
            name = f"{workload}/{count}"
            label = f"Tween pass, {count:,} ping-pong tweens of {what}"
            ours = res.counter("tween_bench", f"BM_Engine/{name}", "ns/tween")
            loop = res.counter("tween_bench", f"BM_Loop/{name}", "ns/tween")
            add(f"{label}: per update", ours, "ns", "≤ 1.5× loop", lambda v, r: r <= 1.5, ratio(ours, loop),
                "hand-written loop, same work")
            least = 12 if count == 100000 else 15
            for peer, shown in (("tweenjs", "tween.js 25"), ("gsap", "GSAP 3")):
                ns = n("tween_bench", rf"^{workload} {count} tweens:.*; {peer} ([\d.]+) ns")
                add(f"{label}: against {shown}", ours, "ns", f"≥ {least}× faster",
                    lambda v, r, least=least: r >= least, ratio(ns, ours), f"faster than {shown} under Node, same work")
            add(f"{label}: allocations per frame", res.counter("tween_bench", f"BM_Engine/{name}", "allocs/frame"), "",
                "0", lambda v, r: v == 0)
    return f


def show(value, unit=""):
    if value is None:
        return "not run"
    if value == int(value) and abs(value) < 1e6:
        return f"{value:,.0f} {unit}".strip()
    if abs(value) < 0.1:
        return f"{value:.2g} {unit}".strip()
    digits = 0 if abs(value) >= 100 else 1 if abs(value) >= 10 else 2
    return f"{value:,.{digits}f} {unit}".strip()


def main():
    if len(sys.argv) != 2 or not Path(sys.argv[1]).is_dir():
        sys.exit("usage: bench/bench_table.py RESULTS_DIR")
    rows = []
    missed = 0
    for name, value, unit, goal, test, r, peer in figures(Results(sys.argv[1])):
        verdict = "—"
        if test is not None:
            try:
                verdict = "not run" if value is None else "met" if test(value, r) else "MISSED"
            except TypeError:  # the goal is on a ratio whose peer did not run
                verdict = "not run"
            missed += verdict == "MISSED"
        shown = "" if r is None else f"{show(r * 100)} {peer}" if peer.startswith("%") else f"{show(r)}× {peer}"
        rows.append((name, show(value, unit), goal, shown, verdict))
    header = ("Figure", "Value", "Goal", "Ratio (to)", "Goal met")
    widths = [max(len(row[i]) for row in rows + [header]) for i in range(5)]
    for row in [header, tuple("-" * w for w in widths)] + rows:
        print(" | ".join(cell.ljust(w) for cell, w in zip(row, widths)).rstrip())
    print(f"\n{missed} goal(s) missed")


if __name__ == "__main__":
    main()
