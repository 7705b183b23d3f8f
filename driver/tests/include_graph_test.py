#!/usr/bin/env python3
"""Fails when the include graph of the driver folder has a cycle.

A module is a header and its source file; it depends on every driver header its two files
include. Tests, fuzz targets and benchmarks are left out: they may include anything.
Usage: include_graph_test.py <source root> <folder under it>
"""
import os
import re
import sys

root, folder = sys.argv[1], sys.argv[2]
include = re.compile(r'#include "(' + re.escape(folder) + r'/[^"]+)\.h"')
edges = {}
for path, dirs, files in os.walk(os.path.join(root, folder)):
    dirs[:] = [d for d in dirs if d not in ("tests", "fuzz", "bench")]
    for name in files:
        if not name.endswith((".h", ".cpp")):
            continue
        module = os.path.relpath(os.path.join(path, os.path.splitext(name)[0]), root)
        with open(os.path.join(path, name), encoding="utf-8") as f:
            for target in include.findall(f.read()):
                if target != module:
                    edges.setdefault(module, set()).add(target)

state = {}
cycles = []


def visit(module, trail):
    state[module] = "open"
    trail.append(module)
    for target in sorted(edges.get(module, ())):
        if state.get(target) == "open":
            cycles.append(trail[trail.index(target):] + [target])
        elif target not in state:
            visit(target, trail)
    trail.pop()
    state[module] = "done"


for module in sorted(edges):
    if module not in state:
        visit(module, [])
for cycle in cycles:
    print("include cycle: " + " -> ".join(cycle))
print(f"{len(edges)} modules, {len(cycles)} cycles")
sys.exit(1 if cycles else 0)
