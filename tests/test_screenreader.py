#!/usr/bin/python3
"""What a screen reader reads: the program's at-spi tree, on a private session bus.

Run under xvfb-run and dbus-run-session: test_screenreader.py <tardivox> <folder>.
Every visible control a user can reach (buttons, sliders, fields, lists, tables)
has a non-empty name; the waveform names what it is and describes the cursor.
"""
import os
import subprocess
import sys
import time
import wave

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

CONTROLS = {
    Atspi.Role.PUSH_BUTTON, Atspi.Role.TOGGLE_BUTTON, Atspi.Role.CHECK_BOX,
    Atspi.Role.RADIO_BUTTON, Atspi.Role.SLIDER, Atspi.Role.SPIN_BUTTON,
    Atspi.Role.ENTRY, Atspi.Role.TEXT, Atspi.Role.PASSWORD_TEXT,
    Atspi.Role.LIST, Atspi.Role.TABLE, Atspi.Role.TREE_TABLE, Atspi.Role.COMBO_BOX,
    Atspi.Role.SCROLL_BAR,
}


def write_tone(path):
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(8000)
        out.writeframes(b"\x00\x10\x00\xf0" * 16000)


def pump():
    """Lets the client hear of applications and changes since the last look."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def find_app(pid, deadline):
    while time.monotonic() < deadline:
        pump()
        desktop = Atspi.get_desktop(0)
        desktop.clear_cache()
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == pid and app.get_child_count() > 0:
                    return app
            except GLib.Error:
                pass
        time.sleep(0.1)  # polling the bus for the window to appear
    return None


def describe(node):
    """A node as a reader names it, with its parents', to find it in the window."""
    names = []
    while node is not None and len(names) < 4:
        names.append(f"{node.get_role_name()} '{node.get_name() or ''}'")
        node = node.get_parent()
    return " < ".join(names)


def walk(node, found):
    try:
        states = node.get_state_set()
        if not states.contains(Atspi.StateType.SHOWING):
            return
        found.append(node)
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is not None:
                walk(child, found)
    except GLib.Error:
        pass


def main():
    program, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    tone = os.path.join(folder, "tone.wav")
    write_tone(tone)
    env = dict(os.environ, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_QPA_PLATFORM="xcb")
    proc = subprocess.Popen([program, tone], env=env)
    try:
        # The client's first look at the desktop is kept: taken before the program has joined
        # the bus, it would never see it. The window shown, the program has joined.
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(proc.pid)],
                       stdout=subprocess.DEVNULL, timeout=60, check=False)
        app = find_app(proc.pid, time.monotonic() + 60)
        if app is None:
            print("FAIL: the program never appeared on the accessibility bus")
            return 1
        deadline = time.monotonic() + 60
        failures = []
        while True:
            pump()
            app.clear_cache()
            nodes = []
            walk(app, nodes)
            controls = [n for n in nodes if n.get_role() in CONTROLS]
            failures = [f"{n.get_role_name()} without a name, in {describe(n.get_parent())}" for n in controls
                        if not (n.get_name() or "").strip()]
            plots = [n for n in nodes if "waveform" in (n.get_name() or "").lower()]
            described = [p for p in plots if "cursor" in (p.get_description() or "").lower()]
            ready = len(controls) > 20 and len(plots) >= 2 and len(described) >= 2
            if (ready and not failures) or time.monotonic() > deadline:
                break
            time.sleep(0.2)  # the tree fills in as the window opens the file
        if not ready:
            failures.append(f"{len(controls)} controls, {len(plots)} waveforms, {len(described)} described")
        for failure in failures:
            print("FAIL:", failure)
        print(f"{len(controls)} controls read")
        return 1 if failures else 0
    finally:
        proc.kill()
        proc.wait()


if __name__ == "__main__":
    sys.exit(main())
