#!/usr/bin/python3
"""The calculator as people use it: the real program in a private X server,
driven by real mouse and keyboard input through XTEST (xdotool), read back
through the accessibility bus (AT-SPI) and from screenshots.

    xreal.py PROGRAM CHECK [--frame] [--scale S] [--theme dark] [--out DIR]

CHECK is one of
  list-click   a press and release on a list's text opens the list, quick or
               slow, and it stays open; an item clicked in it is chosen
  announce     every change of a list made with the keyboard (Up, Down,
               Home, End, and in the open list) reaches the accessibility
               bus with the new item's text
  orca         both lists opened, and the same keys, with the Orca screen
               reader running (read from its debug log): it names the
               current item as a list opens and each new item once, and
               says no fragment of one
  contrast     every text, measured from a screenshot, against what is drawn
               behind it: 4.5:1, the two labels over the window's own
               colour, a focused list's selected item and an open list's
               items included
  focus        Tab through every control: where the focus is, a ring at
               least 2 pixels thick whose pixels differ by 3:1 from the same
               pixels unfocused and from the surface they lie on, and at
               least 2 pixels clear of the control's caption or text
  placement    the window and its frame wholly inside the screen at scale S

--frame runs a window manager (openbox); --theme dark the dark GTK theme.
Screenshots are left in DIR (default: the current folder).

Everything it starts (Xvfb, a D-Bus session bus with the accessibility bus it
activates, the window manager, the program) runs in a PID namespace of its
own where one can be made, so that all of it ends with the kit; the kit ends
each process it started by its PID in any case, and looks none up by name.
Exits 0 when the check passes, 1 when it fails, 77 when a tool is missing.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
NS_FLAG = 'BASECALC_XREAL_NAMESPACE'

# The items of both lists, in order.
ITEMS = ['Двоичная', 'Восьмеричная', 'Десятичная', 'Шестнадцатеричная']
SOURCE_LIST = 'Исходная система счисления'
TARGET_LIST = 'Конечная система счисления'


# Functions that give the lines a failure prints after its message: what the
# program and the X server wrote, the last screenshot (set by the session).
FAILURE_NOTES = []


def fail(message):
    print('xreal: FAIL: ' + message, flush=True)
    for note in FAILURE_NOTES:
        for line in note():
            print('xreal:   ' + line, flush=True)
    sys.exit(1)


def log(message):
    print('xreal: ' + message, flush=True)


# --- colours -----------------------------------------------------------

def linear(channel):
    c = channel / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    r, g, b = rgb
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(a, b):
    la, lb = luminance(a) + 0.05, luminance(b) + 0.05
    return max(la, lb) / min(la, lb)


class Picture:
    """A screenshot of the whole screen: its pixels as (r, g, b)."""

    def __init__(self, path, width, height):
        self.path = path
        self.width = width
        self.height = height
        raw = subprocess.run(['convert', path, '-depth', '8', 'rgb:-'], check=True,
                             stdout=subprocess.PIPE).stdout
        if len(raw) != width * height * 3:
            fail('screenshot %s is not %dx%d' % (path, width, height))
        self.raw = raw

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return (self.raw[i], self.raw[i + 1], self.raw[i + 2])

    def pixels(self, rect):
        x0, y0, w, h = rect
        return [self.at(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)]


def text_contrast(picture, rect):
    """The contrast of a text with what is behind it, within rect: the
    background is the commonest colour along the rect's edge, the text's
    colour the pixel inside that differs most from it (the core of a glyph
    stroke)."""
    pixels = picture.pixels(rect)
    x0, y0, w, h = rect
    # Off the edge, which text rarely touches: a face shaded in a gradient
    # has no one commonest colour within.
    edge = [picture.at(x, y) for x in range(x0, x0 + w) for y in (y0, y0 + h - 1)]
    edge += [picture.at(x, y) for y in range(y0, y0 + h) for x in (x0, x0 + w - 1)]
    counts = {}
    for p in edge:
        counts[p] = counts.get(p, 0) + 1
    background = max(counts, key=counts.get)
    text = max(pixels, key=lambda p: contrast(p, background))
    return contrast(text, background), text, background


def hexcolor(rgb):
    return '#%02x%02x%02x' % rgb


# --- the session -------------------------------------------------------

class Session:
    """Xvfb, a session bus, optionally a window manager, and the program."""

    def __init__(self, args, screen):
        self.args = args
        self.screen = screen
        self.width, self.height = (int(v) for v in screen.split('x'))
        self.procs = []
        self.last_shot = None
        self.run = tempfile.mkdtemp(prefix='basecalc-xreal.')
        FAILURE_NOTES.append(self.failure_notes)
        self.env = dict(os.environ)
        for name in ('QT_QPA_PLATFORM', 'QT_SCALE_FACTOR', 'QT_QPA_PLATFORMTHEME', 'NO_AT_BRIDGE',
                     'DBUS_SESSION_BUS_ADDRESS', 'GTK_THEME', 'QT_SCREEN_SCALE_FACTORS',
                     'QT_AUTO_SCREEN_SCALE_FACTOR', 'QT_ENABLE_HIGHDPI_SCALING'):
            self.env.pop(name, None)
        self.env.update(HOME=self.run, XDG_CONFIG_HOME=self.run + '/config',
                        XDG_RUNTIME_DIR=self.run + '/runtime', LANG='ru_RU.UTF-8', LC_ALL='ru_RU.UTF-8')
        os.makedirs(self.env['XDG_RUNTIME_DIR'], mode=0o700)

    def log_file(self, name):
        """A file in the run's folder for a process's output."""
        return open(os.path.join(self.run, name + '.log'), 'wb')

    def failure_notes(self):
        """The state and the last lines of output of Xvfb and the program,
        and the last screenshot taken."""
        lines = []
        for name, proc in self.procs:
            if name not in ('Xvfb', 'basecalc'):
                continue
            state = 'is running' if proc.poll() is None else 'has exited with status %d' % proc.returncode
            lines.append('%s (PID %d) %s; the end of what it wrote:' % (name, proc.pid, state))
            try:
                with open(os.path.join(self.run, name + '.log'), 'rb') as output:
                    text = output.read().decode('utf-8', 'replace').splitlines()
                # Xvfb's two lines for each display number it found taken.
                text = [line for line in text if not line.startswith('_XSERVTrans')]
            except OSError:
                text = []
            lines += ['    ' + line for line in text[-20:]] or ['    (nothing)']
        if 'DISPLAY' in self.env and shutil.which('xdpyinfo'):
            probe = subprocess.run(['xdpyinfo'], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, text=True)
            lines.append('xdpyinfo %s %s %s' % ('reaches' if probe.returncode == 0 else 'cannot reach',
                                                 self.env['DISPLAY'], probe.stderr.strip()))
        if self.last_shot:
            lines.append('the last screenshot: ' + self.last_shot)
        return lines

    def start(self, name, argv, **kwargs):
        proc = subprocess.Popen(argv, env=self.env, **kwargs)
        self.procs.append((name, proc))
        return proc

    def stop(self):
        for name, proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(3)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        self.procs = []
        FAILURE_NOTES.remove(self.failure_notes)
        shutil.rmtree(self.run, ignore_errors=True)

    def x(self, *argv, check=True):
        return subprocess.run(list(argv), env=self.env, check=check, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True).stdout

    def start_server(self):
        """Xvfb on a free display, and a session bus of our own."""
        # Xvfb picks a free display and writes its number to a pipe. Without
        # -noreset it resets when its last client leaves (a probe such as
        # xdotool), and refuses a client that connects meanwhile: the program
        # then aborts with "could not connect to display".
        read_end, write_end = os.pipe()
        self.start('Xvfb', ['Xvfb', '-displayfd', str(write_end), '-screen', '0', self.screen + 'x24',
                            '-nolisten', 'tcp', '-noreset'], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                   stderr=self.log_file('Xvfb'))
        os.close(write_end)
        number = b''
        with os.fdopen(read_end, 'rb') as pipe:
            while not number.endswith(b'\n'):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            fail('Xvfb did not start')
        self.env['DISPLAY'] = ':' + number.decode().strip()
        # A session bus of our own; the accessibility bus is activated in it.
        bus = self.start('dbus-daemon', ['dbus-daemon', '--session', '--nofork', '--print-address=1'],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.env['DBUS_SESSION_BUS_ADDRESS'] = bus.stdout.readline().strip()
        # The kit's own accessibility client talks to the same bus.
        for name in ('DISPLAY', 'DBUS_SESSION_BUS_ADDRESS', 'XDG_RUNTIME_DIR', 'HOME'):
            os.environ[name] = self.env[name]

    def open(self, program, extra_env):
        self.start_server()
        if self.args.frame:
            self.start('openbox', ['openbox'], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if 'window id' in self.x('xprop', '-root', '_NET_SUPPORTING_WM_CHECK', check=False):
                    break
                time.sleep(0.05)
        if self.args.check == 'orca':
            self.start_orca()
        env = dict(QT_QPA_PLATFORM='xcb', QT_ACCESSIBILITY='1', QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1')
        env.update(extra_env)
        saved = dict(self.env)
        self.env.update(env)
        output = self.log_file('basecalc')
        self.app = self.start('basecalc', [program], stdout=output, stderr=subprocess.STDOUT)
        self.env = saved
        self.window = None
        # A busy machine (the rest of the suite beside us) may take a while.
        for _ in range(600):
            found = self.x('xdotool', 'search', '--onlyvisible', '--pid', str(self.app.pid), '--name',
                           'Калькулятор', check=False).split()
            if found:
                self.window = found[0]
                break
            if self.app.poll() is not None:
                fail('the program exited early with status %d' % self.app.returncode)
            time.sleep(0.05)
        if not self.window:
            fail('no window appeared')
        # Without a window manager nothing gives the window the input focus.
        self.x('xdotool', 'windowfocus', self.window, check=False)
        time.sleep(0.5)

    def start_orca(self):
        """Orca with its debug log, speech on and no synthesizer: it logs
        every utterance before it would hand it on. (With speech switched
        off it drops some of them unlogged.)"""
        self.orca_log = os.path.join(self.run, 'orca.debug')
        prefs = os.path.join(self.run, 'orca-prefs')
        os.makedirs(prefs)
        saved = dict(self.env)
        self.env['SPEECHD_ADDRESS'] = 'unix_socket:' + os.path.join(self.run, 'no-speech-dispatcher')
        self.orca = self.start('orca', ['orca', '--user-prefs', prefs, '--debug-file', self.orca_log],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env = saved
        for _ in range(600):
            if os.path.exists(self.orca_log) and b'Startup complete' in open(self.orca_log, 'rb').read():
                break
            if self.orca.poll() is not None:
                fail('Orca exited at start with status %d' % self.orca.returncode)
            time.sleep(0.05)
        time.sleep(1)

    def orca_said(self):
        """Ends Orca, which then writes out its log, and returns what it
        said: (time stamp, utterance) in order."""
        self.orca.terminate()
        # Orca acts on the signal when it next runs: a key wakes it.
        self.x('xdotool', 'key', 'shift', check=False)
        try:
            self.orca.wait(10)
        except subprocess.TimeoutExpired:
            self.orca.kill()
            self.orca.wait()
        said = []
        for line in open(self.orca_log, 'rb').read().decode('utf-8', 'replace').splitlines():
            if ' - SPEECH OUTPUT: ' in line:
                stamp, text = line.split(' - SPEECH OUTPUT: ', 1)
                said.append((stamp.strip(), text.split("'")[1] if "'" in text else text))
        return said

    # Input, through XTEST.
    def move(self, x, y):
        self.x('xdotool', 'mousemove', str(x), str(y))

    def press(self, x, y, hold):
        self.move(x, y)
        time.sleep(0.1)
        self.x('xdotool', 'mousedown', '1')
        time.sleep(hold)
        self.x('xdotool', 'mouseup', '1')

    def key(self, name, settle=0.3):
        self.x('xdotool', 'key', name)
        time.sleep(settle)

    def popup_mapped(self):
        """Whether the X server has a popup (an override-redirect window
        other than the program's) mapped."""
        tree = self.x('xwininfo', '-root', '-children', check=False)
        for line in tree.splitlines():
            line = line.strip()
            if not line.startswith('0x'):
                continue
            wid = line.split()[0]
            if wid == hex(int(self.window)):
                continue
            info = self.x('xwininfo', '-id', wid, check=False)
            if 'IsViewable' in info and 'Override Redirect State: yes' in info:
                return True
        return False

    def shot(self, label):
        name = 'xreal-%s-%s.png' % (self.args.tag, label)
        path = os.path.join(self.args.out, name)
        self.x('import', '-window', 'root', path)
        self.last_shot = path
        return Picture(path, self.width, self.height)


# --- the accessibility tree ---------------------------------------------

def atspi():
    import pyatspi  # Debian's python3-pyatspi
    return pyatspi


def find_app(pid):
    pyatspi = atspi()
    for _ in range(300):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == pid:
                for frame in app:
                    # Once the bridge has the whole tree: 30 controls, the
                    # lists with their two children each.
                    if frame is not None and frame.name == 'Калькулятор' and frame.childCount >= 30 and all(
                            c is not None and (c.getRole() != pyatspi.ROLE_COMBO_BOX or c.childCount == 2)
                            for c in frame):
                        return frame
        time.sleep(0.1)
    fail('the window is not on the accessibility bus')


def extents(accessible):
    pyatspi = atspi()
    e = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


def child_named(frame, prefix, role=None):
    for child in frame:
        if child is not None and child.name.startswith(prefix) and (role is None or
                                                                     child.getRoleName() == role):
            return child
    fail('no control named %r' % prefix)


def field_of(combo):
    pyatspi = atspi()
    for child in combo:
        if child is not None and child.getRole() == pyatspi.ROLE_TEXT:
            return child
    fail("the list %r has no edit field: %r" % (combo.name, [(c.getRoleName() if c else None) for c in combo]))


def popup_items(combo):
    pyatspi = atspi()
    for child in combo:
        if child is not None and child.getRole() == pyatspi.ROLE_LIST:
            return [item for item in child]
    return []


def popup_open(session, combo):
    """Whether the list's popup is on the screen: its list of items is
    reported showing, and the display server has a popup mapped."""
    pyatspi = atspi()
    showing = False
    for child in combo:
        if child is not None and child.getRole() == pyatspi.ROLE_LIST:
            showing = child.getState().contains(pyatspi.STATE_SHOWING)
    return showing and session.popup_mapped()


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


# --- the checks ---------------------------------------------------------

def check_list_click(session):
    frame = find_app(session.app.pid)
    failures = []
    for name in (SOURCE_LIST, TARGET_LIST):
        combo = child_named(frame, name, 'combo box')
        fx, fy, fw, fh = extents(field_of(combo))
        cx, cy, cw, ch = extents(combo)
        # On the text, well left of the arrow; and on the arrow, which the
        # text must match.
        rounds = (((fx + fw // 4, fy + fh // 2), 0.05, 'quick click on the text'),
                  ((fx + fw // 4, fy + fh // 2), 0.8, 'slow click on the text'),
                  (((fx + fw + cx + cw) // 2, cy + ch // 2), 0.05, 'quick click on the arrow'),
                  (((fx + fw + cx + cw) // 2, cy + ch // 2), 0.8, 'slow click on the arrow'))
        for number, ((x, y), hold, how) in enumerate(rounds):
            session.press(x, y, hold)
            # Long enough after the release for a popup that closes on it to
            # have gone.
            time.sleep(0.4)
            opened = popup_open(session, combo)
            log('%s, %s: list %s' % (name, how, 'open' if opened else 'closed'))
            if not opened:
                failures.append('%s: a %s left the list closed' % (name, how))
                continue
            # Pick an item with the mouse: another one each round, so that
            # each pick is a change.
            wanted = ITEMS[number % 2]
            items = [item for item in popup_items(combo) if item.name == wanted]
            if not items:
                failures.append('%s: the open list shows no item %r' % (name, wanted))
                session.key('Escape')
                continue
            session.press(*centre(extents(items[0])), 0.05)
            for _ in range(20):
                if combo.name.endswith(wanted) and not popup_open(session, combo):
                    break
                time.sleep(0.05)
            still_open = popup_open(session, combo)
            log('%s: after a click on %r: %r, list %s' % (name, wanted, combo.name,
                                                         'open' if still_open else 'closed'))
            if not combo.name.endswith(wanted) or still_open:
                failures.append('%s: a click on the item %r did not choose it (%r)' % (name, wanted, combo.name))
    if failures:
        fail('; '.join(failures))


def check_announce(session):
    pyatspi = atspi()
    frame = find_app(session.app.pid)
    combo = child_named(frame, SOURCE_LIST, 'combo box')
    heard = []

    def listener(event):
        try:
            text = event.any_data if isinstance(event.any_data, str) else ''
            name = event.source.name or ''
        except Exception:
            return
        heard.append((event.type, name, text))

    kinds = ['object:text-changed:insert', 'object:property-change:accessible-name',
             'object:selection-changed', 'object:state-changed:selected', 'object:active-descendant-changed',
             'focus:', 'object:state-changed:focused']
    pyatspi.Registry.registerEventListener(listener, *kinds)

    def pump(seconds):
        from gi.repository import GLib
        end = time.time() + seconds
        context = GLib.MainContext.default()
        while time.time() < end:
            while context.pending():
                context.iteration(False)
            time.sleep(0.02)

    # The focus to the source list with the keyboard: Shift+Tab from the
    # display walks back from the last control, so go forward instead.
    fx, fy, fw, fh = extents(field_of(combo))
    session.press(fx + fw // 4, fy + fh // 2, 0.05)
    pump(0.5)
    session.key('Escape')
    pump(0.5)
    steps = [('Down', ITEMS[3]), ('Up', ITEMS[2]), ('Home', ITEMS[0]), ('End', ITEMS[3]),
             ('Up', ITEMS[2]), ('alt+Down', None), ('Up', ITEMS[1]), ('Up', ITEMS[0]), ('Return', None)]
    failures = []
    for key, expected in steps:
        del heard[:]
        session.x('xdotool', 'key', key)
        pump(0.7)
        said = [t for (_, name, t) in heard if t] + [name for (_, name, _) in heard if name]
        hit = expected is None or any(expected in s for s in said)
        log('%s -> %s: %s' % (key, expected or '-', '; '.join('%s %r %r' % h for h in heard) or 'nothing'))
        if not hit:
            failures.append('%s: no event carried %r' % (key, expected))
    # The display was emptied by each change of the source base.
    pyatspi.Registry.deregisterEventListener(listener, *kinds)
    if not combo.name.endswith(ITEMS[0]):
        failures.append('the list ends on %r, not %r' % (combo.name, ITEMS[0]))
    if failures:
        fail('; '.join(failures))


def check_orca(session):
    """Both lists opened by a click and by Alt+Down, and the keys of
    check_announce, heard through Orca itself: it names the current item
    when a list opens and each new item once, with nothing else beside a
    key's own echo, the list's size on opening, and the list announced as
    it takes the focus back."""
    frame = find_app(session.app.pid)
    fields = {}
    for name in (SOURCE_LIST, TARGET_LIST):
        fx, fy, fw, fh = extents(field_of(child_named(frame, name, 'combo box')))
        fields[name] = (fx + fw // 4, fy + fh // 2)
    opened = 'Список с 4 элементами.'
    back = [SOURCE_LIST + ' редактируемое поле со списком.', 'Система счисления, в которой вводится число.']
    back_target = [TARGET_LIST + ' редактируемое поле со списком.',
                   'Система счисления, в которой показывается результат.']
    # (what, do it, the item it must name or None, what else it may say)
    steps = [('click on the source list', lambda: session.press(*fields[SOURCE_LIST], 0.05), ITEMS[2],
              back + [opened]),
             ('Escape', lambda: session.key('Escape', 0), None, None),
             ('Down', lambda: session.key('Down', 0), ITEMS[3], []),
             ('Up', lambda: session.key('Up', 0), ITEMS[2], []),
             ('Home', lambda: session.key('Home', 0), ITEMS[0], []),
             ('End', lambda: session.key('End', 0), ITEMS[3], []),
             ('Up', lambda: session.key('Up', 0), ITEMS[2], []),
             ('Alt+Down', lambda: session.key('alt+Down', 0), ITEMS[2], [opened]),
             ('Up in the open list', lambda: session.key('Up', 0), ITEMS[1], []),
             ('Up in the open list', lambda: session.key('Up', 0), ITEMS[0], []),
             ('Return', lambda: session.key('Return', 0), ITEMS[0], back),
             ('Tab to the target list', lambda: session.key('Tab', 0), ITEMS[2], back_target),
             ('Alt+Down on the target list', lambda: session.key('alt+Down', 0), ITEMS[2], [opened]),
             ('Escape', lambda: session.key('Escape', 0), None, None),
             ('click on the target list', lambda: session.press(*fields[TARGET_LIST], 0.05), ITEMS[2],
              back_target + [opened]),
             ('Escape', lambda: session.key('Escape', 0), None, None)]
    stamps = []
    for _, do, _, _ in steps:
        stamps.append(time.strftime('%H:%M:%S') + ('%.6f' % (time.time() % 1))[1:])
        do()
        time.sleep(1.5)
    stamps.append('99:99:99.999999')
    said = session.orca_said()
    failures = []
    for i, (what, _, expected, allowed) in enumerate(steps):
        heard = [text for stamp, text in said if stamps[i] <= stamp < stamps[i + 1]]
        log('%s -> %s: Orca said %s' % (what, expected or '-', ' / '.join(repr(t) for t in heard) or 'nothing'))
        if expected is None:
            continue
        # A key's echo ends in a space ("левый alt ", "return ").
        words = [t for t in heard if not t.endswith(' ')]
        named = [t for t in words if t.rstrip('.') == expected]
        others = [t for t in words if t.rstrip('.') != expected and t.rstrip('.') not in
                  [a.rstrip('.') for a in allowed]]
        if len(named) != 1:
            failures.append('%s: Orca named %r %d times' % (what, expected, len(named)))
        if others:
            failures.append('%s: Orca also said %s' % (what, ' / '.join(repr(t) for t in others)))
    if failures:
        fail('; '.join(failures))


def check_contrast(session):
    frame = find_app(session.app.pid)
    results = []  # (what, ratio, minimum, text, background)

    def measure(what, rect, minimum, picture, inset=3):
        x, y, w, h = rect
        r = (x + inset, y + inset, w - 2 * inset, h - 2 * inset)
        ratio, text, background = text_contrast(picture, r)
        results.append((what, ratio, minimum, text, background))

    # Something in the display, the focus in it.
    display = child_named(frame, 'Табло')
    session.press(*centre(extents(child_named(frame, 'Цифра 1'))), 0.05)
    session.press(*centre(extents(child_named(frame, 'Цифра 2'))), 0.05)
    session.press(*centre(extents(display)), 0.05)
    time.sleep(0.5)
    picture = session.shot('window')
    measure('display', extents(display), 4.5, picture, 5)
    for child in frame:
        if child is None:
            continue
        role = child.getRoleName()
        if role == 'push button':
            measure('button %r' % child.name, extents(child), 4.5, picture)
        elif role == 'label':
            measure('label %r' % child.name, extents(child), 4.5, picture, inset=0)
        elif role == 'combo box':
            measure('list %r, unfocused' % child.name, extents(field_of(child)), 4.5, picture)
    for name in (SOURCE_LIST, TARGET_LIST):
        combo = child_named(frame, name, 'combo box')
        # By Tab, as a keyboard user arrives (which selects the item).
        session.press(*centre(extents(display)), 0.05)
        for _ in range(40):
            if field_of(combo).getState().contains(atspi().STATE_FOCUSED):
                break
            session.key('Tab', 0.15)
        else:
            fail('Tab never reached ' + name)
        time.sleep(0.3)
        picture = session.shot('focused-list-%d' % (name == TARGET_LIST))
        field = field_of(combo)
        text = field.queryText()
        box = text.getRangeExtents(0, text.characterCount, 0)
        measure('list %r, focused, its item' % name, tuple(box), 4.5, picture, 3)
        # The open list: the current item on the highlight, the others on
        # the field.
        session.key('alt+Down', 0.6)
        if not popup_open(session, combo):
            fail('%s: Alt+Down did not open the list' % name)
        picture = session.shot('open-list-%d' % (name == TARGET_LIST))
        for item in popup_items(combo):
            measure('list %r, open, item %r' % (name, item.name), extents(item), 4.5, picture, 1)
        session.key('Escape')
    failed = [r for r in results if r[1] < r[2]]
    for what, ratio, minimum, text, background in results:
        log('%-60s %5.2f:1 (%s on %s)%s' % (what, ratio, hexcolor(text), hexcolor(background),
                                            '  < %.1f' % minimum if ratio < minimum else ''))
    if failed:
        fail('%d texts below their contrast: %s' % (len(failed), ', '.join(r[0] for r in failed)))


def ring(before, after, rect):
    """The focus indicator within rect: the thickest band, along all four
    sides at the same inset, whose pixels each change by at least 3:1 from
    before to after. Returns (thickness, least change in it, least contrast
    with the surface just inside it), or (0, ...) when there is none."""
    x0, y0, w, h = rect

    def changed(x, y):
        return contrast(before.at(x, y), after.at(x, y))

    def side_ok(inset):
        # Every pixel of the one-pixel ring at this inset changes by 3:1.
        xs = range(x0 + inset, x0 + w - inset)
        ys = range(y0 + inset, y0 + h - inset)
        least = min([changed(x, y0 + inset) for x in xs] + [changed(x, y0 + h - 1 - inset) for x in xs] +
                    [changed(x0 + inset, y) for y in ys] + [changed(x0 + w - 1 - inset, y) for y in ys])
        return least

    best = (0, 0.0, 0.0, 0)
    inset = 0
    limit = min(w, h) // 2 - 1
    while inset < limit:
        if side_ok(inset) < 3.0:
            inset += 1
            continue
        start = inset
        least = 21.0
        while inset < limit and side_ok(inset) >= 3.0:
            least = min(least, side_ok(inset))
            inset += 1
        thickness = inset - start
        # The surface just inside the band, and just outside it, in the focused picture.
        surface = 21.0
        for x, y in ((x0 + w // 2, y0 + inset), (x0 + w // 2, y0 + h - 1 - inset)):
            surface = min(surface, contrast(after.at(x, y), after.at(x, y0 + start)))
        if thickness > best[0]:
            best = (thickness, least, surface, inset)
    return best


def caption_clearance(picture, rect, inner, thickness):
    """How many pixels lie between the inside of a ring and the nearest
    pixel of the caption within it, in the unfocused picture: the pixels
    inside the ring's inner edge (inner, from the control's edge) that
    differ by 1.5:1 or more from the surface of their row, which is what
    lies under the ring's band on that row (a bevel shades by rows). None
    when no caption is found."""
    x0, y0, w, h = rect
    left, top, right, bottom = x0 + inner, y0 + inner, x0 + w - 1 - inner, y0 + h - 1 - inner
    nearest = None
    for y in range(top, bottom + 1):
        band = [picture.at(x, y) for x in range(left - thickness, left)]
        band += [picture.at(x, y) for x in range(right + 1, right + 1 + thickness)]
        counts = {}
        for p in band:
            counts[p] = counts.get(p, 0) + 1
        surface = max(counts, key=counts.get)
        for x in range(left, right + 1):
            if contrast(picture.at(x, y), surface) >= 1.5:
                gap = min(x - left, right - x, y - top, bottom - y)
                nearest = gap if nearest is None else min(nearest, gap)
    return nearest


def check_focus(session):
    frame = find_app(session.app.pid)
    controls = []
    for child in frame:
        if child is None or child.getRoleName() == 'label':
            continue
        if child.getRoleName() == 'combo box':
            controls.append((child.name.split(',')[0], extents(field_of(child)), child))
        else:
            controls.append((child.name, extents(child), child))
    pictures = {}

    def focused_name():
        for name, _, child in controls:
            if child.getState().contains(atspi().STATE_FOCUSED):
                return name
            if child.getRoleName() == 'combo box' and field_of(child).getState().contains(
                    atspi().STATE_FOCUSED):
                return name
        return None

    # The focus starts in the display; Tab walks all of them and back. The
    # display holds a number longer than it shows, so that its text meets
    # both its edges.
    session.x('xdotool', 'mousemove', '0', '0')
    session.x('xdotool', 'type', '--delay', '20', '1234567890' * 4)
    time.sleep(0.3)
    for step in range(len(controls) + 1):
        name = focused_name()
        if name and name not in pictures:
            pictures[name] = session.shot('focus-%02d' % step)
        session.key('Tab', 0.2)
    results = []
    names = [n for n in pictures]
    for i, name in enumerate(names):
        rect = next(r for n, r, _ in controls if n == name)
        other = pictures[names[i - 1]]
        thickness, least, surface, inner = ring(other, pictures[name], rect)
        # The caption as the unfocused control shows it, so the ring is not
        # taken for it.
        clearance = caption_clearance(other, rect, inner, thickness) if thickness else None
        results.append((name, thickness, least, surface, clearance))
        log('%-30s ring %d px, changes by %5.2f:1, against its surface %5.2f:1, %s from its caption' %
            (name, thickness, least, surface, '-' if clearance is None else '%d px' % clearance))
    missing = [n for n, _, _ in controls if n not in pictures]
    bad = [r[0] for r in results if r[1] < 2 or r[2] < 3.0 or r[3] < 3.0]
    crowded = ['%s (%d px)' % (r[0], r[4]) for r in results if r[4] is not None and r[4] < 2]
    if missing:
        fail('Tab never reached: ' + ', '.join(missing))
    if bad:
        fail('no visible focus indicator (2 px, 3:1) on: ' + ', '.join(bad))
    if crowded:
        fail('the focus ring comes within 2 px of the caption on: ' + ', '.join(crowded))


def check_placement(session):
    info = session.x('xwininfo', '-id', session.window)
    root = session.x('xwininfo', '-root')

    def field(text, label):
        for line in text.splitlines():
            if line.strip().startswith(label + ':'):
                return int(line.split(':')[1].split()[0])
        return None

    def window_id(text, label):
        for line in text.splitlines():
            if label in line:
                return line.split(label)[1].split()[0]
        return None

    root_id = window_id(root, 'Window id:')
    outer = session.window
    while True:
        parent = window_id(session.x('xwininfo', '-tree', '-id', outer), 'Parent window id:')
        if not parent or parent == root_id:
            break
        outer = parent
    outer_info = session.x('xwininfo', '-id', outer)
    x, y = field(outer_info, 'Absolute upper-left X'), field(outer_info, 'Absolute upper-left Y')
    w, h = field(outer_info, 'Width'), field(outer_info, 'Height')
    border = field(outer_info, 'Border width')
    cx, cy = field(info, 'Absolute upper-left X'), field(info, 'Absolute upper-left Y')
    cw, ch = field(info, 'Width'), field(info, 'Height')
    session.shot('screen')
    log('screen %s, scale %s: window %d,%d %dx%d (last row %d), frame %d,%d %dx%d (last row %d)' %
        (session.screen, session.args.scale, cx, cy, cw, ch, cy + ch - 1, x, y, w, h, y + h - 1 + 2 * border))
    if x - border < 0 or y - border < 0 or x + w + border > session.width or y + h + border > session.height:
        fail('the window (frame %d,%d %dx%d) is not wholly on the %s screen' % (x, y, w, h, session.screen))


CHECKS = {'list-click': check_list_click, 'announce': check_announce, 'orca': check_orca,
          'contrast': check_contrast,
          'focus': check_focus, 'placement': check_placement}


def own_namespace():
    """Runs this script again in a PID namespace of its own, where one can be
    had: whatever the bus activates ends with us, and we end with unshare
    when a timeout ends it. Returns when already in it, or when none can be
    made."""
    if os.environ.get(NS_FLAG) or not shutil.which('unshare'):
        return
    for how in (['--fork', '--kill-child', '--pid', '--mount-proc'],
                ['--user', '--map-root-user', '--fork', '--kill-child', '--pid', '--mount-proc']):
        probe = subprocess.run(['unshare'] + how + ['true'], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        if probe.returncode == 0:
            env = dict(os.environ, **{NS_FLAG: '1'})
            os.execvpe('unshare', ['unshare'] + how + [sys.executable] + sys.argv, env)


def run(session, check, *open_args):
    """Opens the session, runs the check in it and ends the session, also
    when the check fails or a timeout ends the kit."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        session.open(*open_args)
        check(session)
    finally:
        session.stop()
    log('%s: passed' % session.args.tag)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('program')
    parser.add_argument('check', choices=sorted(CHECKS))
    parser.add_argument('--frame', action='store_true')
    parser.add_argument('--scale', default='1')
    parser.add_argument('--screen', default='1280x1024')
    parser.add_argument('--theme', choices=['default', 'dark'], default='default')
    parser.add_argument('--out', default='.')
    args = parser.parse_args()
    args.tag = '%s%s%s%s%s' % (args.check, '-dark' if args.theme == 'dark' else '',
                               '-framed' if args.frame else '',
                               '' if args.screen == '1280x1024' else '-' + args.screen,
                               '' if args.scale == '1' else '-scale' + args.scale)

    tools = ['Xvfb', 'dbus-daemon', 'xdotool', 'xwininfo', 'xprop', 'import', 'convert']
    if args.frame:
        tools.append('openbox')
    if args.check == 'orca':
        tools.append('orca')
    for tool in tools:
        if not shutil.which(tool):
            print('xreal: not installed: ' + tool)
            sys.exit(SKIP)
    import importlib.util
    if importlib.util.find_spec('pyatspi') is None:
        print('xreal: not installed: python3-pyatspi')
        sys.exit(SKIP)

    own_namespace()

    extra = {}
    if args.scale != '1':
        extra['QT_SCALE_FACTOR'] = args.scale
    if args.theme == 'dark':
        extra.update(QT_QPA_PLATFORMTHEME='gtk3', GTK_THEME='Adwaita:dark')
    os.makedirs(args.out, exist_ok=True)
    run(Session(args, args.screen), CHECKS[args.check], os.path.abspath(args.program), extra)


if __name__ == '__main__':
    main()
