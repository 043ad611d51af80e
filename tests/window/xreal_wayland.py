#!/usr/bin/python3
"""The calculator on Wayland as people use it: the real program on Qt's
Wayland platform, a client of the weston compositor, driven by real mouse
and keyboard input and read back through the accessibility bus (AT-SPI),
weston's own account of what it shows (its scene graph) and screenshots.

    xreal_wayland.py PROGRAM CHECK [--platform-plugin FILE] [--out DIR]

CHECK is one of
  input       typing into the display and clicking its buttons, a base
              chosen from an open list with the mouse, the results of "="
              and of an operation
  list-click  a press and release on a list's text or arrow opens the list,
              quick or slow, and it stays open; an item clicked in it is
              chosen (the same check as xreal.py's)
  error-box   an error opens the error box above the window, which takes no
              input meanwhile; a click on OK closes it, and so does Enter,
              and the window takes keys and clicks again

Weston runs with its X11 backend as the one window of a private X server
(Xvfb): XTEST input into that server reaches weston's window, which weston
takes as its seat's pointer and keyboard and hands on to the program as
Wayland input events, as a compositor does with a real mouse and keyboard.
The program has no X display to fall back to. The accessibility bus gives
every position within the program's own window (a Wayland client knows no
other); weston's scene graph says where that window is on its output.

--platform-plugin names the file of Qt's Wayland platform plugin, which must
exist (Debian's qt6-wayland).
Screenshots are left in DIR (default: the current folder). Everything runs
in a PID namespace of its own, as with xreal.py. Exits 0 when the check
passes, 1 when it fails, 77 when a tool is missing.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

import xreal
from xreal import (ITEMS, SKIP, TARGET_LIST, atspi, centre, child_named, extents, fail, field_of, find_app, log,
                   popup_items, popup_open)

# Weston's output, and the X screen around it: the pointer must enter
# weston's window from outside before weston takes it as its seat's.
OUTPUT = (1280, 1024)
MARGIN = 64
# One solid colour behind the windows, no panel, nothing that moves or
# locks the screen while a test runs.
WESTON_INI = """[core]
idle-time=0

