#!/usr/bin/python3
"""The web build in a real browser: headless Chromium (SwiftShader's WebGL 2) loads the built
page from a real sextet-server on loopback (its board in a temporary SQLite file) and is played
by touch events only. It waits for the menu, opens every game from the carousel, plays a few
seconds of each with taps, swipes and a two-finger hold, takes a screenshot of each scene,
checks that the best score reached the server's board and the app reads its rank there, and
that a best score made in one page load is still there after a reload. Any console error or
uncaught exception fails it.

    web/browser_test.py --dist build-web/dist --server build/server/sextet-server [--shots DIR]
    web/browser_test.py --dist build-web/dist --bench      (figures, no checks)
"""

import argparse
import functools
import gzip
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402

WIDTH, HEIGHT = 540, 960
GAMES = ["Brakka", "Tollamo", "Vindrel", "Dovrak", "Numora", "Lintaro"]
# Places on the 540x960 menu, in CSS pixels.
PLAY = (270, 846)
ACCEPT_PRIVACY = (270, 683)
CAROUSEL_FROM, CAROUSEL_TO = (270, 600), (270, 350)   # one box up: the next game


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


def start_board_server(binary, folder, dist):
    """sextet-server on a free loopback port, serving the page and its board."""
    proc = subprocess.Popen([binary, "--listen", "127.0.0.1:0", "--db", f"sqlite:{folder}/board.sqlite",
                             "--web", dist, "--quiet"], stdout=subprocess.PIPE, text=True)
    line = proc.stdout.readline().strip()
    if "listening on " not in line:
        proc.kill()
        raise SystemExit(f"browser test: sextet-server did not start ({line!r})")
    return proc, line.split("listening on ", 1)[1] + "/"


def server_board(url, board):
    with urllib.request.urlopen(f"{url}v1/boards/{board}?top=10&period=all", timeout=5) as r:
        return json.loads(r.read())


NUMORA_BOARD = "sextet.numora.best_score"


def board_reached(page, url, best, shots):
    """The best score made in the page reaches the server through the page's fetch, and the
    app reads its rank back from there, as the leaderboard overlay shows it."""
    b, found = page.b, []
    if not b.wait_for("Module._sextet_pending_posts() === 0", 20):
        found.append(f"{b.evaluate('Module._sextet_pending_posts()')} posts still wait for the server")
    scores = [e.get("score") for e in server_board(url, NUMORA_BOARD).get("entries", [])]
    if best not in scores:
        found.append(f"the server's board holds {scores}, not the best score {best}")
    b.evaluate(f"Module.ccall('sextet_ask_online_rank', null, ['string'], ['{NUMORA_BOARD}']); 0")
    b.wait_for("UTF8ToString(Module._sextet_online_rank()) !== ''", 10)
    rank = b.evaluate("UTF8ToString(Module._sextet_online_rank())")
    if rank != "1":
        found.append(f"the app read the rank {rank!r} from the server, not 1")
    b.evaluate(f"Module.ccall('sextet_show_leaderboard', null, ['string'], ['{NUMORA_BOARD}']); 0")
    b.pump(2.0)
    b.screenshot(os.path.join(shots, "leaderboard-online.png"))
    b.key("Escape", "Escape", 27)
    b.pump(0.5)
    found += problems(b)
    print(f"leaderboard: best {best} on the server's board, rank {rank}" if not found else "leaderboard: not reached")
    return found


class Page:
    def __init__(self, browser, url):
        self.b, self.url = browser, url
        browser.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1, mobile=True)
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def open(self, query=""):
        self.b.call("Page.navigate", url=self.url + query)
        first = self.b.wait_for("window.sextetFirstFrameMs", 90)
        if not first:
            raise AssertionError("no first frame within 90 s")
        return first

    def scene(self):
        return self.b.evaluate("Module._sextet_scene ? UTF8ToString(Module._sextet_scene()) : ''")

    def best(self):
        return json.loads(self.b.evaluate("UTF8ToString(Module._sextet_best_scores())"))

    def wait_scene(self, name, seconds=20):
        end = time.time() + seconds
        while time.time() < end:
            if self.scene() == name:
                return True
            self.b.pump(0.2)
        return False


# Taps a game needs before play (Lintaro's how-to card) and on its own pieces.
OPENING = {"Lintaro": [(270, 568), (200, 420), (270, 420), (340, 420), (270, 500)]}


