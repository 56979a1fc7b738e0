"""The page in Debian's headless Chromium, for the web tests and the web bench.

Serves a page folder on 127.0.0.1 (an ephemeral port, this process only) and drives
Chromium through chromium-driver with Debian's python3-selenium: nothing is downloaded.
Chromium draws WebGL 2 with SwiftShader, its software renderer.
"""
import contextlib
import importlib.util
import os
import shutil
import subprocess
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

_ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
_spec = importlib.util.spec_from_file_location("serve_page", os.path.join(_ROOT, "tools", "web", "serve.py"))
serve_page = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(serve_page)

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"
DRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"


@contextlib.contextmanager
def serve(folder):
    """Yields the address of `folder` served on 127.0.0.1 (an ephemeral port)."""
    server = serve_page.make_server(folder)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d/" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


def options(profile, width=1280, height=720, mobile=False, flags=()):
    o = webdriver.ChromeOptions()
    o.binary_location = CHROMIUM
    for flag in ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--no-first-run", "--no-default-browser-check",
                 "--disable-default-apps", "--disable-extensions", "--mute-audio",
                 "--autoplay-policy=no-user-gesture-required",
                 "--disable-features=Translate,MediaRouter,OptimizationHints",
                 "--user-data-dir=" + profile, "--window-size=%d,%d" % (width, height),
                 *flags]:
        o.add_argument(flag)
    if os.geteuid() == 0:
        o.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
    o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    if mobile:
        o.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": width, "height": height, "pixelRatio": 2, "touch": True}})
    return o


class Browser:
    """One Chromium with its own profile folder (kept across `restart` and `kill`)."""

    def __init__(self, width=1280, height=720, mobile=False, profile=None, flags=()):
        self.flags = flags
        self._own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="zephyran-chromium-")
        self.width, self.height, self.mobile = width, height, mobile
        self.driver = None
        self.console = []
        self.start()

    def start(self):
        service = Service(executable_path=DRIVER, log_output=os.devnull) \
            if "log_output" in Service.__init__.__code__.co_varnames else \
            Service(executable_path=DRIVER, log_path=os.devnull)
        self.driver = webdriver.Chrome(service=service, options=options(
            self.profile, self.width, self.height, self.mobile, self.flags))
        self.driver.set_page_load_timeout(120)
        self.driver.set_script_timeout(600)

    def quit(self):
        if self.driver:
            with contextlib.suppress(Exception):
                self.driver.quit()
            self.driver = None

    def kill(self):
        """Ends Chromium at once, as a crash or a killed tab would: no clean shutdown."""
        pid = self.driver.service.process.pid
        # Chromium's own processes are the driver's children.
        children = subprocess.run(["pgrep", "-P", str(pid)], capture_output=True, text=True)
        for line in children.stdout.split():
            with contextlib.suppress(ProcessLookupError):
                os.kill(int(line), 9)
        with contextlib.suppress(Exception):
            self.driver.service.stop()
        self.driver = None

    def close(self):
        self.quit()
        if self._own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def logs(self):
        """Console lines so far (each call adds the new ones to self.console)."""
        with contextlib.suppress(Exception):
            for entry in self.driver.get_log("browser"):
                self.console.append(entry["message"])
        return self.console

    def wait_for(self, condition, timeout=120, what="the page"):
        end = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > end:
                raise AssertionError("timed out waiting for %s; console:\n%s" %
                                     (what, "\n".join(self.logs()[-30:])))
            time.sleep(0.1)

    def js(self, code, *args):
        return self.driver.execute_script(code, *args)

    def screenshot(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.driver.save_screenshot(path)
        return path
