#!/usr/bin/python3
"""Real input and screenshots on a headless mutter, through its remote-desktop and screen-cast
D-Bus interfaces on the session bus (no input device needed: mutter makes a virtual one).

Reads commands from standard input, one a line, and keeps the session until standard input ends:
  move X Y        the pointer to X Y of the monitor
  press BUTTON    a button down (Linux input codes: 272 left, 273 right, 274 middle)
  release BUTTON  a button up
  key KEYSYM      a key pressed and released (X keysym, decimal or 0x hex: 0xff1b is Escape)
  shot FILE       one frame of the monitor as a PNG (through PipeWire and gst-launch-1.0)
Prints "ready NODE" once the session runs (NODE: the PipeWire node of the monitor's stream),
then "ok" after each command mutter has taken, or "error MESSAGE".
"""

import subprocess
import sys

from gi.repository import Gio, GLib

RD_NAME = "org.gnome.Mutter.RemoteDesktop"
SC_NAME = "org.gnome.Mutter.ScreenCast"
RD_PATH = "/org/gnome/Mutter/RemoteDesktop"
SC_PATH = "/org/gnome/Mutter/ScreenCast"


def proxy(bus, name, path, interface):
    return Gio.DBusProxy.new_sync(
        bus, Gio.DBusProxyFlags.DO_NOT_AUTO_START, None, name, path, interface, None
    )


def call(target, method, signature=None, *args):
    parameters = GLib.Variant(signature, args) if signature else None
    return target.call_sync(method, parameters, Gio.DBusCallFlags.NONE, 5000, None)


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    remote = proxy(bus, RD_NAME, RD_PATH, "org.gnome.Mutter.RemoteDesktop")
    (rd_path,) = call(remote, "CreateSession").unpack()
    rd_session = proxy(bus, RD_NAME, rd_path, "org.gnome.Mutter.RemoteDesktop.Session")
    session_id = rd_session.get_cached_property("SessionId").unpack()

    cast = proxy(bus, SC_NAME, SC_PATH, "org.gnome.Mutter.ScreenCast")
    options = {"remote-desktop-session-id": GLib.Variant("s", session_id)}
    (sc_path,) = call(cast, "CreateSession", "(a{sv})", options).unpack()
    sc_session = proxy(bus, SC_NAME, sc_path, "org.gnome.Mutter.ScreenCast.Session")
    # The pointer stays out of the frames ("cursor-mode" 0: hidden).
    (stream_path,) = call(
        sc_session, "RecordMonitor", "(sa{sv})", "", {"cursor-mode": GLib.Variant("u", 0)}
    ).unpack()
    stream = proxy(bus, SC_NAME, stream_path, "org.gnome.Mutter.ScreenCast.Stream")

    node = []
    loop = GLib.MainLoop()

    def on_signal(_proxy, _sender, signal, parameters):
        if signal == "PipeWireStreamAdded":
            node.append(parameters.unpack()[0])
            loop.quit()

    stream.connect("g-signal", on_signal)
    call(rd_session, "Start")
    GLib.timeout_add_seconds(10, loop.quit)
    loop.run()
    if not node:
        print("error no PipeWire stream within 10 s", flush=True)
        return 1
    print(f"ready {node[0]}", flush=True)

    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        try:
            if words[0] == "move":
                call(rd_session, "NotifyPointerMotionAbsolute", "(sdd)", stream_path,
                     float(words[1]), float(words[2]))
            elif words[0] in ("press", "release"):
                call(rd_session, "NotifyPointerButton", "(ib)", int(words[1]),
                     words[0] == "press")
            elif words[0] == "key":
                keysym = int(words[1], 0)
                call(rd_session, "NotifyKeyboardKeysym", "(ub)", keysym, True)
                call(rd_session, "NotifyKeyboardKeysym", "(ub)", keysym, False)
            elif words[0] == "shot":
                subprocess.run(
                    ["gst-launch-1.0", "-q", "pipewiresrc", f"path={node[0]}", "num-buffers=1",
                     "!", "videoconvert", "!", "pngenc", "!", "filesink",
                     f"location={words[1]}"],
                    check=True, timeout=20, stdout=subprocess.DEVNULL)
            else:
                print(f"error unknown command {words[0]}", flush=True)
                continue
        except (GLib.Error, subprocess.SubprocessError, IndexError, ValueError) as error:
            print(f"error {error}", flush=True)
            continue
        print("ok", flush=True)
    call(rd_session, "Stop")
    return 0


if __name__ == "__main__":
    sys.exit(main())