def play(b, game):
    """A few seconds of taps, swipes and a two-finger hold, the same for every game."""
    for x, y in OPENING.get(game, []):
        b.tap(x, y)
        b.pump(0.4)
    b.tap(270, 480)
    b.pump(0.5)
    b.tap(270, 700)
    b.pump(0.5)
    for _ in range(2):
        b.swipe(120, 650, 420, 650)
        b.swipe(420, 650, 120, 650)
    b.swipe(270, 700, 270, 300)
    b.swipe(270, 300, 270, 700)
    b.hold([(135, 800), (405, 800)], 1.2)
    b.hold([(100, 820)], 0.6)
    b.hold([(440, 820)], 0.6)
    b.tap(270, 480)
    b.pump(0.5)


def numora_moves(b, count):
    moves = [((270, 400), (270, 700)), ((120, 550), (420, 550)), ((270, 700), (270, 400)), ((420, 550), (120, 550))]
    for i in range(count):
        (x0, y0), (x1, y1) = moves[i % 4]
        b.swipe(x0, y0, x1, y1, seconds=0.15, steps=4)
        b.pump(0.15)


def back_to_menu(page):
    for _ in range(3):
        page.b.key("Escape", "Escape", 27)
        if page.wait_scene("MainMenu", 4):
            return True
    return False


def problems(b):
    found = [f"console {level}: {text}" for level, text in b.console if level in ("error", "assert")]
    found += [f"uncaught: {text}" for text in b.exceptions]
    return found


def cover_text(b):
    return b.evaluate("document.getElementById('cover').classList.contains('gone') ? '' : "
                      "document.getElementById('status').textContent")


def screen_follows(b, shots):
    """A phone of 390x844 points at three pixels a point: the canvas takes the viewport at a
    ratio of 2 at most, and follows a rotation."""
    found = []
    for w, h, name in ((390, 844, "phone-portrait"), (844, 390, "phone-landscape")):
        b.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=3, mobile=True)
        b.pump(1.5)
        size = b.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]")
        if size != [2 * w, 2 * h]:
            found.append(f"at {w}x{h} points the canvas is {size[0]}x{size[1]} pixels, not {2 * w}x{2 * h}")
        b.screenshot(os.path.join(shots, f"{name}.png"))
    b.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1, mobile=True)
    b.pump(1.0)
    print("screen: the canvas follows the viewport and its rotation" if not found else "screen: does not follow")
    return found


def context_loss(b, shots):
    """The browser takes the GL context back: the page says so and, when it comes back, asks
    for a reload rather than showing a frozen canvas."""
    found = []
    b.evaluate("window.sextetLose = document.getElementById('canvas').getContext('webgl2')"
               ".getExtension('WEBGL_lose_context'); sextetLose.loseContext(); 0")
    b.pump(1.0)
    if "taken back" not in (cover_text(b) or ""):
        found.append(f"a lost context showed {cover_text(b)!r}")
    b.screenshot(os.path.join(shots, "context-lost.png"))
    b.evaluate("sextetLose.restoreContext(); 0")
    b.pump(1.0)
    if "start again" not in (cover_text(b) or "") or not b.evaluate("!!document.getElementById('reload')"):
        found.append(f"a restored context showed {cover_text(b)!r} without a reload button")
    found += problems(b)
    print("context loss: the page said so" if not found else "context loss: not handled")
    return found


def since(b, mark, levels=("error", "assert")):
    return [text for level, text in b.console[mark:] if level in levels]


# The first IndexedDB open of the page fails, as private modes and full or broken storage do.
REFUSE_STORAGE = """(function () {
  var open = IDBFactory.prototype.open, refused = false;
  IDBFactory.prototype.open = function () {
    if (!refused) { refused = true; throw new DOMException('refused by the test', 'SecurityError'); }
    return open.apply(this, arguments);
  };
})();"""


