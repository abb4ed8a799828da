#!/usr/bin/env python3
"""A stand-in for the program's phone server, to try the pages in resources/remote/ in a browser.

It serves the view page at /v/<view token> and the control page at /c/<control token>, their
event streams at .../events (one state a second while the timer runs, and one at every change),
and the control page's commands at /api/... with the same answers as the program: 200 and the new
state, 400/403 and {"error": ...}. The timer is a fake one that ticks once a second.

    python3 tests/remote/fake_server.py [--port 8765] [--scenario running]

Scenarios set the state it starts in: none, running, paused, hidden, warning, overtime, count-up,
dark (digits in a dark colour), lost (the event stream ends after one state and the server then
refuses it).

Two pages help a headless browser, which takes its picture or its copy of the page at the page's
load event: /shot?page=<path>&wait=<ms> shows the page in a frame and does not finish loading
before the wait is over, and /selftest/<control token> drives the control page in a frame and
finishes loading when it has listed what it checked (tests/remote/screenshot_pages.sh uses both).
"""

import argparse
import html
import json
import re
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

PAGES = Path(__file__).resolve().parents[2] / "resources" / "remote"
HERE = Path(__file__).resolve().parent

COLOURS = {"normal": "#FFFFFF", "warning": "#FFC107", "alarm": "#FF5722", "overtime": "#FF1744"}
TIME_UP_MESSAGE = "时间到，请准备结束发言"
# The smallest picture: what the waiting requests below answer with.
PIXEL = bytes.fromhex("47494638396101000100800000000000ffffff21f90401000000002c000000000100010000"
                      "02024401003b")
SHOT_PAGE = """<!DOCTYPE html><meta charset="utf-8"><style>html, body {{ margin: 0; height: 100%; }}
iframe {{ display: block; width: 100vw; height: 100vh; border: 0; }}</style>
<iframe src="{page}"></iframe><img src="/delay/{wait}" alt="" hidden>"""


def clock_text(seconds):
    """The digits as the desktop shows them: mm:ss, h:mm:ss from an hour on, "-" in overtime."""
    sign = "-" if seconds < 0 else ""
    seconds = abs(seconds)
    hours, rest = divmod(seconds, 3600)
    if hours:
        return f"{sign}{hours}:{rest // 60:02}:{rest % 60:02}"
    return f"{sign}{rest // 60:02}:{rest % 60:02}"


def parse_length(text):
    """Seconds for a length as the desktop entry takes it: 20, 5:30, 1h30m, 90s, @14:30."""
    text = text.strip().lower()
    if m := re.fullmatch(r"(\d{1,3})", text):
        return int(m[1]) * 60
    if m := re.fullmatch(r"(\d{1,3}):([0-5]\d)", text):
        return int(m[1]) * 60 + int(m[2])
    if m := re.fullmatch(r"(?:(\d+)h)?(?:(\d+)m)?(?:(\d+)s)?", text):
        if any(m.groups()):
            return int(m[1] or 0) * 3600 + int(m[2] or 0) * 60 + int(m[3] or 0)
    if m := re.fullmatch(r"@([01]?\d|2[0-3]):([0-5]\d)", text):
        now = time.localtime()
        target = int(m[1]) * 3600 + int(m[2]) * 60
        here = now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec
        return (target - here) % 86400
    return None


