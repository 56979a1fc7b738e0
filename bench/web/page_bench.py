#!/usr/bin/env python3
"""The web page's figures in headless Chromium (SwiftShader) on this machine.

    bench/web/page_bench.py [PAGE_FOLDER] [--runs N] [--seconds S]

- download size of the page (wasm, JavaScript, page files; raw and gzip -9);
- time from navigation to the first frame and to the main menu's first frame (median of N
  fresh loads, each in a new profile), with the steps of the start between them (the page's
  checks, the program downloaded and compiled, the store read, the game opened);
- the city frame at low quality (a new install's), career level 0 driving: the browser's
  frame interval (requestAnimationFrame) and the time in the game's step and drawing, median
  and 99th percentile over S seconds; once at the display's refresh, once uncapped.
"""
import argparse
import gzip
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
import browser  # noqa: E402


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(round(p / 100 * (len(values) - 1))))]


def sizes(folder):
    rows, total_raw, total_gz = [], 0, 0
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if not os.path.isfile(path) or name == "icon-512.png":
            continue  # the large icon is for home screens, not the page load
        data = open(path, "rb").read()
        gz = len(gzip.compress(data, 9))
        rows.append((name, len(data), gz))
        total_raw += len(data)
        total_gz += gz
    return rows, total_raw, total_gz


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page", nargs="?",
                        default=os.path.join(HERE, "..", "..", "build", "web", "page"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=10)
    args = parser.parse_args()
    page = os.path.abspath(args.page)

    rows, raw, gz = sizes(page)
    print("page download (raw / gzip -9):")
    for name, r, g in rows:
        print("  %-22s %10d %10d" % (name, r, g))
    print("  %-22s %10d %10d  (%.2f MB / %.2f MB)" % ("total", raw, gz, raw / 1e6, gz / 1e6))

    first, menu, marks = [], [], {}
    with browser.serve(page) as url:
        for _ in range(args.runs):
            b = browser.Browser()
            try:
                b.driver.get(url + "index.html")
                b.wait_for(lambda: b.js("return (window.zephyranSceneTimes || {})[1]"), 60,
                           "the main menu")
                first.append(b.js("return window.zephyranMenuFrame"))
                menu.append(b.js("return window.zephyranSceneTimes[1]"))
                for step, at in (b.js("return window.zephyranBoot || {}") or {}).items():
                    marks.setdefault(step, []).append(at)
            finally:
                b.close()
        print("start, ms from navigation (median of %d):" % args.runs)
        for step, at in sorted(marks.items(), key=lambda kv: statistics.median(kv[1])):
            print("  %-22s %6.0f" % (step, statistics.median(at)))
        print("navigation to the first frame: median %.0f ms (runs: %s)" %
              (statistics.median(first), ", ".join("%.0f" % v for v in first)))
        print("navigation to the main menu's first frame: median %.0f ms (runs: %s)" %
              (statistics.median(menu), ", ".join("%.0f" % v for v in menu)))
        print("  of which the start screen's own wait before the menu: 3000 ms of game time")

        city_frames(url, args.seconds, "at the display's 60 Hz refresh", ())
        # Without the refresh's cap the interval is what one frame really costs, the
        # drawing in the browser's own GPU process included.
        city_frames(url, args.seconds, "uncapped (no vsync, no frame-rate limit)",
                    ("--disable-gpu-vsync", "--disable-frame-rate-limit"))


def city_frames(url, seconds, label, flags):
    b = browser.Browser(flags=flags)
    try:
        b.driver.get(url + "index.html?script=web_drive&fresh=1")
        b.wait_for(lambda: b.driver.title.startswith(("PASS", "FAIL")), 300, "the drive")
        assert b.driver.title == "PASS", b.js("return window.zephyranResult")
        intervals = b.driver.execute_async_script("""
            const done = arguments[arguments.length - 1], seconds = arguments[0];
            const uncapped = arguments[1], gl = Module.ctx, pixel = new Uint8Array(4);
            const times = [];
            function tick(t) {
              // Uncapped, reading a pixel waits until the last frame is really drawn, so that
              // the interval holds the drawing and not only the handing over of its commands.
              if (uncapped) gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
              times.push(performance.now());
              if (t - times[0] < seconds * 1000) requestAnimationFrame(tick);
              else done(times.slice(1).map((v, i) => v - times[i]));
            }
            requestAnimationFrame(tick);
        """, seconds, bool(flags))
        text = b.js("return Module.ccall('zephyran_frame_times', 'string', [], [])")
        steps = [float(v) for v in text.split()][-len(intervals):]
        quality = b.js("return Module.ccall('zephyran_run', 'string', ['string'],"
                       " ['print pref quality'])").split("\n")[1]
        print("city frame at quality %s, career level 0 driving, %s (%d frames):" %
              (quality, label, len(intervals)))
        print("  frame interval: median %.1f ms, p99 %.1f ms" %
              (statistics.median(intervals), percentile(intervals, 99)))
        print("  game step + drawing: median %.1f ms, p99 %.1f ms" %
              (statistics.median(steps), percentile(steps, 99)))
        print("  load average: %.1f" % os.getloadavg()[0])
    finally:
        b.close()


if __name__ == "__main__":
    main()
