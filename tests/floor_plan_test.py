#!/usr/bin/env python3
"""Fails when the tree's includes break its floor plan.

Every module stands on a floor (the table below). Product code may include headers of its own
floor and of the floors under it, never of a floor above; and the modules include each other
without a circle. A module is a folder under a top folder (design/view, scan/trace, libs/trace),
its sub-folders with it (design/view/tools is compiled into the view); optionui, statusmonitor
and symbolfile are one module each. Tests, benchmarks and fuzz targets may include anything, but
product code never includes them.
Usage: floor_plan_test.py <source root>
"""
import os
import re
import sys

# floor, what stands on it, its top folders
FLOORS = [
    (0, "the platform layer", ["platform"]),
    (1, "libraries and protocols the programs share", ["libs", "symbolfile", "optionui"]),
    (2, "the printer side", ["driver", "portmonitor", "statusmonitor"]),
    (3, "the design application", ["design"]),
    (4, "programs and tools standing on the design application's core", ["scan", "setup", "tools"]),
]
ONE_FOLDER_MODULES = {"optionui", "statusmonitor", "symbolfile"}
TEST_FOLDERS = {"tests", "bench", "fuzz"}
SOURCES = (".h", ".cpp")

FLOOR_OF = {top: floor for floor, _, tops in FLOORS for top in tops}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def module_of(path):
    parts = path.split("/")
    if parts[0] in ONE_FOLDER_MODULES or len(parts) < 3:
        return parts[0]
    return "/".join(parts[:2])


def is_test(path):
    return any(part in TEST_FOLDERS for part in path.split("/")[:-1])


def resolve(root, source, target):
    if target.split("/")[0] in FLOOR_OF:
        return target
    local = os.path.normpath(os.path.join(os.path.dirname(source), target))
    if local.split("/")[0] not in FLOOR_OF or not os.path.exists(os.path.join(root, local)):
        return None
    return local


def check(root):
    """The faults of the tree at `root`, one line each."""
    faults = [f"folder {d}/ stands on no floor of the plan" for d in sorted(os.listdir(root))
              if d not in FLOOR_OF and d != "resources" and os.path.isdir(os.path.join(root, d))
              and os.path.exists(os.path.join(root, d, "CMakeLists.txt"))]
    edges = {}  # module -> module -> [(file, header)]
    for top in FLOOR_OF:
        for path, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                source = os.path.relpath(os.path.join(path, name), root)
                if is_test(source):
                    continue
                with open(os.path.join(root, source), encoding="utf-8") as f:
                    targets = INCLUDE.findall(f.read())
                here = module_of(source)
                for target in targets:
                    header = resolve(root, source, target)
                    if header is None:
                        continue
                    if is_test(header):
                        faults.append(f"{source} includes test code {header}")
                        continue
                    there = module_of(header)
                    floor = FLOOR_OF[header.split("/")[0]]
                    if floor > FLOOR_OF[top]:
                        faults.append(f"upward include: {source} (floor {FLOOR_OF[top]}) includes "
                                      f"{header} (floor {floor})")
                    if there != here:
                        edges.setdefault(here, {}).setdefault(there, []).append((source, header))
    for group, cycle in cycles(edges):
        steps = []
        for a, b in zip(cycle, cycle[1:]):
            source, header = edges[a][b][0]
            more = len(edges[a][b]) - 1
            steps.append(f"  {a} -> {b}: {source} includes {header}"
                         + (f" (and {more} more)" if more else ""))
        faults.append("include circle: " + " -> ".join(cycle) + "\n" + "\n".join(steps)
                      + ("\n  modules in one circle with them: " + ", ".join(sorted(group - set(cycle)))
                         if group - set(cycle) else ""))
    return faults


def cycles(edges):
    """Each group of modules that reach each other (Tarjan's components) with its shortest
    circle through its first module."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, {})):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = set()
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.add(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(group)

    for v in sorted(edges):
        if v not in index:
            visit(v)
    found = []
    for group in groups:
        # The shortest way back to the group's first module, breadth first inside the group.
        start = min(group)
        trail = {start: None}
        queue = [start]
        end = None
        while queue and end is None:
            v = queue.pop(0)
            for w in sorted(edges.get(v, {})):
                if w == start:
                    end = v
                    break
                if w in group and w not in trail:
                    trail[w] = v
                    queue.append(w)
        path = [start]
        while end is not None:
            path.append(end)
            end = trail[end]
        found.append((group, path[1:][::-1] + [start]))
    return found


def main():
    faults = check(sys.argv[1])
    for fault in faults:
        print(fault)
    print(f"floor plan: {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