def storage_refused(page, before):
    """Storage refused as the page loads: one line, the game plays with defaults, and what the
    browser kept is still there afterwards (a later save must not write over it)."""
    b, found = page.b, []
    mark = len(b.console)
    script = b.call("Page.addScriptToEvaluateOnNewDocument", source=REFUSE_STORAGE)["identifier"]
    page.open()
    if not page.wait_scene("MainMenu"):
        found.append("with storage refused the menu did not open")
    b.pump(1.0)
    b.tap(*ACCEPT_PRIVACY)   # asked again: the profile could not be read
    b.pump(1.0)
    b.tap(*PLAY)
    page.wait_scene("Game_Brakka")
    b.pump(1.5)
    play(b, "Brakka")   # saves made while storage is refused
    back_to_menu(page)
    b.pump(1.0)
    lines = [t for t in since(b, mark, ("warning",)) if "storage:" in t]
    if len(lines) != 1 or "could not be loaded" not in lines[0]:
        found.append(f"with storage refused the page said {lines}")
    found += [f"with storage refused: {t}" for t in since(b, mark)]
    b.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
    page.open()
    page.wait_scene("MainMenu")
    b.pump(1.0)
    if page.best() != before:
        found.append(f"a page that could not read the storage wrote over it: {before} -> {page.best()}")
    print("storage refused: one line, played on, nothing lost" if not found else "storage refused: mishandled")
    return found


# A saved file the app wrote, its damage, and the one line the app says about it.
DAMAGED = [("/data/usrData33", "[error] loading error /data/usrData33", lambda best: best["numora4"] == 0),
           ("/data/prefs.json", "[error] damaged preference file /data/prefs.json", lambda best: True)]


def damaged_files(page):
    """A damaged saved file in the browser's storage: the desktop's one line, defaults, the
    refused bytes kept beside it."""
    b, found = page.b, []
    for path, said, defaults in DAMAGED:
        garbage = "[1,2,3 not what was saved"
        b.evaluate(f"FS.writeFile('{path}', {json.dumps(garbage)}); Module.sextetSync(); 0")
        b.wait_for("Module.sextetSyncIdle()", 10)
        mark = len(b.console)
        page.open()
        if not page.wait_scene("MainMenu"):
            found.append(f"{path} damaged: the menu did not open")
        b.wait_for("Module.sextetSyncIdle()", 10)
        b.pump(1.0)
        errors = since(b, mark)
        if len(errors) != 1 or not errors[0].startswith(said):
            found.append(f"{path} damaged: the page said {errors}")
        kept = b.evaluate(f"(function () {{ try {{ return FS.readFile('{path}.damaged', {{encoding: 'utf8'}}); }}"
                          f" catch (e) {{ return null; }} }})()")
        if not defaults(page.best()):
            found.append(f"{path} damaged: the game did not start from the defaults ({page.best()})")
        if kept != garbage:
            found.append(f"{path} damaged: its bytes were not kept ({kept!r})")
        # The next case starts from a missing file: the defaults of a first start.
        b.evaluate(f"['{path}', '{path}.damaged'].forEach(function (p) {{ try {{ FS.unlink(p); }} catch (e) {{}} }});"
                   " Module.sextetSync(); 0")
        b.wait_for("Module.sextetSyncIdle()", 10)
    print("damaged saves: one line each, defaults, bytes kept" if not found else "damaged saves: mishandled")
    return found


def without_webgl2(url, shots):
    """A browser without WebGL 2 gets a clear message, not a blank page."""
    b = Browser(WIDTH, HEIGHT, extra_flags=("--disable-webgl2",))
    try:
        b.call("Page.navigate", url=url)
        b.pump(2.0)
        text = cover_text(b) or ""
        b.screenshot(os.path.join(shots, "no-webgl2.png"))
        found = [] if "needs WebGL 2" in text else [f"without WebGL 2 the page showed {text!r}"]
        found += problems(b)
    finally:
        b.close()
    print("without WebGL 2: the page said so" if not found else "without WebGL 2: no message")
    return found


