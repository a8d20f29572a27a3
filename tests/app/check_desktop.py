"""The real program on a desktop: read over the accessibility bus (AT-SPI) and driven with the
keyboard and the mouse wheel through the X server.

check_desktop.py PROGRAM WORKDIR
Run by check_desktop.sh inside a virtual X display with a window manager and a private D-Bus
session. Prints one line per failed check and exits 1 if any failed.
"""

import os
import shutil
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

PROGRAM, WORK = sys.argv[1], sys.argv[2]
TITLE = "Ombrix Record Calculator"
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)
    return ok


def pump():
    # Events from the bus are handed to their listeners from GLib's loop.
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(probe, seconds=15.0):
    end = time.time() + seconds
    while time.time() < end:
        pump()
        value = probe()
        if value:
            return value
        time.sleep(0.1)
    return None


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def walk(node):
    yield node
    for child in children(node):
        if child is not None:
            yield from walk(child)


def application(pid):
    for app in children(Atspi.get_desktop(0)):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def dialogs(app):
    return [w for w in children(app) if w.get_role() in (Atspi.Role.DIALOG, Atspi.Role.ALERT)]


def by_role(window, role):
    return [n for n in walk(window) if n.get_role() == role]


def labels_of(node):
    names = []
    for relation in node.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            for i in range(relation.get_n_targets()):
                names.append(relation.get_target(i).get_name())
    return names


def text_of(node):
    iface = node.get_text_iface()
    return Atspi.Text.get_text(iface, 0, -1) if iface else None


def centre(node):
    box = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
    return box.x + box.width // 2, box.y + box.height // 2


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=False)


def keys(*names):
    xdotool("key", "--delay", "60", *names)
    time.sleep(0.4)