[shell]
background-color=0xff204060
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
"""
SOCKET = 'wayland-basecalc'
TITLE = 'Калькулятор'
BOX_CAPTION = 'basecalc'
DIVISION_BY_ZERO = 'Floating point division by zero.'
# How long a state the program should reach may take on a loaded machine.
PATIENCE = 20


def until(what, probe, seconds=PATIENCE):
    """Polls probe() until it gives something true and returns that; fails
    with what was awaited and the last thing probe gave."""
    end = time.time() + seconds
    last = None
    while True:
        last = probe()
        if last:
            return last
        if time.time() > end:
            fail('%s: not so after %d s (last seen: %r)' % (what, seconds, last))
        time.sleep(0.05)


# --- weston's scene graph ----------------------------------------------

VIEW = re.compile(r'^\s*View \d+ \(role ([^,]*), PID (\d+), (.*)\):\s*$')
BOX = r'\((-?[\d.]+), (-?[\d.]+)\) -> \((-?[\d.]+), (-?[\d.]+)\)'


def parse_scene(text):
    """The views of weston's scene graph, topmost first: each a dict of
    role, pid, description, box (x0, y0, x1, y1) and opaque (the box of
    its opaque region, or None)."""
    views = []
    for line in text.splitlines():
        match = VIEW.match(line)
        if match:
            views.append(dict(role=match.group(1), pid=int(match.group(2)), description=match.group(3),
                              box=None, opaque=None))
            continue
        if not views:
            continue
        view = views[-1]
        position = re.search(r'position: ' + BOX, line)
        if position and view['box'] is None:
            view['box'] = tuple(int(float(v)) for v in position.groups())
        opaque = re.search(r'\[opaque: ' + BOX, line)
        if opaque:
            view['opaque'] = tuple(int(float(v)) for v in opaque.groups())
        if '[fully opaque]' in line:
            view['opaque'] = view['box']
    return views


# --- the session -------------------------------------------------------

class WaylandSession(xreal.Session):
    """Xvfb, a session bus, weston in the X server, and the program as
    weston's client. Positions given to press and move are the accessibility
    bus's: within the program's main window, or within `within` when given
    (the top-left of another of its windows on the screen)."""

    def __init__(self, args):
        super().__init__(args, '%dx%d' % (OUTPUT[0] + MARGIN, OUTPUT[1] + MARGIN))
        self.origin = (0, 0)

    def scene(self):
        try:
            result = subprocess.run(['weston-debug', 'scene-graph'], env=self.wayland_env, stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL, text=True, timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            self.fail_with_log('weston gave no scene graph in %d s' % PATIENCE)
        self.last_scene = result.stdout
        return parse_scene(result.stdout)

    def our_views(self, role):
        return [v for v in self.scene() if v['pid'] == self.app.pid and v['role'] == role]

    def toplevel(self, title):
        for view in self.our_views('xdg_toplevel'):
            if "'%s'" % title in view['description']:
                return view
        return None

    def content_origin(self, title, frame):
        """Where the window's content (what the accessibility bus gives
        positions in) lies on the screen: the opaque part of its surface,
        which leaves out the decoration the program draws around it, of the
        same size as the accessible frame."""
        _, _, width, height = extents(frame)

        def placed():
            view = self.toplevel(title)
            if view and view['opaque']:
                x0, y0, x1, y1 = view['opaque']
                if (x1 - x0, y1 - y0) == (width, height):
                    return (x0, y0)
            return None

        try:
            return until('weston shows the window %r at its size %dx%d' % (title, width, height), placed)
        except SystemExit:
            log('weston scene graph:\n' + self.last_scene)
            raise

    def start_weston(self):
        config = os.path.join(self.run, 'weston.ini')
        with open(config, 'w') as ini:
            ini.write(WESTON_INI)
        self.weston_log = os.path.join(self.run, 'weston.log')
        # --debug: the scene graph for weston-debug, in this private session.
        self.weston = self.start('weston', [
            'weston', '--backend=x11-backend.so', '--use-pixman', '--width=%d' % OUTPUT[0],
            '--height=%d' % OUTPUT[1], '--config=' + config, '--idle-time=0', '--debug', '--socket=' + SOCKET,
            '--log=' + self.weston_log], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wayland_env = dict(self.env, WAYLAND_DISPLAY=SOCKET)

        def ready():
            if self.weston.poll() is not None:
                self.fail_with_log('weston exited at start with status %d' % self.weston.returncode)
            if not os.path.exists(os.path.join(self.env['XDG_RUNTIME_DIR'], SOCKET)):
                return False
            # The shell has drawn the background.
            return any('background' in v['description'] for v in self.scene())

        until('weston is up with its shell', ready)
        self.output_window = until('weston has its window in the X server', self.find_output_window)
        # The keyboard to weston's window, wherever the pointer is; the
        # pointer from outside onto it.
        self.x('xdotool', 'windowfocus', self.output_window)
        self.x('xdotool', 'mousemove', str(OUTPUT[0] + MARGIN // 2), str(OUTPUT[1] + MARGIN // 2))
        self.x('xdotool', 'mousemove', str(OUTPUT[0] // 2), str(OUTPUT[1] // 2))

    def find_output_window(self):
        for line in self.x('xwininfo', '-root', '-children', check=False).splitlines():
            if '"Weston Compositor' in line:
                return line.split()[0]
        return None

    def fail_with_log(self, message):
        try:
            with open(self.weston_log, errors='replace') as text:
                log('weston log:\n' + text.read()[-4000:])
        except OSError:
            pass
        fail(message)

    def open(self, program):
        self.start_server()
        self.start_weston()
        env = dict(self.wayland_env, QT_QPA_PLATFORM='wayland', XDG_SESSION_TYPE='wayland', QT_ACCESSIBILITY='1',
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1')
        # No X display for the program: it is a Wayland client or nothing.
        env.pop('DISPLAY')
        # Its messages to a file: a pipe nobody reads would stop it once full.
        messages = os.path.join(self.run, 'basecalc.log')
        with open(messages, 'w') as output:
            self.app = subprocess.Popen([program], env=env, stdout=output, stderr=subprocess.STDOUT)
        self.procs.append(('basecalc', self.app))

        def shown():
            if self.app.poll() is not None:
                with open(messages, errors='replace') as text:
                    fail('the program exited early with status %d: %s' % (self.app.returncode, text.read()[-2000:]))
            return self.toplevel(TITLE)

        until('weston shows the program\'s window', shown)
        self.frame = find_app(self.app.pid)
        self.origin = self.content_origin(TITLE, self.frame)
        log('the window\'s content is at %d,%d on the screen' % self.origin)

    # Input, through XTEST into weston's window.
    def move(self, x, y, within=None):
        ox, oy = within or self.origin
        self.x('xdotool', 'mousemove', str(ox + x), str(oy + y))

    def press(self, x, y, hold, within=None):
        self.move(x, y, within)
        time.sleep(0.1)
        self.x('xdotool', 'mousedown', '1')
        time.sleep(hold)
        self.x('xdotool', 'mouseup', '1')

    def click(self, accessible, within=None):
        self.press(*centre(extents(accessible)), 0.05, within)

    def shot(self, label):
        """A screenshot of weston's output, as weston drew it."""
        path = os.path.join(self.args.out, 'xreal-%s-%s.png' % (self.args.tag, label))
        self.x('import', '-window', self.output_window, path)
        return path

    def popup_mapped(self):
        """Whether weston shows a popup of the program's."""
        return bool(self.our_views('xdg_popup'))


