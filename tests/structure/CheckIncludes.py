#!/usr/bin/env python3
"""Checks the layers by the program's own includes: the core (vcl/ outside vcl/qt/,
generator/, inputs/, reveal/, tools/probe/) includes nothing of Qt and nothing of the
widgets, and no folder includes a folder that includes it back, however far round.

Usage: CheckIncludes.py SOURCE_DIR. Prints what is wrong and exits 1, or exits 0."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
PROGRAM = ["vcl", "app", "generator", "inputs", "reveal", "tools"]
CORE = ["vcl", "generator", "inputs", "reveal", "tools/probe"]
include = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)

problems = []
edges = {}
for top in PROGRAM:
    for path in sorted((root / top).rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(root).as_posix()
        folder = path.parent.relative_to(root).as_posix()
        in_core = any(rel.startswith(c + "/") for c in CORE) and not rel.startswith("vcl/qt/")
        for kind, name in include.findall(path.read_text(encoding="utf-8")):
            if in_core and (kind == "<" and re.match(r"Q[A-Za-z]*($|/)|qt", name)):
                problems.append(f"{rel}: the core includes Qt's <{name}>")
            if kind != '"':
                continue
            if in_core and name.startswith(("vcl/qt/", "app/")):
                problems.append(f'{rel}: the core includes "{name}"')
            target = (root / name) if (root / name).exists() else (path.parent / name)
            if not target.exists():
                continue
            to = target.parent.resolve().relative_to(root.resolve()).as_posix()
            if to != folder:
                edges.setdefault(folder, set()).add(to)

# A cycle among folders: a depth-first search that meets a folder still on its path.
state = {}


def visit(folder, path):
    state[folder] = "open"
    for to in sorted(edges.get(folder, ())):
        if state.get(to) == "open":
            cycle = path[path.index(to):] + [to]
            problems.append("folders include each other: " + " -> ".join(cycle))
        elif to not in state:
            visit(to, path + [to])
    state[folder] = "done"


for folder in sorted(edges):
    if folder not in state:
        visit(folder, [folder])

for p in problems:
    print(p)
if problems:
    sys.exit(1)
print(f"{len(edges)} folders, no cycle; the core includes no Qt")
