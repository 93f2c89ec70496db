#!/usr/bin/python3
"""Reads Veldrin's windows through AT-SPI, as a screen reader does.

ReadAtSpi.py tree CAPTION      every control has a fitting role and a name
ReadAtSpi.py image DESCRIPTION the height map's view is an image with that description
ReadAtSpi.py close BAR         presses the close button of the floating bar BAR
Prints what it read; exits 1 with the reasons when something is not as it should be.
"""
import sys
import time

import pyatspi


def application(name="Veldrin", seconds=10):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    sys.exit(f"FAILED: no application {name!r} on the accessibility bus")


# Newer AT-SPI releases call a push button a "button".
SAME_ROLE = {"button": "push button"}


def walk(node, depth=0):
    """Yields (depth, role name, name, description, node) for node and all under it."""
    role = node.getRoleName()
    yield depth, SAME_ROLE.get(role, role), node.name, node.description, node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def read(app):
    found = list(walk(app))
    for depth, role, name, description, _ in found:
        print("  " * depth + f"{role} {name!r}" + (f" ({description})" if description else ""))
    return found


# Each control of the window: its role and name as a screen reader says them.
CONTROLS = [
    ("panel", "Dock"),
    ("tool bar", "Toolbar"),
    ("push button", "Load Text"),
    ("push button", "Load Height"),
    ("push button", "Make 3D Text"),
    ("panel", "ToolWindow971"),
    ("text", "Input text"),
    ("panel", "ToolWindow972"),
    ("image", "Height map"),
    ("text", "3D text output"),
    ("scroll bar", "Horizontal"),
    ("scroll bar", "Vertical"),
]


def check_tree(app, caption):
    found = read(app)
    problems = []
    pairs = [(role, name) for _, role, name, _, _ in found]
    for control in [("frame", caption)] + CONTROLS:
        if control not in pairs:
            problems.append(f"no {control[0]} named {control[1]!r}")
    # Fillers are a layout's plain areas, which hold controls; everything else is named.
    for _, role, name, _, _ in found[1:]:
        if role != "filler" and not name:
            problems.append(f"a {role} without a name")
        if role in ("unknown", "invalid"):
            problems.append(f"{name!r} has no fitting role ({role})")
    return problems


def check_image(app, description):
    images = [d for _, role, name, d, _ in read(app) if role == "image" and name == "Height map"]
    if images != [description]:
        return [f"the height map's view reads {images}, not {description!r}"]
    return []


def press_close(app, bar):
    found = read(app)
    panes = [node for _, role, name, _, node in found if name == bar and role in ("panel", "tool bar")]
    if not panes:
        return [f"no bar {bar!r}"]
    buttons = [node for _, role, name, _, node in walk(panes[0])
               if role == "push button" and name == "Close"]
    if not buttons:
        return [f"the floating bar {bar!r} has no button 'Close'"]
    action = buttons[0].queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        return [f"the close button's actions are {names}"]
    action.doAction(names.index("Press"))
    print(f"pressed Close of {bar}")
    return []


def main():
    what, argument = sys.argv[1], sys.argv[2]
    app = application()
    problems = {"tree": check_tree, "image": check_image, "close": press_close}[what](app, argument)
    for problem in problems:
        print(f"FAILED: {problem}", file=sys.stderr)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