def run_test(url, shots):
    os.makedirs(shots, exist_ok=True)
    failures = []
    b = Browser(WIDTH, HEIGHT)
    try:
        page = Page(b, url)
        first = page.open()
        print(f"first frame {first:.0f} ms after navigation")
        if not page.wait_scene("MainMenu"):
            raise AssertionError(f"the menu did not open (scene {page.scene()!r})")
        b.pump(1.0)
        b.screenshot(os.path.join(shots, "menu-privacy.png"))
        b.tap(*ACCEPT_PRIVACY)
        b.pump(1.0)
        b.screenshot(os.path.join(shots, "menu.png"))
        for index, game in enumerate(GAMES):
            if index > 0:
                b.swipe(*CAROUSEL_FROM, *CAROUSEL_TO, seconds=0.3)
                b.pump(1.2)
            b.tap(*PLAY)
            if not page.wait_scene(f"Game_{game}"):
                failures.append(f"{game}: PLAY opened {page.scene()!r}")
                back_to_menu(page)
                continue
            b.pump(1.5)
            if game == "Numora":
                numora_moves(b, 24)
            else:
                play(b, game)
            b.screenshot(os.path.join(shots, f"{game.lower()}.png"))
            print(f"{game}: played, screenshot taken")
            if not back_to_menu(page):
                failures.append(f"{game}: Escape did not lead back to the menu (scene {page.scene()!r})")
                page.open()
                page.wait_scene("MainMenu")
            b.pump(1.0)
        before = page.best()
        b.wait_for("Module.sextetSyncIdle()", 10)   # the last save's sync into the browser's storage
        print(f"best scores before the reload: {before}")
        if before["numora4"] <= 0:
            failures.append("Numora made no best score to keep")
        failures += board_reached(page, url, before["numora4"], shots)
        page.open()
        page.wait_scene("MainMenu")
        b.pump(1.0)
        after = page.best()
        print(f"best scores after the reload: {after}")
        if after != before:
            failures.append(f"the best scores changed over a reload: {before} -> {after}")
        b.screenshot(os.path.join(shots, "menu-after-reload.png"))
        failures += screen_follows(b, shots)
        failures += problems(b)
        failures += storage_refused(page, before)
        failures += damaged_files(page)
        b.console.clear()
        failures += context_loss(b, shots)
    finally:
        b.close()
    failures += without_webgl2(url, shots)
    for f in failures:
        print(f"FAIL {f}")
    print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


def frames_for(b, seconds):
    b.evaluate("window.sextetFrames = {count: 0, ms: 0}")
    start = time.time()
    b.pump(seconds)
    elapsed = time.time() - start
    f = b.evaluate("window.sextetFrames")
    return f["count"] / elapsed, f["ms"] / max(1, f["count"])


def run_bench(url, dist):
    b = Browser(WIDTH, HEIGHT)
    rows = []
    try:
        page = Page(b, url)
        b.call("Page.navigate", url=url + "floor.html")
        b.pump(1.5)
        floor_fps, floor_ms = frames_for(b, 5)
        first = page.open()
        page.wait_scene("MainMenu")
        for scene in ["MainMenu"] + [f"Game_{g}" for g in GAMES]:
            page.open(f"?scene={scene}&seed=7")
            b.pump(1.5)
            fps, ms = frames_for(b, 5)
            rows.append((scene, fps, ms))
    finally:
        b.close()
    raw = sum(os.path.getsize(os.path.join(dist, f)) for f in os.listdir(dist))
    packed = sum(len(gzip.compress(open(os.path.join(dist, f), "rb").read(), 9)) for f in os.listdir(dist))
    print(f"page: {raw / 1e6:.2f} MB as built, {packed / 1e6:.2f} MB gzip-compressed (target <= 6 MB)")
    print(f"first menu frame: {first:.0f} ms after navigation (target <= 2000 ms)")
    print(f"floor (a cleared WebGL 2 canvas): {floor_fps:.1f} fps, {floor_ms:.2f} ms of script a frame")
    print(f"{'scene':16} {'fps':>6} {'ms/frame':>9} {'of floor':>9}")
    for scene, fps, ms in rows:
        print(f"{scene:16} {fps:6.1f} {ms:9.2f} {fps / max(floor_fps, 1e-6):9.2f}")
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dist", required=True)
    ap.add_argument("--shots", default="")
    ap.add_argument("--server", default="", help="sextet-server, which serves the page and its board")
    ap.add_argument("--bench", action="store_true")
    args = ap.parse_args()
    dist = os.path.abspath(args.dist)
    if not os.path.exists(os.path.join(dist, "index.html")):
        raise SystemExit(f"browser test: no page in {dist} (make web)")
    if args.bench:
        server, url = serve(dist)
        try:
            return run_bench(url, dist)
        finally:
            server.shutdown()
    if not args.server:
        raise SystemExit("browser test: --server names sextet-server, which serves the page and its board")
    with tempfile.TemporaryDirectory(prefix="sextet-browser-") as folder:
        proc, url = start_board_server(args.server, folder, dist)
        try:
            return run_test(url, args.shots or os.path.join(os.path.dirname(dist), "shots"))
        finally:
            proc.terminate()
            proc.wait(10)


if __name__ == "__main__":
    sys.exit(main())
