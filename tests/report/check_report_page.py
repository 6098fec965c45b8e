#!/usr/bin/env python3
"""Opens a karubin-report page in headless Chromium and checks it as a reader's browser sees it.

Runs karubin-report on a session log, loads the page over the DevTools protocol (through
--remote-debugging-pipe, so only the standard library is needed) and fails when the browser
logs an error, when the page asks for anything beyond its own file, when it holds a script,
when it is wider than the window, or when it prints on more than one A4 page. Writes a
full-page screenshot (and the printed PDF) on request. --log may name a log folder with a players
list (the centre overview, a table without charts: --no-charts).

Exit codes: 0 passed, 1 failed, 77 Chromium is not installed (CTest counts that as skipped).
"""

import argparse
import base64
import json
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SCREEN_WIDTH = 1024
SCREEN_HEIGHT = 800
TIMEOUT_SECONDS = 60


class DevTools:
    """A DevTools protocol connection over the two pipes Chromium reads (fd 3) and writes (fd 4)."""

    def __init__(self, chromium, user_data_dir, log_file):
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()
        flags = [
            "--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--no-first-run",
            "--disable-extensions", "--remote-debugging-pipe", f"--user-data-dir={user_data_dir}",
            "about:blank",
        ]
        # The browser expects its pipe ends as fd 3 and fd 4; a shell puts them there.
        script = f'exec "$0" "$@" 3<&{to_browser_read} 4>&{from_browser_write}'
        self.process = subprocess.Popen(
            ["bash", "-c", script, chromium, *flags],
            pass_fds=(to_browser_read, from_browser_write),
            stdin=subprocess.DEVNULL, stdout=log_file, stderr=log_file)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.deadline = time.monotonic() + TIMEOUT_SECONDS

    def _read_message(self):
        while b"\0" not in self.buffer:
            left = self.deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("Chromium did not answer in time")
            ready, _, _ = select.select([self.from_browser], [], [], left)
            if not ready:
                continue
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise ConnectionError("Chromium closed its DevTools pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read_message()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.events.append(reply)

    def wait_for_event(self, method):
        for event in self.events:
            if event.get("method") == method:
                return event
        while True:
            event = self._read_message()
            self.events.append(event)
            if event.get("method") == method:
                return event

    def close(self):
        try:
            self.call("Browser.close")
        except (RuntimeError, ConnectionError, TimeoutError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)


def pdf_page_count(pdf):
    # Chromium writes one "/Type /Page" object per page ("/Type /Pages" is the page tree).
    return len(re.findall(rb"/Type\s*/Page(?![s\w])", pdf))


def check_page(chromium, page, work_dir, screenshot, charts=True):
    failures = []
    page_url = page.resolve().as_uri()
    with open(work_dir / "chromium.log", "wb") as log_file:
        profile = tempfile.mkdtemp(dir=work_dir, prefix="profile-")
        browser = DevTools(chromium, profile, log_file)
        try:
            target = next(t for t in browser.call("Target.getTargets")["targetInfos"]
                          if t["type"] == "page")
            session = browser.call("Target.attachToTarget",
                                   {"targetId": target["targetId"], "flatten": True})["sessionId"]
            for domain in ("Page", "Runtime", "Log", "Network"):
                browser.call(f"{domain}.enable", session=session)
            browser.call("Emulation.setDeviceMetricsOverride",
                         {"width": SCREEN_WIDTH, "height": SCREEN_HEIGHT, "deviceScaleFactor": 1,
                          "mobile": False}, session=session)
            browser.events.clear()
            browser.call("Page.navigate", {"url": page_url}, session=session)
            browser.wait_for_event("Page.loadEventFired")

            def evaluate(expression):
                return browser.call("Runtime.evaluate", {"expression": expression,
                                                         "returnByValue": True},
                                    session=session)["result"].get("value")

            facts = evaluate("""({
                lang: document.documentElement.lang,
                scripts: document.scripts.length,
                svgs: document.querySelectorAll('svg').length,
                title: document.title,
                overflow: document.documentElement.scrollWidth - window.innerWidth,
                height: document.documentElement.scrollHeight
            })""")
            if facts["lang"] != "ko":
                failures.append(f"the page's language is {facts['lang']!r}, not 'ko'")
            if facts["scripts"]:
                failures.append(f"the page holds {facts['scripts']} script(s)")
            if charts and facts["svgs"] < 1:
                failures.append("the page has no chart")
            if facts["overflow"] > 0:
                failures.append(f"the page is {facts['overflow']}px wider than the window")

            pdf = base64.b64decode(browser.call("Page.printToPDF",
                                                {"preferCSSPageSize": True,
                                                 "printBackground": True},
                                                session=session)["data"])
            (work_dir / "report.pdf").write_bytes(pdf)
            pages = pdf_page_count(pdf)
            if pages != 1:
                failures.append(f"the page prints on {pages} pages, not one A4 page")

            if screenshot:
                browser.call("Emulation.setDeviceMetricsOverride",
                             {"width": SCREEN_WIDTH, "height": int(facts["height"]),
                              "deviceScaleFactor": 1, "mobile": False}, session=session)
                image = browser.call("Page.captureScreenshot", {"format": "png"},
                                     session=session)["data"]
                screenshot.parent.mkdir(parents=True, exist_ok=True)
                screenshot.write_bytes(base64.b64decode(image))

            for event in browser.events:
                method, params = event.get("method"), event.get("params", {})
                if method == "Runtime.exceptionThrown":
                    failures.append(f"exception: {params['exceptionDetails'].get('text')}")
                elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
                    failures.append(f"console error: {params.get('args')}")
                elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
                    failures.append(f"console error: {params['entry'].get('text')}")
                elif method == "Network.requestWillBeSent":
                    url = params["request"]["url"]
                    if url != page_url:
                        failures.append(f"the page asked for {url}")
        finally:
            browser.close()
            shutil.rmtree(profile, ignore_errors=True)
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--report-binary", required=True, type=Path)
    parser.add_argument("--log", required=True, type=Path, help="session log to report on")
    parser.add_argument("--work-dir", type=Path, help="scratch folder (default: a temporary one)")
    parser.add_argument("--output", type=Path, help="where the page goes (default: work dir)")
    parser.add_argument("--screenshot", type=Path, help="write a full-page PNG here")
    parser.add_argument("--no-charts", action="store_true",
                        help="the page is the centre overview, which has no chart")
    args = parser.parse_args()

    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        print("Chromium is not installed: page check skipped", file=sys.stderr)
        return 77

    work_dir = args.work_dir or Path(tempfile.mkdtemp(prefix="karubin-report-page-"))
    work_dir.mkdir(parents=True, exist_ok=True)
    output = (args.output or work_dir / "report.html").resolve()
    output.parent.mkdir(parents=True, exist_ok=True)

    run = subprocess.run([str(args.report_binary), "-o", str(output), str(args.log)],
                         capture_output=True, text=True, check=False)
    if run.returncode != 0 or run.stdout.strip() != str(output):
        print(f"karubin-report failed ({run.returncode}):\n{run.stdout}{run.stderr}", file=sys.stderr)
        return 1

    failures = check_page(chromium, output, work_dir, args.screenshot, not args.no_charts)
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    if failures:
        return 1
    print(f"page checked in Chromium: {output}")
    if args.screenshot:
        print(f"screenshot: {args.screenshot}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
