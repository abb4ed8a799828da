#!/usr/bin/env python3
"""A small StatusNotifierItem desktop on the session bus, and the calls a panel makes to an item.

  sni_host.py serve FOLDER
      Owns org.kde.StatusNotifierWatcher (and registers itself as the host a panel would be) and
      org.freedesktop.Notifications. Each item that registers is written to FOLDER/items as
      "SERVICE PATH PID" (PID: the process behind it), each notification to
      FOLDER/notifications as one JSON line; FOLDER/ready appears once both names are owned.
      Runs until it is ended.
  sni_host.py items                     the watcher's RegisteredStatusNotifierItems, one a line
  sni_host.py prop SERVICE PATH NAME    one property of the item, printed readably
  sni_host.py layout SERVICE PATH       AboutToShow, then the item's dbusmenu, one entry a line
  sni_host.py click SERVICE PATH LABEL  a click on the dbusmenu entry of that label
  sni_host.py call SERVICE PATH METHOD X Y
                                        Activate, ContextMenu or SecondaryActivate at X, Y
Every command exits with status 1 and a message on standard error when its call fails.
"""

import json
import os
import sys
import time

from gi.repository import Gio, GLib

WATCHER = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
DBUSMENU = "com.canonical.dbusmenu"
NOTIFICATIONS = "org.freedesktop.Notifications"
NOTIFICATIONS_PATH = "/org/freedesktop/Notifications"
TIMEOUT_MS = 5000

INTERFACES = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
    <signal name="StatusNotifierHostUnregistered"/>
  </interface>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>
