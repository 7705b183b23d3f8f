#!/usr/bin/env python3
"""Fails when a program or module in the programs' folder holds its own copy of platform state.

The platform layer keeps state for the whole process (the keys held, the termination signal's pipe,
mouse capture, modal hooks, caches). It lives only in the platform's shared libraries, so that a
program and every module it loads share one copy. A program or module that defines a writable
object of the same name as one of those libraries' (a static platform library linked in, or a
header's static kept private by hidden visibility) holds a second copy, which nothing else fills.
Usage: one_platform_test.py <programs folder> <platform library file name>...
"""
import concurrent.futures
import os
import subprocess
import sys

WRITABLE = {".data", ".bss", ".tdata", ".tbss"}


def is_elf(path):
    try:
        with open(path, "rb") as f:
            return f.read(4) == b"\x7fELF"
    except OSError:
        return False


def writable_objects(path):
    """The demangled names of the objects in writable sections that `path` defines."""
    out = subprocess.run(["objdump", "-t", "-C", path], capture_output=True, text=True)
    if out.returncode != 0:
        raise RuntimeError(f"objdump {path}: {out.stderr.strip()}")
    names = set()
    for line in out.stdout.splitlines():
        # "address flags section<TAB>size name"; O marks an object
        head, tab, rest = line.partition("\t")
        parts = head.split()
        sized = rest.split(None, 1)
        if not tab or len(parts) < 3 or parts[-1] not in WRITABLE or " O " not in head or len(sized) != 2:
            continue
        name = sized[1]
        if name.startswith("plat::") or name.startswith("guard variable for plat::"):
            names.add(name)
    return names


def main():
    folder = sys.argv[1]
    platform = sys.argv[2:]
    state = set()
    for name in platform:
        path = os.path.join(folder, name)
        if not name.endswith(".so") or not is_elf(path):
            print(f"{name}: not a shared library in {folder}; the platform's libraries must be shared")
            return 1
        state |= writable_objects(path)
    if not state:
        print("the platform's libraries define no state: nothing to compare")
        return 1
    files = sorted(
        os.path.join(folder, name)
        for name in os.listdir(folder)
        if name not in platform and os.path.isfile(os.path.join(folder, name)) and is_elf(os.path.join(folder, name)))
    faults = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for path, names in zip(files, pool.map(writable_objects, files)):
            copies = sorted(names & state)
            if copies:
                faults += 1
                print(f"{os.path.basename(path)}: its own copy of {len(copies)} platform objects: {', '.join(copies[:8])}")
    print(f"{len(files)} programs and modules looked at against {len(state)} platform objects; "
          f"{faults} with copies of their own")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
