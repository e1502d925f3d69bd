"""Reads the program's windows through the accessibility bus, as a screen
reader does, and checks what it finds against the arguments:

  accessibility.py PID [--frame NAME]... [--list ENTRY,ENTRY,...]...
                       [--entry NAME]... [--menu PATH]...

--frame: an element named NAME (a frame's caption) is there.
--list:  a list whose entries are named exactly these, in this order.
--entry: a list with an entry named NAME among others (the drive list, whose
         entries are the machine's).
--menu:  a menu item at PATH: the captions of the menu items from the menu
         bar down, joined by "/" ("Ajuda?/Sobre??").

Prints the tree it read when a check fails. Run with Debian's python3, which
has pyatspi.
"""
import argparse
import sys
import time

import pyatspi


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.get_process_id() == pid:
            return application
    return None


def walk(accessible, depth=0):
    """(depth, role, name, accessible) for the element and its descendants."""
    yield depth, accessible.getRoleName(), accessible.name or "", accessible
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield from walk(child, depth + 1)


def menu_paths(accessible, above=()):
    """The path of captions of each menu item under the element."""
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is None:
            continue
        path = above
        if child.getRoleName() == "menu item":
            path = above + (child.name or "",)
            yield "/".join(path)
        yield from menu_paths(child, path)


def entries(accessible):
    return [
        child.name or ""
        for child in (accessible.getChildAtIndex(i) for i in range(accessible.childCount))
        if child is not None and child.getRoleName() == "list item"
    ]


def failures(application, arguments):
    nodes = list(walk(application))
    names = {name for _, _, name, _ in nodes}
    menus = set(menu_paths(application))
    lists = [entries(node) for _, role, _, node in nodes if role == "list"]
    found = []
    for frame in arguments.frame:
        if frame not in names:
            found.append(f"no element named {frame!r}")
    for wanted in arguments.list:
        wanted_entries = wanted.split(",")
        if wanted_entries not in lists:
            found.append(f"no list with the entries {wanted_entries}; lists: {lists}")
    for entry in arguments.entry:
        if not any(entry in list_entries for list_entries in lists):
            found.append(f"no list with an entry {entry!r}; lists: {lists}")
    for menu in arguments.menu:
        if menu not in menus:
            found.append(f"no menu item at {menu!r}")
    return found, nodes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pid", type=int)
    parser.add_argument("--frame", action="append", default=[])
    parser.add_argument("--list", action="append", default=[])
    parser.add_argument("--entry", action="append", default=[])
    parser.add_argument("--menu", action="append", default=[])
    arguments = parser.parse_args()

    # The program registers on the bus a moment after its window shows.
    found, nodes = ["the program is not on the accessibility bus"], []
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        application = find_application(arguments.pid)
        if application is not None:
            found, nodes = failures(application, arguments)
            if not found:
                return 0
        time.sleep(0.2)
    for depth, role, name, _ in nodes:
        print(f"{'  ' * depth}{role} {name!r}")
    for failure in found:
        print(f"FAIL: {failure}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
