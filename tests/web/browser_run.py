"""One run of the web page in headless Chromium: a private HTTP server on 127.0.0.1 (a free
port) serves the built site and takes the page's POST /result or /error; the browser is
started on the page's test URL, waited for with a deadline, and then ended with every
process it started."""

import ctypes
import http.server
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time

_PR_SET_PDEATHSIG = 1
_PR_SET_CHILD_SUBREAPER = 36
_libc = ctypes.CDLL(None, use_errno=True)

# SwiftShader gives WebGL 2 without a GPU; the rest keeps a test browser quiet and its
# frames unthrottled.
CHROMIUM_FLAGS = [
    "--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--ignore-gpu-blocklist", "--no-first-run", "--no-default-browser-check", "--disable-extensions",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows", "--disable-dev-shm-usage", "--mute-audio",
    "--window-size=800,600", "--enable-logging=stderr", "--v=0",
]


class BrowserError(Exception):
    pass


class PageResult:
    def __init__(self, headers, body):
        self.width = int(headers.get("X-Orvane-Width", "0"))
        self.height = int(headers.get("X-Orvane-Height", "0"))
        self.label = headers.get("X-Orvane-Label", "")
        times = headers.get("X-Orvane-Frame-Times", "")
        self.frame_times = [float(t) for t in times.split(",") if t.strip()]
        self.rgba = body


class _Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, site):
        self.site = site
        self.done = threading.Event()
        self.result = None
        self.error = None
        super().__init__(("127.0.0.1", 0), _Handler)


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"})

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=args[2].site, **kwargs)

    def log_message(self, format, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        path = self.path.split("?", 1)[0]
        server = self.server
        if path == "/result" and not server.done.is_set():
            server.result = PageResult(self.headers, body)
        elif path == "/error" and not server.done.is_set():
            server.error = body.decode("utf-8", "replace") or "(empty /error body)"
        else:
            self.send_response(404)
            self.end_headers()
            return
        self.send_response(204)
        self.end_headers()
        server.done.set()


def adopt_descendants():
    """Makes this process the subreaper of everything it starts: a process whose parent
    ends (a browser helper, the native program's offscreen helper) comes back to it."""
    _libc.prctl(_PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def _children():
    """Processes whose parent is this one (with the subreaper flag set, every orphaned
    descendant of the browser comes back here)."""
    me = os.getpid()
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == me:
            pids.append(int(entry))
    return pids


def end_descendants(seconds=10):
    """Ends every child process: TERM, then KILL for those left after the given seconds."""
    deadline = time.monotonic() + seconds
    for sig in (signal.SIGTERM, signal.SIGKILL):
        for pid in _children():
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        while time.monotonic() < deadline:
            try:
                pid, _ = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                return
            if pid == 0:
                if not _children():
                    return
                time.sleep(0.05)
        deadline = time.monotonic() + 5


def _prepare_child():
    # The browser dies with this process, whatever ends it.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)
    os.setsid()


def run_page(site, query, timeout, chromium="chromium"):
    """Loads site/index.html?query in headless Chromium; returns the PageResult posted to
    /result, or raises BrowserError with what the page posted to /error, what the browser
    printed, or that the deadline passed."""
    if not os.path.isfile(os.path.join(site, "index.html")):
        raise BrowserError("%s holds no index.html: the web build is missing" % site)
    adopt_descendants()
    server = _Server(site)
    serving = threading.Thread(target=server.serve_forever, daemon=True)
    serving.start()
    profile = tempfile.mkdtemp(prefix="orvane-web-test-")
    log_path = os.path.join(profile, "browser.log")
    url = "http://127.0.0.1:%d/index.html?%s" % (server.server_address[1], query)
    browser = None
    try:
        with open(log_path, "wb") as log:
            browser = subprocess.Popen([chromium] + CHROMIUM_FLAGS + ["--user-data-dir=" + profile, url],
                                       stdin=subprocess.DEVNULL, stdout=log, stderr=log, preexec_fn=_prepare_child)
        deadline = time.monotonic() + timeout
        while not server.done.wait(0.1):
            if browser.poll() is not None:
                raise BrowserError("the browser ended (status %d) before the page reported:\n%s" %
                                   (browser.returncode, _tail(log_path)))
            if time.monotonic() > deadline:
                raise BrowserError("the page reported nothing within %d s:\n%s" % (timeout, _tail(log_path)))
        if server.error is not None:
            raise BrowserError("the page reported an error: %s\n%s" % (server.error, _tail(log_path)))
        return server.result
    finally:
        if browser is not None:
            try:
                os.killpg(browser.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        end_descendants()
        server.shutdown()
        server.server_close()
        shutil.rmtree(profile, ignore_errors=True)


def _tail(path, lines=20):
    """The page's console messages (WebGL errors among them) and the browser's last words."""
    try:
        with open(path, "rb") as f:
            text = f.read().decode("utf-8", "replace").splitlines()
    except OSError:
        return "(no browser output)"
    console = [line for line in text if ":CONSOLE" in line]
    # D-Bus complaints of a machine without a session bus say nothing about the page.
    other = [line for line in text if ":CONSOLE" not in line and "dbus" not in line.lower()]
    shown = console[-lines:] + other[-5:]
    return "\n".join("  browser: " + line for line in shown) or "(no browser output)"
