#!/usr/bin/python3
"""A full-screen native Wayland window standing for a speaker's slides: a checkerboard of two
colours (given as #RRGGBB on the command line, squares of 14 pixels), titled e2e-slide. Prints
"shown" once it has drawn itself full screen, and "press BUTTON X Y" for each button press that
reaches it (X Y on the screen: the window covers the screen from 0,0).

Run with GDK_BACKEND=wayland so that it is a Wayland client, not an XWayland one.
"""

import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

SQUARE = 14


def colour(text):
    return tuple(int(text[i:i + 2], 16) / 255 for i in (1, 3, 5))


def main():
    first, second = colour(sys.argv[1]), colour(sys.argv[2])
    window = Gtk.Window(title="e2e-slide")
    area = Gtk.DrawingArea()
    area.add_events(Gdk.EventMask.BUTTON_PRESS_MASK)
    window.add(area)
    said = []

    def draw(widget, cr):
        width, height = widget.get_allocated_width(), widget.get_allocated_height()
        cr.set_source_rgb(*first)
        cr.paint()
        cr.set_source_rgb(*second)
        for y in range(0, height, SQUARE):
            for x in range(0, width, SQUARE):
                if (x // SQUARE + y // SQUARE) % 2:
                    cr.rectangle(x, y, SQUARE, SQUARE)
        cr.fill()
        if not said and window.get_window().get_state() & Gdk.WindowState.FULLSCREEN:
            said.append(True)
            print(f"shown {width}x{height}", flush=True)
        return False

    def pressed(_widget, event):
        print(f"press {event.button} {round(event.x_root)} {round(event.y_root)}", flush=True)
        return True

    area.connect("draw", draw)
    area.connect("button-press-event", pressed)
    window.connect("window-state-event", lambda *_: area.queue_draw())
    window.connect("destroy", Gtk.main_quit)
    window.fullscreen()
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