class Program:
    def __init__(self, path, cwd, env=None):
        self.process = subprocess.Popen([path], cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.app = wait_for(lambda: application(self.process.pid))
        window = wait_for(lambda: self.app and [d for d in dialogs(self.app)
                                                if d.get_name() == TITLE])
        self.window = window[0] if window else None
        # Let the window manager map it and give it the focus.
        time.sleep(1.0)

    def stop(self):
        self.process.kill()
        self.process.wait()

    def find(self, role, name=None, label=None):
        for node in by_role(self.window, role):
            if (name is None or node.get_name() == name) and \
                    (label is None or label in labels_of(node)):
                return node
        return None

    def boxes(self):
        return [d for d in dialogs(self.app) if d != self.window and
                Atspi.Accessible.get_state_set(d).contains(Atspi.StateType.SHOWING)]

    def box_text(self, box):
        return "\n".join(n.get_name() for n in by_role(box, Atspi.Role.LABEL))


def window_checks():
    p = Program(PROGRAM, os.path.dirname(PROGRAM))
    if not check(p.window is not None, "the calculator window is not on the accessibility bus"):
        return
    try:
        # Every list with its label and its value.
        for label, value in [("Resolution", "4CIF"), ("Frame Rate", "25 FPS"),
                             ("PAL / NTSC", "PAL"), ("Recording Cameras:", "16"),
                             ("Hard Drive Capacity", "500GB")]:
            node = p.find(Atspi.Role.COMBO_BOX, label=label)
            if check(node is not None, "no list labelled \"%s\"" % label):
                check(node.get_name() == value,
                      "the list \"%s\" reads \"%s\", not \"%s\"" % (label, node.get_name(), value))
        # The rate display reads as its text, labelled by its caption.
        rate = p.find(Atspi.Role.LABEL, label="Recommended Bit Rate")
        if check(rate is not None, "no text labelled \"Recommended Bit Rate\""):
            check(rate.get_name() == "2 Mb/s", "the rate display reads \"%s\"" % rate.get_name())
        for field in ["Day(s)", "Hour(s)", "Number of Hard Drives"]:
            node = p.find(Atspi.Role.TEXT, name=field)
            check(node is not None and field in labels_of(node),
                  "the field \"%s\" is missing or not labelled by its text" % field)
        # The separator lines are separators, never frames named "Separator".
        named = [n for n in walk(p.window) if n.get_name() == "Separator"]
        check(not named, "%d controls are named \"Separator\"" % len(named))
        check(len(by_role(p.window, Atspi.Role.SEPARATOR)) == 2, "the two separators are missing")

        # The wheel over lists that lack the focus changes nothing; typed days stay.
        days = p.find(Atspi.Role.TEXT, name="Day(s)")
        xdotool("mousemove", *map(str, centre(days)))
        xdotool("click", "1")
        keys("ctrl+a", "5")
        for label in ["Resolution", "Recording Cameras:", "Frame Rate", "PAL / NTSC"]:
            xdotool("mousemove", *map(str, centre(p.find(Atspi.Role.COMBO_BOX, label=label))))
            time.sleep(0.2)
            for _ in range(3):
                xdotool("click", "5")
                time.sleep(0.1)
        time.sleep(0.5)
        for label, value in [("Resolution", "4CIF"), ("Recording Cameras:", "16"),
                             ("Frame Rate", "25 FPS"), ("PAL / NTSC", "PAL")]:
            node = p.find(Atspi.Role.COMBO_BOX, label=label)
            check(node.get_name() == value,
                  "the wheel turned the unfocused list \"%s\" to \"%s\"" % (label, node.get_name()))
        check(text_of(days) == "5", "typed days read \"%s\" after the wheel" % text_of(days))
        check(rate.get_name() == "2 Mb/s", "the rate changed under the wheel")

        # Text that does not read: two real boxes, then the field has the focus, all selected.
        keys("ctrl+a", "a", "b", "c", "Return")
        for step in ["report", "result"]:
            box = wait_for(p.boxes, 10)
            if not check(box, "no %s box came up" % step):
                return
            if step == "report":
                check("Day(s): \"abc\" is not a whole number." in p.box_text(box[0]),
                      "the report reads \"%s\"" % p.box_text(box[0]))
            keys("Return")
            wait_for(lambda: not p.boxes(), 10)
        time.sleep(1.0)
        states = Atspi.Accessible.get_state_set(days)
        check(states.contains(Atspi.StateType.FOCUSED), "the days field lost the focus")
        iface = days.get_text_iface()
        text = text_of(days)
        selected = Atspi.Text.get_selection(iface, 0) if Atspi.Text.get_n_selections(iface) else None
        check(selected is not None and (selected.start_offset, selected.end_offset) ==
              (0, len(text)), "the days field \"%s\" is not selected whole" % text)
        # Inside the field's frame, which the focus colours too.
        box = Atspi.Component.get_extents(days, Atspi.CoordType.SCREEN)
        shot = os.path.join(WORK, "days.png")
        subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (
            box.width - 8, box.height - 8, box.x + 4, box.y + 4), shot], check=False)
        histogram = subprocess.run(["convert", shot, "-format", "%c", "histogram:info:-"],
                                   capture_output=True, text=True).stdout
        highlighted = 0
        for line in histogram.splitlines():
            count, _, colour = line.partition(":")
            rgb = colour.split("(")[1].split(")")[0].split(",")[:3] if "(" in colour else None
            if rgb and float(rgb[2]) > 150 and float(rgb[0]) < 100:
                highlighted += int(count)
        check(highlighted >= 20, "the selection in the days field is not drawn (%d highlight "
              "pixels)" % highlighted)
        keys("7")
        check(text_of(days) == "7", "typing did not replace the selection: \"%s\"" % text_of(days))
        # Focused, the wheel chooses.
        resolution = p.find(Atspi.Role.COMBO_BOX, label="Resolution")
        xdotool("mousemove", *map(str, centre(resolution)))
        keys("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")
        if check(Atspi.Accessible.get_state_set(resolution).contains(Atspi.StateType.FOCUSED),
                 "shift+Tab did not reach the resolution list"):
            xdotool("click", "5")
            time.sleep(0.5)
            check(resolution.get_name() == "DCIF",
                  "the wheel left the focused list at \"%s\"" % resolution.get_name())
            check(rate.get_name() == "1.5 Mb/s", "the rate display reads \"%s\" for DCIF" %
                  rate.get_name())
    finally:
        p.stop()


def guide_checks():
    # A copy of the program in a folder without the guide, started from another such folder.
    folder = os.path.join(WORK, "bin")
    os.makedirs(folder, exist_ok=True)
    program = os.path.join(folder, TITLE)
    shutil.copy(PROGRAM, program)
    elsewhere = os.path.join(WORK, "elsewhere")
    os.makedirs(elsewhere, exist_ok=True)
    guide = "Ombrix Record Calculator User Guide.pdf"
    # The program looks in the folder it was started from first: a stand-in guide there is found
    # whether or not the build made the real one.
    with_guide = os.path.join(WORK, "with-guide")
    os.makedirs(with_guide, exist_ok=True)
    with open(os.path.join(with_guide, guide), "wb") as stand_in:
        stand_in.write(b"%PDF-1.4\n%%EOF\n")
    # No desktop program for PDF files: nothing on the path to hand the document to.
    env = dict(os.environ, PATH=os.path.join(WORK, "nothing"))
    for case, cwd, expected in [
            ("missing", elsewhere, ["\"%s\" was not found" % guide, elsewhere, folder]),
            ("no viewer", with_guide, ["could not be opened",
                                       "no application to open PDF files"])]:
        p = Program(program if case == "missing" else PROGRAM, cwd, env)
        try:
            if not check(p.window is not None, "%s: the window did not come up" % case):
                continue
            keys("F1")
            box = wait_for(p.boxes, 10)
            if check(box, "%s: F1 showed no box" % case):
                text = p.box_text(box[0])
                check(len(box) == 1, "%s: %d boxes" % (case, len(box)))
                for part in expected:
                    check(part in text, "%s: the box does not say \"%s\": %s" % (case, part, text))
                keys("Return")
        finally:
            p.stop()


