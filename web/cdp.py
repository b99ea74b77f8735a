"""A small client of the DevTools protocol for the browser test: starts the system's Chromium
headless (SwiftShader for WebGL 2), talks to one page over a WebSocket (Debian's
python3-websocket) and keeps every console line and uncaught exception."""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket


def find_chromium():
    for name in (os.environ.get("SEXTET_CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise SystemExit("browser test: no chromium on PATH (scripts/deps.sh web-test installs Debian's)")


class Browser:
    def __init__(self, width, height, extra_flags=()):
        self.profile = tempfile.mkdtemp(prefix="sextet-chromium-")
        flags = [
            "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
            "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-quic", "--disable-extensions", "--mute-audio", "--remote-debugging-port=0",
            "--remote-allow-origins=*", f"--window-size={width},{height}", f"--user-data-dir={self.profile}",
            *extra_flags,
        ]
        # Chromium refuses to start as root without this; nobody else gets it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.process = subprocess.Popen([find_chromium(), *flags, "about:blank"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise SystemExit("browser test: chromium did not start")
            time.sleep(0.05)
        port = int(open(port_file).read().split()[0])
        pages = []
        while not pages and time.time() < deadline:
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as r:
                pages = [t for t in json.load(r) if t["type"] == "page"]
        self.ws = websocket.create_connection(pages[0]["webSocketDebuggerUrl"], timeout=60)
        self.next_id = 0
        self.console = []      # (level, text)
        self.exceptions = []   # text
        for domain in ("Page", "Runtime", "Log"):
            self.call(f"{domain}.enable")

    def _event(self, message):
        method, params = message.get("method"), message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append((params.get("type"), text))
        elif method == "Runtime.exceptionThrown":
            d = params["exceptionDetails"]
            self.exceptions.append(d.get("exception", {}).get("description") or d.get("text", "exception"))
        elif method == "Log.entryAdded":
            e = params["entry"]
            self.console.append((e["level"], f"{e.get('source')}: {e.get('text')} {e.get('url', '')}"))

    def call(self, method, **params):
        self.next_id += 1
        me = self.next_id
        self.ws.send(json.dumps({"id": me, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == me:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._event(message)

    def pump(self, seconds):
        """Lets the page run for `seconds`, taking the events that come meanwhile."""
        end = time.time() + seconds
        while time.time() < end:
            self.evaluate("0")
            time.sleep(min(0.05, max(0.0, end - time.time())))

    def evaluate(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError(f"evaluate {expression!r}: {r['exceptionDetails'].get('text')}")
        return r.get("result", {}).get("value")

    def wait_for(self, expression, seconds):
        end = time.time() + seconds
        while time.time() < end:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.1)
        return None

    def touch(self, kind, points):
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)])

    def tap(self, x, y, hold=0.08):
        self.touch("touchStart", [(x, y)])
        self.pump(hold)
        self.touch("touchEnd", [])
        self.pump(0.05)

    def swipe(self, x0, y0, x1, y1, seconds=0.25, steps=8):
        self.touch("touchStart", [(x0, y0)])
        for i in range(1, steps + 1):
            t = i / steps
            self.pump(seconds / steps)
            self.touch("touchMove", [(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)])
        self.touch("touchEnd", [])
        self.pump(0.05)

    def hold(self, points, seconds):
        self.touch("touchStart", points)
        self.pump(seconds)
        self.touch("touchEnd", [])
        self.pump(0.05)

    def key(self, key, code, keycode):
        for kind in ("rawKeyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code, windowsVirtualKeyCode=keycode)
            self.pump(0.05)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)
