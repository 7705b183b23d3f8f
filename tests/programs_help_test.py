#!/usr/bin/env python3
"""Every program in the programs' folder answers --help: the switches it takes on its standard
output and exit status 0, opening no window. The programs are listed from the folder, so a new one is
asked too. They run without a display, on the toolkit's X11 platform: a program that reaches for
a window fails to connect and aborts."""

import os
import stat
import subprocess
import sys
import tempfile


def programs(folder):
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        mode = os.stat(path).st_mode
        if stat.S_ISREG(mode) and mode & stat.S_IXUSR and ".so" not in name:
            yield name, path


def main(folder):
    folder = os.path.abspath(folder)
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["QT_QPA_PLATFORM"] = "xcb"
        env["TMPDIR"] = scratch
        asked = 0
        for name, path in programs(folder):
            asked += 1
            try:
                run = subprocess.run([path, "--help"], cwd=scratch, env=env, stdin=subprocess.DEVNULL,
                                     capture_output=True, text=True, errors="replace", timeout=60)
            except subprocess.TimeoutExpired:
                failures.append(f"{name}: no answer to --help within a minute")
                continue
            if run.returncode != 0:
                failures.append(f"{name}: --help ends with {run.returncode}: {run.stderr.strip()[:300]}")
            elif "--" not in run.stdout:
                failures.append(f"{name}: --help names no switch: {run.stdout.strip()[:300]}")
    if asked == 0:
        failures.append(f"no programs in {folder}")
    for f in failures:
        print(f)
    print(f"{asked} programs asked, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