class FakeTimer:
    def __init__(self):
        self.changed = threading.Condition()
        self.version = 0
        self.mode = "none"
        self.length = 0
        self.elapsed = 0
        self.paused = False
        self.hidden = False
        self.colour = None  # the level's colour unless set

    def state(self):
        with self.changed:
            remaining = self.length - self.elapsed if self.mode == "countdown" else 0
            if self.mode == "none":
                text, level = "", "normal"
            elif self.mode == "count-up":
                text, level = clock_text(self.elapsed), "normal"
            else:
                text = clock_text(remaining)
                level = ("overtime" if remaining < 0 else "alarm" if remaining <= 10
                         else "warning" if remaining <= 60 else "normal")
            end = None
            if self.mode == "countdown":
                end = time.strftime("%H:%M", time.localtime(time.time() + max(remaining, 0)))
            return {
                "mode": self.mode, "text": text, "remaining": remaining,
                "elapsed": self.elapsed, "paused": self.paused, "hidden": self.hidden,
                "overtime": remaining < 0, "end": end, "level": level,
                "colour": self.colour or COLOURS[level],
                "message": TIME_UP_MESSAGE if self.mode == "countdown" and -30 < remaining <= 0
                else "",
            }

    def change(self, **fields):
        with self.changed:
            for name, value in fields.items():
                setattr(self, name, value)
            self.version += 1
            self.changed.notify_all()

    def tick_forever(self):
        while True:
            time.sleep(1)
            with self.changed:
                if self.mode != "none" and not self.paused:
                    self.change(elapsed=self.elapsed + 1)


def start_scenario(timer, scenario):
    if scenario == "none":
        return
    if scenario == "count-up":
        timer.change(mode="count-up", elapsed=754)
        return
    lengths = {"warning": 45, "overtime": -12}
    timer.change(mode="countdown", length=20 * 60, elapsed=20 * 60 - lengths.get(scenario, 299))
    if scenario == "paused":
        timer.change(paused=True)
    elif scenario == "hidden":
        timer.change(hidden=True)
    elif scenario == "dark":
        timer.change(colour="#1A237E")