# --- the checks ---------------------------------------------------------

def display_text(display):
    text = display.queryText()
    return text.getText(0, text.characterCount)


def expect_display(display, wanted, after):
    end = time.time() + PATIENCE
    while display_text(display) != wanted:
        if time.time() > end:
            fail('after %s the display reads %r, not %r' % (after, display_text(display), wanted))
        time.sleep(0.05)


def descendants(accessible):
    for child in accessible:
        if child is not None:
            yield child
            yield from descendants(child)


def has_focus(accessible):
    return accessible.getState().contains(atspi().STATE_FOCUSED)


def button(frame, name):
    return child_named(frame, name, 'push button')


def type_in(session, display, keys):
    """A click in the display, then keys: BackSpace, or characters."""
    session.click(display)
    until('a click puts the focus in the display', lambda: has_focus(display))
    if keys == 'BackSpace':
        session.x('xdotool', 'key', keys)
    else:
        session.x('xdotool', 'type', '--delay', '60', keys)


def choose_base(session, combo, wanted):
    """Opens the list with a click on its text and clicks the item."""
    fx, fy, fw, fh = extents(field_of(combo))
    session.press(fx + fw // 4, fy + fh // 2, 0.05)
    until('a click opens the list %r' % combo.name, lambda: popup_open(session, combo))
    items = until('the open list shows %r' % wanted,
                  lambda: [item for item in popup_items(combo) if item.name == wanted])
    session.click(items[0])
    until('a click on %r chooses it and closes the list' % wanted,
          lambda: combo.name.endswith(wanted) and not popup_open(session, combo))


# What a user does in the window, step by step, and what the display then
# reads: clicked digits and typed keys each going on from the other, decimal
# to hexadecimal with the target chosen from the open list, a fraction typed
# with the locale's separator, and an operation.
INPUT_STEPS = [
    ('click', 'Цифра 2', '2'),
    ('type', '5', '25'),
    ('click', 'Цифра 5', '255'),
    ('type', 'BackSpace', '25'),
    ('click', 'Удалить последний символ', '2'),
    ('type', '55', '255'),
    ('choose', ITEMS[3], '255'),
    ('click', 'Показать результат', 'FF'),
    ('click', 'Очистить', ''),
    ('type', '12,5', '12,5'),
    ('click', 'Показать результат', 'C,8'),
    ('click', 'Очистить', ''),
    ('click', 'Цифра 7', '7'),
    ('click', 'Сложить', '7'),
    ('click', 'Цифра 5', '5'),
    ('click', 'Показать результат', 'C'),
]


def check_input(session):
    frame = session.frame
    display = child_named(frame, 'Табло', 'text')
    for how, what, wanted in INPUT_STEPS:
        if how == 'click':
            session.click(button(frame, what))
        elif how == 'type':
            type_in(session, display, what)
        else:
            choose_base(session, child_named(frame, TARGET_LIST, 'combo box'), what)
        expect_display(display, wanted, '%s %r' % (how, what))
    session.shot('result')


def error_boxes(session):
    pyatspi = atspi()
    boxes = []
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == session.app.pid:
            boxes += [w for w in app if w is not None and w.getRole() == pyatspi.ROLE_ALERT]
    return boxes


def open_error_box(session):
    frame = session.frame
    session.click(button(frame, 'Очистить'))
    for name in ('Цифра 1', 'Разделить', 'Цифра 0', 'Показать результат'):
        session.click(button(frame, name))
    box = until('1 / 0 = opens an error box', lambda: error_boxes(session))[0]
    until('the box says %r' % DIVISION_BY_ZERO,
          lambda: any(c is not None and c.name == DIVISION_BY_ZERO for c in box))
    origin = session.content_origin(BOX_CAPTION, box)
    top = next(v for v in session.scene() if v['role'] == 'xdg_toplevel')
    if top['pid'] != session.app.pid or "'%s'" % BOX_CAPTION not in top['description']:
        fail('the error box is not the topmost window: %r' % top)
    return box, origin


def check_error_box(session):
    pyatspi = atspi()
    frame = session.frame
    display = child_named(frame, 'Табло', 'text')
    box, origin = open_error_box(session)
    session.shot('error-box')
    shown = display_text(display)
    # The box is modal: a click on the window behind it does nothing. The
    # click on OK comes after it, so once the box has gone the first click
    # has been dealt with.
    session.click(button(frame, 'Цифра 7'))
    ok = until('the error box has its OK button',
               lambda: [c for c in descendants(box) if c.getRole() == pyatspi.ROLE_PUSH_BUTTON])[0]
    session.click(ok, within=origin)
    until('a click on OK closes the error box',
          lambda: not error_boxes(session) and not session.toplevel(BOX_CAPTION))
    if display_text(display) != shown:
        fail('a click on the window behind the error box reached it: the display reads %r, not %r' %
             (display_text(display), shown))
    # The window takes clicks and keys again.
    session.click(button(frame, 'Очистить'))
    expect_display(display, '', 'a click on CA after the box')
    type_in(session, display, '42')
    expect_display(display, '42', 'typing 4 2 after the box')
    # Enter closes it too.
    open_error_box(session)
    session.x('xdotool', 'key', 'Return')
    until('Enter closes the error box', lambda: not error_boxes(session) and not session.toplevel(BOX_CAPTION))
    for name in ('Очистить', 'Цифра 3'):
        session.click(button(frame, name))
    expect_display(display, '3', 'a click on CA and on 3 after the box')


CHECKS = {'input': check_input, 'list-click': xreal.check_list_click, 'error-box': check_error_box}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('program')
    parser.add_argument('check', choices=sorted(CHECKS))
    parser.add_argument('--platform-plugin')
    parser.add_argument('--out', default='.')
    args = parser.parse_args()
    args.tag = 'wayland-' + args.check

    for tool in ('Xvfb', 'dbus-daemon', 'xdotool', 'import', 'convert', 'weston', 'weston-debug'):
        if not shutil.which(tool):
            print('xreal: not installed: ' + tool)
            sys.exit(SKIP)
    if args.platform_plugin and not os.path.exists(args.platform_plugin):
        print('xreal: not installed: qt6-wayland (no %s)' % args.platform_plugin)
        sys.exit(SKIP)
    import importlib.util
    if importlib.util.find_spec('pyatspi') is None:
        print('xreal: not installed: python3-pyatspi')
        sys.exit(SKIP)

    xreal.own_namespace()
    os.makedirs(args.out, exist_ok=True)
    xreal.run(WaylandSession(args), CHECKS[args.check], os.path.abspath(args.program))


if __name__ == '__main__':
    main()