def planner_checks():
    # F2 opens the site planner over the calculator; the bridge shows its table cells by what
    # they hold and its fields by their labels, and an edit typed into a cell reaches the results.
    p = Program(PROGRAM, WORK)
    try:
        if not check(p.window is not None, "planner: the calculator did not come up"):
            return
        keys("F2")
        found = wait_for(lambda: [d for d in dialogs(p.app)
                                  if d.get_name().endswith("Site Planner")], 10)
        if not check(found, "planner: F2 opened no planner"):
            return
        planner = found[0]
        cells = [n.get_name() for n in by_role(planner, Atspi.Role.TABLE_CELL)]
        for name in ["Name of group 1: Group 1", "Cameras of group 1: 16",
                     "Resolution of group 1: 4CIF", "Custom kb/s of group 1: recommended"]:
            check(name in cells, "planner: no cell named \"%s\" in %s" % (name, cells[:12]))
        fields = by_role(planner, Atspi.Role.TEXT)
        days = [n for n in fields if "Days:" in labels_of(n)]
        if check(days, "planner: no field labelled Days: among %s" %
                 [(n.get_name(), labels_of(n)) for n in fields]):
            xdotool("mousemove", *map(str, centre(days[0])))
            xdotool("click", "1")
            keys("ctrl+a", "3", "0", "Tab")
            # 16 cameras at 2 Mb/s for 30 days on 500GB drives need 24 of them.
            total = wait_for(lambda: [n for n in by_role(planner, Atspi.Role.LABEL)
                                      if n.get_name() == "Total drives: 24"], 5)
            check(total, "planner: 30 days did not read \"Total drives: 24\" over the bus: %s" %
                  [n.get_name() for n in by_role(planner, Atspi.Role.LABEL)
                   if n.get_name().startswith("Total")])
        planner_reader_checks(p, planner)
        keys("ctrl+w")
    finally:
        p.stop()


class Events:
    """What the bridge passes on: the kind, the source's role and name, and the detail."""

    KINDS = ["object:property-change:accessible-name",
             "object:property-change:accessible-description", "object:announcement",
             "object:state-changed:showing", "window:activate"]

    def __init__(self):
        self.seen = []
        self.listener = Atspi.EventListener.new(self.on_event)
        for kind in self.KINDS:
            self.listener.register(kind)

    def on_event(self, event):
        try:
            source = event.source
            name = source.get_name() if source else ""
            description = source.get_description() if source else ""
        except GLib.Error:
            name, description = "", ""
        self.seen.append((event.type, name, description, str(event.any_data)))

    def find(self, kind, part):
        return [e for e in self.seen if e[0].startswith(kind) and any(part in x for x in e[1:])]

    def close(self):
        for kind in self.KINDS:
            self.listener.deregister(kind)


def unnamed_parts(window):
    out = []
    for node in walk(window):
        role = node.get_role()
        # Cells are read by what they hold; a separator is told by its role.
        if role in (Atspi.Role.TABLE_CELL, Atspi.Role.TABLE_COLUMN_HEADER,
                    Atspi.Role.TABLE_ROW_HEADER, Atspi.Role.SEPARATOR):
            continue
        # The corner of a table is made by Qt's table interface itself, with no name and no
        # way to give it one; it has no children and does nothing.
        parent = node.get_parent()
        if role == Atspi.Role.PANEL and parent is not None and \
                parent.get_role() == Atspi.Role.TABLE and node.get_index_in_parent() == 0:
            continue
        if not node.get_name().strip():
            parent = node.get_parent()
            out.append("%s #%d of %s \"%s\" (%d children, %s)" % (
                node.get_role_name(), node.get_index_in_parent(),
                parent.get_role_name() if parent else "", parent.get_name() if parent else "",
                node.get_child_count(), [c.get_role_name() for c in children(node)][:4]))
    return out