class Handler(BaseHTTPRequestHandler):
    server_version = "FakeTimer/1"

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)

    def answer(self, status, body, content_type="application/json"):
        data = body if isinstance(body, bytes) else json.dumps(body, ensure_ascii=False).encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        tokens = {"v": self.server.view_token, "c": self.server.control_token}
        parts = [p for p in urllib.parse.urlsplit(self.path).path.split("/") if p]
        if parts == ["timer.js"]:
            script = (PAGES / "timer.js").read_bytes()
            return self.answer(200, script, "text/javascript; charset=utf-8")
        if len(parts) in (2, 3) and tokens.get(parts[0]) == parts[1]:
            if parts[0] == "c" and self.server.revoked:
                return self.answer(403, {"error": "forbidden"})
            if len(parts) == 2:
                page = "view.html" if parts[0] == "v" else "control.html"
                return self.answer(200, (PAGES / page).read_bytes(), "text/html; charset=utf-8")
            if parts[2] == "events":
                return self.events()
        if len(parts) == 2 and parts[0] == "selftest" and parts[1] == self.server.control_token:
            self.server.report_done.clear()
            page = (HERE / "selftest.html").read_bytes()
            return self.answer(200, page, "text/html; charset=utf-8")
        if parts == ["selftest", "done"]:
            self.server.report_done.wait(60)
            return self.answer(200, PIXEL, "image/gif")
        if len(parts) == 2 and parts[0] == "delay" and parts[1].isdigit():
            time.sleep(int(parts[1]) / 1000)
            return self.answer(200, PIXEL, "image/gif")
        if parts == ["shot"]:
            query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
            page = html.escape(query.get("page", ["/"])[0])
            wait = int(query.get("wait", ["2500"])[0])
            body = SHOT_PAGE.format(page=page, wait=wait).encode()
            return self.answer(200, body, "text/html; charset=utf-8")
        self.answer(404, {"error": "没有这个页面 Not found"})

    def events(self):
        timer = self.server.timer
        with self.server.lock:
            self.server.streams += 1
            refused = self.server.scenario == "lost" and self.server.streams > 1
        control = self.path.startswith("/c/")
        generation = self.server.generation
        if refused:
            return self.answer(503, {"error": "unavailable"})
        self.send_response(200)
        self.send_header("Content-Type", "text/event-stream")
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        sent = -1
        try:
            while True:
                with timer.changed:
                    if timer.version == sent:
                        timer.changed.wait(15)
                    version = timer.version
                if generation != self.server.generation:
                    # Stalled: the connection stays open, and nothing more comes through it.
                    time.sleep(30)
                    return
                if version != sent:
                    data = json.dumps(timer.state(), ensure_ascii=False)
                    self.wfile.write(f"data: {data}\n\n".encode())
                    sent = version
                else:
                    self.wfile.write(b": keep-alive\n\n")
                self.wfile.flush()
                if self.server.scenario == "lost" or (control and self.server.revoked):
                    return
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_POST(self):
        path = urllib.parse.urlsplit(self.path).path
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode()
        if path == "/selftest/report":
            print(body, flush=True)
            self.server.report_done.set()
            return self.answer(200, {})
        if path == "/selftest/stall":
            # The streams open now fall silent without closing, as over a network that went away.
            self.server.generation += 1
            self.server.timer.change()
            return self.answer(200, {})
        if path in ("/selftest/revoke", "/selftest/restore"):
            # The control link stops working (its stream ends, its commands are refused) or works
            # again, as when the program makes new links or is started again.
            self.server.revoked = path == "/selftest/revoke"
            self.server.timer.change()
            return self.answer(200, {})
        form = urllib.parse.parse_qs(body, keep_blank_values=True)
        field = lambda name: (form.get(name) or [""])[0]  # noqa: E731
        bearer = "Bearer " + self.server.control_token
        if self.headers.get("Authorization") != bearer or self.server.revoked:
            return self.answer(403, {"error": "forbidden"})
        timer = self.server.timer
        command = path.removeprefix("/api/")
        running = timer.mode != "none"
        if command == "start":
            seconds = parse_length(field("length"))
            if seconds is None:
                return self.answer(400, {"error": f"看不懂的时长：{field('length')}"})
            timer.change(mode="countdown", length=seconds, elapsed=0, paused=False)
        elif command == "count-up":
            timer.change(mode="count-up", length=0, elapsed=0, paused=False)
        elif command in ("pause", "resume", "hide", "show", "stop", "add") and not running:
            return self.answer(400, {"error": "没有在计时 No timer is running"})
        elif command in ("pause", "resume"):
            timer.change(paused=command == "pause")
        elif command in ("hide", "show"):
            timer.change(hidden=command == "hide")
        elif command == "stop":
            timer.change(mode="none", length=0, elapsed=0, paused=False, hidden=False)
        elif command == "add":
            if not re.fullmatch(r"-?\d+", field("minutes")):
                return self.answer(400, {"error": "minutes?"})
            if timer.mode == "countdown":
                timer.change(length=timer.length + 60 * int(field("minutes")))
            else:
                timer.change(elapsed=max(0, timer.elapsed + 60 * int(field("minutes"))))
        else:
            return self.answer(404, {"error": "没有这个命令 Unknown command"})
        self.answer(200, timer.state())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--view-token", default="view-demo")
    parser.add_argument("--control-token", default="control-demo")
    parser.add_argument("--scenario", default="running",
                        choices=["none", "running", "paused", "hidden", "warning", "overtime",
                                 "count-up", "dark", "lost"])
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()

    server = ThreadingHTTPServer((args.bind, args.port), Handler)
    server.daemon_threads = True
    server.timer = FakeTimer()
    server.lock = threading.Lock()
    server.report_done = threading.Event()
    server.revoked = False
    server.generation = 0
    server.streams = 0
    server.scenario = args.scenario
    server.verbose = args.verbose
    server.view_token = args.view_token
    server.control_token = args.control_token
    start_scenario(server.timer, args.scenario)
    threading.Thread(target=server.timer.tick_forever, daemon=True).start()
    host, port = server.server_address[:2]
    print(f"view:    http://{host}:{port}/v/{args.view_token}", flush=True)
    print(f"control: http://{host}:{port}/c/{args.control_token}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