"""


def serve(folder):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACES)
    items = []
    notified = [0]

    def log_line(name, line):
        with open(os.path.join(folder, name), "a", encoding="utf-8") as out:
            out.write(line + "\n")

    def watcher_call(connection, sender, path, interface, method, args, invocation):
        if method == "RegisterStatusNotifierItem":
            # Either a bus name (the item at /StatusNotifierItem) or an object path of the sender.
            (given,) = args.unpack()
            service, item_path = (sender, given) if given.startswith("/") else (given, "/StatusNotifierItem")
            entry = service + item_path
            if entry not in items:
                items.append(entry)
                pid = connection.call_sync(
                    "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                    "GetConnectionUnixProcessID", GLib.Variant("(s)", (sender,)),
                    GLib.VariantType.new("(u)"), Gio.DBusCallFlags.NONE, TIMEOUT_MS, None)
                log_line("items", "%s %s %d" % (service, item_path, pid.unpack()[0]))
                connection.emit_signal(None, WATCHER_PATH, WATCHER, "StatusNotifierItemRegistered",
                                       GLib.Variant("(s)", (entry,)))
            invocation.return_value(None)
        elif method == "RegisterStatusNotifierHost":
            invocation.return_value(None)
        else:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)

    def watcher_property(connection, sender, path, interface, name):
        if name == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", items)
        if name == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", True)
        if name == "ProtocolVersion":
            return GLib.Variant("i", 0)
        return None

    def notifications_call(connection, sender, path, interface, method, args, invocation):
        if method == "Notify":
            app, replaces, icon, summary, body, actions, hints, timeout = args.unpack()
            notified[0] += 1
            log_line("notifications", json.dumps(
                {"app": app, "icon": icon, "summary": summary, "body": body, "actions": actions,
                 "timeout": timeout}, ensure_ascii=False))
            invocation.return_value(GLib.Variant("(u)", (notified[0],)))
        elif method == "CloseNotification":
            invocation.return_value(None)
        elif method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["body"],)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("sni_host", "test", "1", "1.2")))
        else:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)

    bus.register_object(WATCHER_PATH, node.lookup_interface(WATCHER), watcher_call,
                        watcher_property, None)
    bus.register_object(NOTIFICATIONS_PATH, node.lookup_interface(NOTIFICATIONS),
                        notifications_call, None, None)

    # An item that leaves the bus leaves the list, as with a real watcher.
    def name_owner_changed(connection, sender, path, interface, signal, args):
        name, old, new = args.unpack()
        if new:
            return
        for entry in [e for e in items if e.startswith(name + "/")]:
            items.remove(entry)
            log_line("items", "gone " + entry)
            connection.emit_signal(None, WATCHER_PATH, WATCHER, "StatusNotifierItemUnregistered",
                                   GLib.Variant("(s)", (entry,)))

    bus.signal_subscribe("org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                         "/org/freedesktop/DBus", None, Gio.DBusSignalFlags.NONE,
                         name_owner_changed)

    owned = set()

    def acquired(connection, name):
        owned.add(name)
        if len(owned) == 2:
            open(os.path.join(folder, "ready"), "w").close()

    def lost(connection, name):
        print("could not own " + name, file=sys.stderr)
        sys.exit(1)

    for name in (WATCHER, NOTIFICATIONS):
        Gio.bus_own_name_on_connection(bus, name, Gio.BusNameOwnerFlags.NONE, acquired, lost)
    GLib.MainLoop().run()


def call(service, path, interface, method, args, reply_type=None):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    return bus.call_sync(service, path, interface, method, args,
                         GLib.VariantType.new(reply_type) if reply_type else None,
                         Gio.DBusCallFlags.NONE, TIMEOUT_MS, None)


def get_property(service, path, interface, name):
    reply = call(service, path, "org.freedesktop.DBus.Properties", "Get",
                 GLib.Variant("(ss)", (interface, name)), "(v)")
    return reply.unpack()[0]


def readable(name, value):
    if name == "ToolTip":
        icon_name, pixmaps, title, text = value
        return "title=" + json.dumps(title, ensure_ascii=False) + " text=" + json.dumps(
            text, ensure_ascii=False)
    if name.endswith("Pixmap"):
        # One "WIDTHxHEIGHT" a picture, and whether any pixel is not fully transparent.
        parts = []
        for width, height, data in value:
            pixels = bytes(data)
            opaque = any(pixels[i] != 0 for i in range(0, len(pixels), 4))
            parts.append("%dx%d%s" % (width, height, "" if opaque else " blank"))
        return " ".join(parts) if parts else "none"
    return str(value)


def menu_path(service, path):
    return get_property(service, path, ITEM, "Menu")


def layout_lines(service, path):
    menu = menu_path(service, path)
    call(service, menu, DBUSMENU, "AboutToShow", GLib.Variant("(i)", (0,)), "(b)")
    revision, root = call(service, menu, DBUSMENU, "GetLayout",
                          GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))").unpack()
    lines = []
    for child in root[2]:
        item_id, props, _ = child
        if props.get("visible", True) is False:
            continue
        if props.get("type") == "separator":
            lines.append((item_id, "-"))
        else:
            label = props.get("label", "")
            if props.get("enabled", True) is False:
                label += " (disabled)"
            lines.append((item_id, label))
    return lines


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    try:
        if command == "serve" and len(argv) == 3:
            serve(argv[2])
        elif command == "items" and len(argv) == 2:
            for entry in get_property(WATCHER, WATCHER_PATH, WATCHER,
                                      "RegisteredStatusNotifierItems"):
                print(entry)
        elif command == "prop" and len(argv) == 5:
            print(readable(argv[4], get_property(argv[2], argv[3], ITEM, argv[4])))
        elif command == "layout" and len(argv) == 4:
            for _, label in layout_lines(argv[2], argv[3]):
                print(label)
        elif command == "click" and len(argv) == 5:
            ids = [item_id for item_id, label in layout_lines(argv[2], argv[3]) if label == argv[4]]
            if not ids:
                print("no menu entry " + argv[4], file=sys.stderr)
                return 1
            call(argv[2], menu_path(argv[2], argv[3]), DBUSMENU, "Event",
                 GLib.Variant("(isvu)", (ids[0], "clicked", GLib.Variant("i", 0),
                                         int(time.time()) & 0xFFFFFFFF)), None)
        elif command == "call" and len(argv) == 7:
            call(argv[2], argv[3], ITEM, argv[4],
                 GLib.Variant("(ii)", (int(argv[5]), int(argv[6]))), None)
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except GLib.Error as error:
        print(error.message, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
