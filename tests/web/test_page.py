#!/usr/bin/env python3
"""The game's web page in headless Chromium (SwiftShader for WebGL 2).

    tests/web/test_page.py PAGE_FOLDER SHOT_FOLDER [unittest names...]

PAGE_FOLDER is build/web/page (./web.sh or `cmake --build --preset web` makes it); screenshots
go to SHOT_FOLDER. Exits 77 (skipped) when there is no page or no browser.
"""
import os
import re
import shutil
import struct
import sys
import time
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

PAGE = SHOTS = None


def png_pixels(path):
    """(width, height, rows of RGB tuples) of a PNG that Chromium wrote (8-bit RGB or RGBA)."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat, width = 8, b"", 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), (depth, colour)
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def colours(path, step=8):
    """The distinct colours of a screenshot, sampled every `step` pixels."""
    _, _, rows = png_pixels(path)
    return {px for row in rows[::step] for px in row[::step]}


class PageTest(unittest.TestCase):
    def setUp(self):
        import browser
        self.browser_module = browser
        self.server = browser.serve(PAGE)
        self.url = self.server.__enter__()
        self.browsers = []

    def tearDown(self):
        for b in self.browsers:
            b.close()
        self.server.__exit__(None, None, None)

    def open_browser(self, **kw):
        b = self.browser_module.Browser(**kw)
        self.browsers.append(b)
        return b

    def shot(self, b, name):
        return b.screenshot(os.path.join(SHOTS, name + ".png"))

    def load(self, b, query=""):
        b.driver.get(self.url + "index.html" + query)

    def run_script(self, b, name, query="", timeout=300):
        self.load(b, "?script=" + name + query)
        b.wait_for(lambda: b.driver.title.startswith(("PASS", "FAIL")) or self.problem(b),
                   timeout, "the script " + name)
        self.assertFalse(self.problem(b), "the page says: %s" % self.problem(b))
        result = b.js("return window.zephyranResult")
        self.assertEqual(b.driver.title, "PASS", "%s: %s" % (name, result and result["report"]))
        self.assertTrue(any(("zephyran script %s: PASS" % name) in line for line in b.logs()),
                        "the console has no result line")
        self.wait_drawn(b)

    def problem(self, b):
        """The page's message when the game could not start, or None."""
        return b.js("const p = document.getElementById('problem');"
                    "return p && !p.hidden ? p.textContent.trim() : null")

    def wait_drawn(self, b):
        b.wait_for(lambda: b.js("return !!window.zephyranMenuFrame"), 60, "the first frame")
        # A few frames drawn after the script's end.
        b.js("return new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
        time.sleep(0.5)

    def game(self, b, lines):
        """Runs automation lines in the live game; (status, output)."""
        text = b.js("return Module.ccall('zephyran_run', 'string', ['string'], [arguments[0]])",
                    lines)
        status, _, output = text.partition("\n")
        return int(status), output

    def expect(self, b, lines):
        status, output = self.game(b, lines)
        self.assertEqual(status, 0, output)
        return output

    def saved(self, b):
        """Waits until every write so far is in IndexedDB."""
        b.driver.execute_async_script("Module.zephyranSync.settled(arguments[0])")

    def rect(self, b, name):
        """Where a UI object is, in the page's CSS pixels: (x, y, w, h)."""
        text = b.js("return Module.ccall('zephyran_rect', 'string', ['string'], [arguments[0]])",
                    name)
        self.assertTrue(text, "no UI object " + name)
        x, y, w, h = (float(v) for v in text.split())
        ratio = b.js("const c = document.getElementById('canvas');"
                     "return c.width / c.getBoundingClientRect().width")
        return x / ratio, y / ratio, w / ratio, h / ratio

    def touch(self, b, kind, points):
        b.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in points]})

    # ---- the page, its loading and its menu

    def test_the_page_loads_with_its_progress_bar_to_the_main_menu(self):
        b = self.open_browser()
        # Every width the bar is given, from the page's first script on.
        b.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            window.barWidths = [];
            new MutationObserver(() => {
              const f = document.getElementById('fill');
              if (f) window.barWidths.push(f.style.width);
            }).observe(document, {subtree: true, attributes: true, attributeFilter: ['style']});
        """})
        self.run_script(b, "web_menu")
        widths = b.js("return window.barWidths")
        self.assertIn("100%", widths, "the bar never filled")
        self.assertTrue(any(w not in ("0%", "100%", "") for w in widths),
                        "the bar showed no progress between empty and full: %s" % widths)
        self.assertTrue(b.js("return document.getElementById('loading').hidden"))
        self.assertEqual(b.js("return document.querySelector('link[rel=manifest]') !== null"), True)
        menu = colours(self.shot(b, "web-menu"))
        self.assertGreater(len(menu), 20, "the menu is blank or nearly one colour")
        # The page asked nothing of any other host.
        hosts = b.js("return performance.getEntriesByType('resource').map(e => new URL(e.name).host)")
        own = self.url.split("/")[2]
        self.assertEqual({h for h in hosts if h != own}, set())

    def test_the_game_alone_reaches_its_menu_without_a_script(self):
        b = self.open_browser()
        self.load(b)
        self.wait_drawn(b)
        b.wait_for(lambda: self.game(b, "expect scene 1")[0] == 0, 30, "the main menu")
        self.assertEqual(b.driver.title, "ZEPHYRAN")

    def test_a_driving_scene_is_drawn_with_real_content(self):
        b = self.open_browser()
        self.run_script(b, "web_drive", "&fresh=1")
        seen = colours(self.shot(b, "web-drive"))
        self.assertGreater(len(seen), 60, "the driving scene is blank or flat")

    # ---- whole levels played in the page

    def test_a_puzzle_level_is_played_to_its_win_by_script(self):
        b = self.open_browser()
        self.run_script(b, "puzzle_first_level", "&fresh=1")
        self.shot(b, "web-puzzle")

    def test_a_new_board_is_made_while_the_loading_screen_keeps_turning(self):
        # The page has no threads: the board is made a slice per frame, so frames keep coming
        # (the spinner turns) from the press until the board opens, not one long frame.
        b = self.open_browser()
        self.run_script(b, "web_puzzle_select", "&fresh=1")
        b.js("window.makingFrames = 0;"
             "(function tick() {"
             "  if (4 in (window.zephyranSceneTimes || {})) return;"
             "  window.makingFrames++; requestAnimationFrame(tick); })();")
        self.expect(b, "click select_Endless 1")
        self.expect(b, "expect active loadingscreen")
        self.shot(b, "web-making-a-board")
        b.wait_for(lambda: b.js("return 4 in (window.zephyranSceneTimes || {})"), 300,
                   "the new medium board")
        frames = b.js("return window.makingFrames")
        self.assertGreater(frames, 10, "the page stood still while the board was made")
        b.wait_for(lambda: self.game(b, 'expect text currLevelText "Medium No. 1"')[0] == 0, 30,
                   "the play scene")
        self.expect(b, 'expect board "aabbcd...ecdxxfe.d..fghh..igjj..i..."')
        self.shot(b, "web-made-board")

    def test_career_level_0_is_played_to_its_result_panel_by_autoplay(self):
        b = self.open_browser()
        self.run_script(b, "levels/career_00", "&fresh=1")
        self.expect(b, "expect active levelWinPanel")
        self.shot(b, "web-career-0")

    def test_a_parking_level_is_played_to_its_result_panel_by_autoplay(self):
        b = self.open_browser()
        self.run_script(b, "levels/parking_00", "&fresh=1")
        self.expect(b, "expect active levelWinPanel")
        self.shot(b, "web-parking-0")

    def test_a_failing_script_names_its_line_in_the_title(self):
        b = self.open_browser()
        self.load(b, "?script=web_fresh_check")  # not fresh: a new profile is fresh anyway
        b.wait_for(lambda: b.driver.title.startswith(("PASS", "FAIL")), 120)
        self.assertEqual(b.driver.title, "PASS")
        self.expect(b, "pref set Cash int 7")
        self.saved(b)
        self.load(b, "?script=web_fresh_check")
        b.wait_for(lambda: b.driver.title.startswith(("PASS", "FAIL")), 120)
        self.assertEqual(b.driver.title, "FAIL line 3")
        self.assertTrue(any("found:    Cash = 7" in line for line in b.logs()), b.logs())

    # ---- touch

    def test_a_touch_tap_on_a_menu_button_opens_what_it_names(self):
        b = self.open_browser(width=900, height=600, mobile=True)
        self.run_script(b, "web_menu", "&fresh=1")
        x, y, w, h = self.rect(b, "op:PlayPressed")
        self.touch(b, "touchStart", [(0, (x + w / 2, y + h / 2))])
        self.touch(b, "touchEnd", [])
        b.wait_for(lambda: self.game(b, "expect clickable SelectTruck")[0] == 0, 10,
                   "the tap to open the bus choice")

    def test_the_wheel_dragged_by_a_finger_turns_while_another_holds_the_pedal(self):
        b = self.open_browser(width=1100, height=620, mobile=True)
        self.run_script(b, "web_drive", "&fresh=1")
        wheel = "Vehicle_Canvas/mainController/SteeringWheel"
        wx, wy, ww, wh = self.rect(b, wheel)
        gx, gy, gw, gh = self.rect(b, "Vehicle_Canvas/mainController/Accelerator")
        go = (gx + gw / 2, gy + gh / 2)
        top, side = (wx + ww / 2, wy + wh * 0.1), (wx + ww * 0.9, wy + wh / 2)
        upright = self.expect(b, "print pose " + wheel)
        self.touch(b, "touchStart", [(1, go)])
        self.touch(b, "touchStart", [(1, go), (2, top)])
        for i in range(1, 11):
            f = i / 10
            p = (top[0] + (side[0] - top[0]) * f, top[1] + (side[1] - top[1]) * f)
            self.touch(b, "touchMove", [(1, go), (2, p)])
            time.sleep(0.03)
        time.sleep(0.5)
        turned = self.expect(b, "print pose " + wheel)
        self.expect(b, "expect speed above 5")
        self.shot(b, "web-wheel-turned")
        self.assertNotEqual(upright, turned, "the wheel did not turn under the finger")
        self.touch(b, "touchEnd", [(1, go)])
        self.touch(b, "touchEnd", [])
        time.sleep(0.8)
        self.assertEqual(self.expect(b, "print pose " + wheel), upright,
                         "the wheel did not spring back")

    # ---- saved progress

    def test_progress_survives_a_reload(self):
        b = self.open_browser()
        self.run_script(b, "levels/career_00", "&fresh=1")
        self.saved(b)
        self.run_script(b, "web_progress_check")

    def test_progress_survives_a_killed_browser(self):
        b = self.open_browser()
        self.run_script(b, "levels/career_00", "&fresh=1")
        self.saved(b)
        b.kill()
        b.start()
        self.run_script(b, "web_progress_check")

    def test_a_damaged_store_is_kept_aside_and_the_game_starts_fresh(self):
        b = self.open_browser()
        self.run_script(b, "levels/career_00", "&fresh=1")
        self.saved(b)
        # The store's record in IndexedDB overwritten with bytes that are no store.
        b.driver.execute_async_script("""
            const done = arguments[0];
            const open = indexedDB.open('/data');
            open.onsuccess = () => {
              const db = open.result;
              const tx = db.transaction(['FILE_DATA'], 'readwrite');
              const files = tx.objectStore('FILE_DATA');
              const get = files.get('/data/prefs.sqlite3');
              get.onsuccess = () => {
                const entry = get.result;
                entry.contents = new TextEncoder().encode('not a store '.repeat(400));
                entry.timestamp = new Date();
                files.put(entry, '/data/prefs.sqlite3');
              };
              tx.oncomplete = () => { db.close(); done(); };
            };
        """)
        self.run_script(b, "web_fresh_check")
        names = b.js("return Module.FS.readdir('/data')")
        self.assertTrue(any(n.startswith("prefs.sqlite3.corrupt-") for n in names), names)
        self.assertTrue(any("moved" in line or "corrupt" in line for line in b.logs()), b.logs())
        # The set-aside copy is saved too, and the fresh store works across a reload.
        self.saved(b)
        self.run_script(b, "web_fresh_check")
        names = b.js("return Module.FS.readdir('/data')")
        self.assertTrue(any(n.startswith("prefs.sqlite3.corrupt-") for n in names), names)

    def test_progress_that_could_not_be_read_is_not_written_over(self):
        b = self.open_browser()
        self.run_script(b, "levels/career_00", "&fresh=1")
        self.saved(b)
        # The next start cannot read IndexedDB (its first open fails): that visit plays on a fresh
        # store, and nothing it writes may take the place of the progress saved before.
        failing = b.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            const open = IDBFactory.prototype.open;
            let failed = false;
            IDBFactory.prototype.open = function (...args) {
              if (!failed) {
                failed = true;
                throw new DOMException("the test's unreadable database", "UnknownError");
              }
              return open.apply(this, args);
            };
        """})
        self.run_script(b, "web_fresh_check")
        self.assertTrue(any("could not be read" in line for line in b.logs()), b.logs())
        self.assertEqual(b.js("const n = document.getElementById('notice');"
                              "return n.hidden ? '' : n.textContent"),
                         "Your saved progress could not be read: this visit is not saved")
        self.saved(b)
        b.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                 {"identifier": failing["identifier"]})
        self.run_script(b, "web_progress_check")

    # ---- a browser that cannot run it

    def test_a_browser_without_webgl2_is_told_so(self):
        b = self.open_browser()
        b.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            const real = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
              return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
            };
            delete window.WebGL2RenderingContext;
        """})
        self.load(b)
        b.wait_for(lambda: b.js("return !document.getElementById('problem').hidden"), 30,
                   "the message")
        text = b.js("return document.getElementById('problem-text').textContent")
        self.assertIn("WebGL 2", text)
        self.assertFalse(b.js("return !!document.querySelector('script[src=\"zephyran.js\"]')"),
                         "the game was loaded anyway")
        self.shot(b, "web-no-webgl2")

    # ---- what the page does as a browser page: a hidden tab, sound, pads, share, links, screen

    AUDIO_LOG = """
        // Every sound context the page makes, and the states it goes through.
        window.audioLog = [];
        const RealAudio = window.AudioContext;
        window.AudioContext = function (...args) {
          const ctx = new RealAudio(...args);
          window.audioLog.push("made " + ctx.state);
          ctx.addEventListener("statechange", () => window.audioLog.push(ctx.state));
          return ctx;
        };
        window.AudioContext.prototype = RealAudio.prototype;
        window.webkitAudioContext = window.AudioContext;
    """

    def inject(self, b, source):
        b.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def open_live(self, b, query="?fresh=1"):
        """The game without a script, at its main menu with the cover lifted."""
        self.load(b, query)
        self.wait_drawn(b)
        b.wait_for(lambda: self.game(b, "expect scene 1\nexpect inactive FadeImage")[0] == 0, 30,
                   "the main menu")

    def click_at(self, b, x, y):
        """The mouse moved over the point, pressed and let go, as a hand does it."""
        b.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        for kind in ("mousePressed", "mouseReleased"):
            b.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def click_object(self, b, name):
        x, y, w, h = self.rect(b, name)
        self.click_at(b, x + w / 2, y + h / 2)

    def key(self, b, key, code, down=True, up=True):
        for kind in (["keyDown"] if down else []) + (["keyUp"] if up else []):
            b.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
                "type": kind, "key": key, "code": code})

    def clock(self, b):
        """The level's clock as the HUD shows it, in seconds."""
        tree = self.expect(b, "print tree")
        match = re.search(r'^HUD/Timer/gameTimer .*"(\d+):(\d\d)"$', tree, re.M)
        self.assertTrue(match, "no clock on the HUD")
        return int(match.group(1)) * 60 + int(match.group(2))

    def test_sound_starts_only_with_the_players_first_key_or_touch(self):
        def key(b):
            self.key(b, "Shift", "ShiftLeft")

        def touch(b):
            self.touch(b, "touchStart", [(0, (3, 3))])
            self.touch(b, "touchEnd", [])

        for name, give, mobile in [("a key", key, False), ("a touch", touch, True)]:
            with self.subTest(name):
                b = self.open_browser(width=900, height=600, mobile=mobile)
                self.inject(b, self.AUDIO_LOG)
                self.run_script(b, "web_menu", "&fresh=1")
                time.sleep(0.5)
                self.assertEqual(b.js("return window.audioLog"), [],
                                 "sound was set up before the player did anything")
                give(b)
                b.wait_for(lambda: "running" in " ".join(b.js("return window.audioLog")), 10,
                           "the sound to start after " + name)
                self.expect(b, "expect scene 1")

    def test_a_hidden_tab_stands_still_and_goes_on_when_shown(self):
        b = self.open_browser()
        self.inject(b, self.AUDIO_LOG)
        self.run_script(b, "web_level_started", "&fresh=1")
        self.key(b, "Shift", "ShiftLeft")  # the player's first key starts the sound
        b.wait_for(lambda: "running" in " ".join(b.js("return window.audioLog")), 10, "sound")
        game_tab = b.driver.current_window_handle
        before = self.clock(b)
        b.driver.switch_to.new_window("tab")  # the game's tab is hidden behind another
        time.sleep(4)
        b.driver.switch_to.window(game_tab)
        self.assertEqual(b.js("return document.visibilityState"), "visible")
        after_hidden = self.clock(b)
        self.assertLessEqual(before - after_hidden, 1,
                             "the clock ran on while the tab was hidden")
        log = b.js("return window.audioLog")
        self.assertIn("suspended", log[log.index("running"):], "the sound went on while hidden")
        b.wait_for(lambda: b.js("return window.audioLog")[-1] == "running", 10,
                   "the sound to come back")
        self.expect(b, "expect timescale 1")
        time.sleep(4)
        self.assertGreaterEqual(after_hidden - self.clock(b), 2,
                                "the clock did not go on once the tab was shown")

    def test_a_gamepads_trigger_drives_the_bus_and_its_motors_run_at_the_door(self):
        b = self.open_browser()
        # A pad as the Gamepad API shows one (standard mapping), which the test presses.
        self.inject(b, """
            const button = () => ({pressed: false, touched: false, value: 0});
            window.fakePad = {id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true,
                              mapping: "standard", timestamp: 1, axes: [0, 0, 0, 0],
                              buttons: Array.from({length: 17}, button),
                              vibrationActuator: {type: "dual-rumble", playEffect: (kind, e) => {
                                window.rumbles.push([kind, e.strongMagnitude, e.weakMagnitude,
                                                     e.duration]);
                                return Promise.resolve("complete");
                              }}};
            window.rumbles = [];
            navigator.getGamepads = () => [window.fakePad, null, null, null];
            window.pressPad = (i, down) => {
              fakePad.buttons[i] = {pressed: down, touched: down, value: down ? 1 : 0};
              fakePad.timestamp += 1;
            };
        """)
        self.run_script(b, "web_level_started", "&fresh=1")
        # The browser reports a pad once a button of it is pressed; the game takes the pad on its
        # next frames, and the player's next press drives.
        b.js("const e = new Event('gamepadconnected'); e.gamepad = fakePad;"
             "window.dispatchEvent(e)")
        b.driver.execute_async_script("""
            const done = arguments[0];
            let n = 0;
            (function next() { if (++n > 5) done(); else requestAnimationFrame(next); })();
        """)
        b.js("pressPad(7, true)")  # the right trigger
        b.wait_for(lambda: self.game(b, "expect speed above 5")[0] == 0, 30,
                   "the bus to drive off on the pad's trigger")
        b.js("pressPad(7, false)")
        self.assertEqual(b.js("return window.rumbles"), [], "the pad rumbled on its own")
        # At the first stop the pad's A presses OPEN DOOR, and the door's hiss runs its motors.
        self.expect(b, "driveto CareerLevel0/Stop1/Trigger\nuntil active openDoorPanel timeout 10")
        b.js("pressPad(0, true)")
        b.wait_for(lambda: b.js("return window.rumbles.length"), 10, "the pad to rumble")
        b.js("pressPad(0, false)")
        kind, heavy, light, duration = b.js("return window.rumbles[0]")
        self.assertEqual(kind, "dual-rumble")
        self.assertGreater(light, heavy, "the door's hiss is a light motor's rumble")
        self.assertGreater(duration, 0)

    def test_share_copies_the_text_without_the_web_share_api_and_hands_it_over_with_it(self):
        shared = {}
        for case, source in [
            ("no Web Share API", """
                delete Navigator.prototype.share;
                window.handedOver = [];
                const write = navigator.clipboard.writeText.bind(navigator.clipboard);
                navigator.clipboard.writeText = (text) => {
                  window.handedOver.push(text);
                  return write(text).catch(() => {});
                };"""),
            ("the Web Share API", """
                window.handedOver = [];
                navigator.share = (data) => {
                  window.handedOver.push(data.text);
                  return Promise.resolve();
                };""")]:
            with self.subTest(case):
                b = self.open_browser()
                self.inject(b, source)
                self.open_live(b)
                self.click_object(b, "op:OnAndroidTextSharingClick")
                b.wait_for(lambda: b.js("return window.handedOver.length"), 10, "the share")
                shared[case] = b.js("return window.handedOver")
                self.assertEqual(len(shared[case]), 1)
                self.assertTrue(shared[case][0].strip(), "an empty text was shared")
                notice = b.js("const n = document.getElementById('notice');"
                              "return n.hidden ? null : n.textContent")
                if case == "no Web Share API":
                    b.wait_for(lambda: b.js("return !document.getElementById('notice').hidden"),
                               10, "the notice of the copy")
                    self.assertEqual(b.js("return document.getElementById('notice').textContent"),
                                     "Copied to the clipboard")
                    self.shot(b, "web-share-copied")
                else:
                    self.assertIsNone(notice, "a copy was reported beside the share sheet")
        self.assertEqual(shared["no Web Share API"], shared["the Web Share API"])

    def test_a_link_opens_in_a_new_tab_and_the_game_stays(self):
        b = self.open_browser()
        self.open_live(b)
        game_url = b.driver.current_url

        def pages():
            return [t["url"] for t in b.driver.execute_cdp_cmd("Target.getTargets", {})
                    ["targetInfos"] if t["type"] == "page"]

        self.assertEqual(len(pages()), 1)
        self.click_object(b, "op:MoreGames")
        b.wait_for(lambda: len(pages()) == 2, 10, "a new tab")
        b.wait_for(lambda: any("zephyran.example/games" in u for u in pages()), 10,
                   "the new tab to be given the games page")
        self.assertEqual(b.driver.current_url, game_url)
        self.expect(b, "expect scene 1")

    def test_a_phone_held_across_the_scene_is_asked_to_turn_it(self):
        def cover(b):
            return b.js("const r = document.getElementById('rotate');"
                        "return getComputedStyle(r).display === 'none' ? null : r.textContent.trim()")

        def hold(b, width, height):
            b.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 2, "mobile": True})

        b = self.open_browser(width=390, height=844, mobile=True)
        self.run_script(b, "web_menu", "&fresh=1")
        hold(b, 390, 844)
        b.wait_for(lambda: cover(b), 10, "the cover over the upright bus game")
        self.assertEqual(cover(b), "Please rotate your device")
        self.shot(b, "web-rotate-cover")
        hold(b, 844, 390)
        b.wait_for(lambda: cover(b) is None, 10, "the cover to go once the phone is turned")
        # The puzzle is played upright: no cover then.
        self.run_script(b, "menu_puzzle_entry", "&fresh=1")
        hold(b, 390, 844)
        b.wait_for(lambda: b.js("return document.body.dataset.scene") == "portrait", 10,
                   "the puzzle's upright screen")
        self.assertIsNone(cover(b))

    def test_a_finger_on_the_upright_puzzles_buttons_reaches_the_game_not_the_page(self):
        b = self.open_browser(width=390, height=844, mobile=True)
        self.run_script(b, "web_puzzle_level", "&fresh=1")
        b.wait_for(lambda: b.js("return document.body.dataset.scene") == "portrait", 10,
                   "the puzzle's upright screen")
        self.shot(b, "web-puzzle-upright")
        # Every part of each button, its corners too, is the game's: the page's own full-screen
        # button lies over none of them.
        for op in ["pasuepanel", "Undo", "restartgmae"]:
            x, y, w, h = self.rect(b, "op:" + op)
            for fx in (0.05, 0.5, 0.95):
                for fy in (0.05, 0.5, 0.95):
                    px, py = x + w * fx, y + h * fy
                    under = b.js("const e = document.elementFromPoint(arguments[0], arguments[1]);"
                                 "return e && (e.id || e.tagName)", px, py)
                    self.assertEqual(under, "canvas", "%s at (%.0f, %.0f) is under %s" %
                                     (op, px, py, under))
        # A finger on the pause button's corner by the screen's edge pauses the level.
        x, y, w, h = self.rect(b, "op:pasuepanel")
        self.touch(b, "touchStart", [(0, (x + w * 0.9, y + h * 0.1))])
        self.touch(b, "touchEnd", [])
        b.wait_for(lambda: self.game(b, "expect active PausePanel")[0] == 0, 10, "the pause panel")
        self.assertFalse(b.js("return !!document.fullscreenElement"))

    def test_the_full_screen_button_fills_the_screen_and_gives_it_back(self):
        b = self.open_browser()
        self.run_script(b, "web_menu", "&fresh=1")

        def press_button():
            x, y = b.js("const r = document.getElementById('fullscreen').getBoundingClientRect();"
                        "return [r.x + r.width / 2, r.y + r.height / 2]")
            self.click_at(b, x, y)

        def canvas_size():
            """The canvas's size on the page and in its own pixels."""
            return b.js("const c = document.getElementById('canvas'), r = c.getBoundingClientRect();"
                        "return [r.width, r.height, c.width, c.height]")

        windowed = canvas_size()
        density = windowed[2] / windowed[0]  # the canvas's pixels to the page's

        def fills_the_screen():
            w, h, pw, ph = canvas_size()
            screen_w, inner_w, inner_h = b.js("return [screen.width, innerWidth, innerHeight]")
            # The game's drawing follows, as densely as before.
            return (inner_w == screen_w and [w, h] == [inner_w, inner_h] and
                    [pw, ph] == [round(w * density), round(h * density)])

        self.assertFalse(fills_the_screen(), "the window already fills the screen")
        press_button()
        b.wait_for(lambda: b.js("return !!document.fullscreenElement"), 10, "full screen")
        b.wait_for(fills_the_screen, 10, "the game to fill the screen")
        self.shot(b, "web-full-screen")
        self.expect(b, "expect scene 1")
        press_button()
        b.wait_for(lambda: b.js("return !document.fullscreenElement"), 10, "full screen to end")
        b.wait_for(lambda: canvas_size() == windowed, 10, "the canvas's own size back")

    def test_low_quality_draws_a_quarter_of_the_pixels_and_medium_every_one(self):
        b = self.open_browser()
        self.run_script(b, "web_menu", "&fresh=1")

        def density():
            """The canvas's pixels along each side for each of the device's."""
            return b.js("const c = document.getElementById('canvas');"
                        "return c.width / c.getBoundingClientRect().width / devicePixelRatio")

        self.assertAlmostEqual(density(), 0.5, delta=0.01)
        self.assertGreater(len(colours(self.shot(b, "web-menu-low"))), 20)
        self.click_object(b, "MainPanel/SettingsButton")
        b.wait_for(lambda: self.game(b, "expect active settingPanel")[0] == 0, 10, "settings")
        self.click_object(b, "settingPanel/Box/Quality/medquality")
        b.wait_for(lambda: abs(density() - 1) < 0.01, 10, "every pixel at medium")
        self.expect(b, "expect pref quality 2")
        self.shot(b, "web-settings-medium")

    def test_a_person_script_plays_a_career_level_in_the_page(self):
        b = self.open_browser()
        self.run_script(b, "person/door_career_01", "&fresh=1", timeout=500)
        self.expect(b, "expect active levelWinPanel")
        self.shot(b, "web-person-career-1")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    PAGE, SHOTS = sys.argv[1], sys.argv[2]
    if not os.path.isfile(os.path.join(PAGE, "zephyran.wasm")):
        print("skipped: no web page in %s (cmake --build --preset web builds it)" % PAGE)
        sys.exit(77)
    try:
        import selenium  # noqa: F401
    except ImportError:
        print("skipped: no python3-selenium")
        sys.exit(77)
    if not (shutil.which("chromium") and shutil.which("chromedriver")):
        print("skipped: no chromium or chromedriver")
        sys.exit(77)
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
