# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""The web page in Debian's Firefox on a test's private desktop: the built page folder served
over HTTP on 127.0.0.1, Firefox with a fresh profile that asks nothing at start, its
accessibility on for the screen reader."""

import functools
import http.server
import os
import threading

from desktop import log, wait_for

FIREFOX = "/usr/bin/firefox-esr"

# A profile that opens the page at once: no first-run pages, no question about the default
# browser, no reaching out to the network, no session to restore.
PREFS = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "browser.startup.firstrunSkipsHomepage": True,
    "trailhead.firstrun.didSeeAboutWelcome": True,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.policy.firstRunURL": "",
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "extensions.update.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "browser.newtabpage.enabled": False,
    "browser.sessionstore.resume_from_crash": False,
    "browser.tabs.warnOnClose": False,
    "browser.translations.automaticallyPopup": False,
    "accessibility.force_disabled": 0,
    # The test's keys are the user's: no timer of a page in the background slows them.
    "dom.min_background_timeout_value": 4,
}


class _Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".mjs": "text/javascript", ".js": "text/javascript",
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".woff2": "font/woff2"}

    def log_message(self, *args):
        pass


def require_browser(page_folder):
    from desktop import skip_or_fail
    if not os.path.exists(FIREFOX):
        skip_or_fail(f"{FIREFOX} is not installed (Debian package firefox-esr)")
    if not os.path.exists(os.path.join(page_folder, "index.html")):
        raise SystemExit(f"no page in {page_folder}: run scripts/build-web first")


class Browser:
    def __init__(self, d, page_folder):
        self.d = d
        self.folder = page_folder
        self.server = None
        self.process = None

    def serve(self):
        handler = functools.partial(_Quiet, directory=self.folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/index.html"
        log("the page on", self.url)

    def start(self, title):
        """Firefox showing the page; returns its window once the title shows it."""
        d = self.d
        profile = os.path.join(d.tmp, "firefox-profile")
        os.makedirs(profile, exist_ok=True)
        with open(os.path.join(profile, "user.js"), "w") as f:
            for name, value in PREFS.items():
                text = ("true" if value else "false") if isinstance(value, bool) else (
                    repr(value).replace("'", '"') if isinstance(value, str) else str(value))
                f.write(f'user_pref("{name}", {text});\n')
        saved = dict(d.env)
        d.env.update(MOZ_ENABLE_WAYLAND="0", GTK_USE_PORTAL="0", NO_AT_BRIDGE="0",
                     GNOME_ACCESSIBILITY="1", MOZ_CRASHREPORTER_DISABLE="1",
                     HOME=os.path.join(d.tmp, "firefox-home"))
        os.makedirs(d.env["HOME"], exist_ok=True)
        try:
            self.process = d._spawn("firefox", [FIREFOX, "--no-remote", "--new-instance",
                                                "--profile", profile, self.url])
        finally:
            d.env = saved
        d.app = self.process
        window = wait_for(f"Firefox showing {title!r}", lambda: next(
            (w for w in d.client_windows() if d.window_title(w).startswith(title)), None),
            timeout=60)
        log(f"Firefox window 0x{window:x}: {d.window_title(window)!r}")
        return window

    def stop(self):
        if self.server is not None:
            self.server.shutdown()
            self.server.server_close()
            self.server = None


