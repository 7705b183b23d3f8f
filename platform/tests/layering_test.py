#!/usr/bin/env python3
"""Fails when the platform layer reaches up into system code.

No platform source may include a header of a system module, and no platform build file may
name a system module's folder, so that the platform layer builds and tests alone.
Usage: layering_test.py <source root>
"""
import os
import re
import sys

SYSTEM = r"(design|libs|driver|portmonitor|statusmonitor|optionui|scan|symbolfile|setup|tools)/"
include = re.compile(r'#include "' + SYSTEM)
cmake_path = re.compile(r"(PROJECT|CMAKE)_SOURCE_DIR\}/" + SYSTEM)

root = sys.argv[1]
faults = []
for path, _, files in os.walk(os.path.join(root, "platform")):
    for name in files:
        file = os.path.join(path, name)
        if name.endswith((".h", ".cpp")):
            pattern = include
        elif name == "CMakeLists.txt":
            pattern = cmake_path
        else:
            continue
        with open(file, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                if pattern.search(line):
                    faults.append(f"{os.path.relpath(file, root)}:{number}: {line.strip()}")
for fault in faults:
    print("platform reaches into system code: " + fault)
sys.exit(1 if faults else 0)