def planner_reader_checks(p, planner):
    # As a screen reader meets the planner: every part named, the editor of a cell while it is
    # open, a refusal and changed totals told as they happen, no old figures once refused.
    unnamed = unnamed_parts(planner)
    check(not unnamed, "planner: parts without a name: %s" % unnamed[:10])
    events = Events()
    try:
        table = [n for n in by_role(planner, Atspi.Role.TABLE) if n.get_name() == "Camera groups"]
        if not check(table, "planner: no table named Camera groups"):
            return
        cell = [n for n in by_role(table[0], Atspi.Role.TABLE_CELL)
                if n.get_name().startswith("Cameras of group 1")]
        if check(cell, "planner: no cameras cell"):
            xdotool("mousemove", *map(str, centre(cell[0])))
            xdotool("click", "1")
            keys("F2")
            editor = wait_for(lambda: [n for n in walk(planner)
                                       if n.get_role() == Atspi.Role.TEXT and
                                       n.get_name() == "Cameras of group 1"], 5)
            if check(editor, "planner: the cell editor is not in the tree while it is open"):
                states = Atspi.Accessible.get_state_set(editor[0])
                check(states.contains(Atspi.StateType.FOCUSED),
                      "planner: the open cell editor does not have the focus")
                check(text_of(editor[0]) == "16", "planner: the editor reads \"%s\"" %
                      text_of(editor[0]))
            keys("ctrl+a", "1", "5", "0", "0", "0", "0", "Return")
            told = wait_for(lambda: events.find(
                "object:property-change:accessible-description",
                "Cameras of group 1 (Group 1): a whole number from 1 to 100000; "
                "150000 is too large"), 5)
            check(told, "planner: the refusal of 150000 cameras was not told over the bus: %s" %
                  events.seen[-8:])
            check(editor and text_of(editor[0]) == "150000",
                  "planner: the refused editor does not keep the typed text")
            keys("ctrl+a", "3", "2", "Return")
            changed = wait_for(lambda: events.find("object:property-change:accessible-name",
                                                   "Total drives: "), 5)
            check(changed, "planner: the changed total was not told over the bus: %s" %
                  events.seen[-8:])
        fields = by_role(planner, Atspi.Role.TEXT)
        days = [n for n in fields if "Days:" in labels_of(n)]
        if days:
            xdotool("mousemove", *map(str, centre(days[0])))
            xdotool("click", "1")
            keys("ctrl+a", "9", "9", "9", "9", "9")
            gone = wait_for(lambda: [n for n in by_role(planner, Atspi.Role.LABEL)
                                     if n.get_name() == "Total drives: -"], 5)
            check(gone, "planner: the totals still read old figures once the days are refused")
            fits = [n for n in walk(planner) if n.get_name().startswith("What fits: ")]
            check(fits and fits[0].get_name() == "What fits: -",
                  "planner: what fits reads \"%s\" once refused" %
                  (fits[0].get_name() if fits else None))
            status = [n for n in walk(planner) if n.get_name() == "Status"]
            check(status and status[0].get_description() ==
                  "Days: a whole number from 0 to 36500; 99999 is too large",
                  "planner: the status line does not describe the refusal")
            keys("ctrl+z")
        # RAID 6 chosen by keys: the layout and the notes are read with the figures.
        raid = [n for n in by_role(planner, Atspi.Role.COMBO_BOX) if "RAID level:" in labels_of(n)]
        if check(raid, "planner: no list labelled RAID level:"):
            xdotool("mousemove", *map(str, centre(raid[0])))
            xdotool("click", "1")
            time.sleep(0.3)
            keys("Escape", "Down", "Down", "Down")
            # 32 cameras at 2 Mb/s for 30 days on 500GB drives: 47 data drives in arrays of 8.
            named = lambda name: [n for n in by_role(planner, Atspi.Role.LABEL)
                                  if n.get_name() == name]
            arrays = wait_for(lambda: named("Layout: 8 arrays: 7 of 8 drives and 1 of 7 drives"), 5)
            check(arrays, "planner: RAID 6 does not read its layout: %s" %
                  [n.get_name() for n in by_role(planner, Atspi.Role.LABEL)
                   if n.get_name().startswith("Layout")])
            # RAID 10 mirrors each of the 47 data drives in one array; nothing is raised.
            keys("Down")
            arrays = wait_for(lambda: named("Layout: 1 array: 94 drives"), 5)
            check(arrays, "planner: RAID 10 does not read its layout: %s" %
                  [n.get_name() for n in by_role(planner, Atspi.Role.LABEL)
                   if n.get_name().startswith("Layout")])
            check(named("Total drives: 94"), "planner: RAID 10 does not read 94 drives")
    finally:
        events.close()


window_checks()
guide_checks()
planner_checks()
sys.exit(1 if failures else 0)
