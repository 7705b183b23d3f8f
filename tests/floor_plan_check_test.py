#!/usr/bin/env python3
"""The floor plan check on small trees: what it must find and what it must let pass."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import floor_plan_test  # noqa: E402


def tree(case, files):
    """The tree in a folder of its own, removed when `case` ends."""
    root = tempfile.mkdtemp()
    case.addCleanup(shutil.rmtree, root)
    for path, includes in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write("".join(f'#include "{i}"\n' for i in includes))
    return root


BASE = {
    "platform/base/geometry.h": [],
    "libs/trace/outline_tracer.h": ["platform/base/geometry.h"],
    "design/document/doc.h": ["platform/base/geometry.h", "libs/trace/outline_tracer.h"],
    "design/view/view.h": ["design/document/doc.h"],
    "design/view/view.cpp": ["view.h", "design/view/tools/tools.h"],
    "design/view/tools/tools.h": ["design/view/view.h"],
    "design/app/tests/frame_test.cpp": ["scan/app/scan.h", "portmonitor/monitor/tests/stand_in.h"],
    "scan/app/scan.h": ["design/document/doc.h"],
    "optionui/rtou.h": [],
    "portmonitor/monitor/status.h": ["optionui/rtou.h", "statusmonitor/records.h"],
    "statusmonitor/records.h": ["optionui/rtou.h"],
}


class FloorPlan(unittest.TestCase):
    def test_a_tree_on_its_floors_passes(self):
        # Sub-folders are their module's own, tests include anything, local names resolve.
        self.assertEqual(floor_plan_test.check(tree(self, BASE)), [])

    def test_faults_are_named_with_their_files(self):
        cases = [
            ("upward", {"optionui/main.cpp": ["portmonitor/monitor/status.h"]},
             "upward include: optionui/main.cpp (floor 1) includes portmonitor/monitor/status.h (floor 2)"),
            ("upward to a program", {"design/view/link.cpp": ["scan/app/scan.h"]},
             "upward include: design/view/link.cpp (floor 3) includes scan/app/scan.h (floor 4)"),
            ("test code", {"design/app/frame.cpp": ["portmonitor/monitor/tests/stand_in.h"]},
             "design/app/frame.cpp includes test code portmonitor/monitor/tests/stand_in.h"),
            ("circle", {"design/app/frame.h": ["design/view/view.h"],
                        "design/view/frame_link.h": ["design/app/frame.h"]},
             "include circle: design/app -> design/view -> design/app\n"
             "  design/app -> design/view: design/app/frame.h includes design/view/view.h\n"
             "  design/view -> design/app: design/view/frame_link.h includes design/app/frame.h"),
            ("circle through three", {"design/app/frame.h": ["design/view/view.h", "design/shapes/tools.h"],
                                      "design/shapes/tools.h": ["design/view/view.h"],
                                      "design/view/frame_link.h": ["design/app/frame.h"]},
             "include circle: design/app -> design/view -> design/app\n"
             "  design/app -> design/view: design/app/frame.h includes design/view/view.h\n"
             "  design/view -> design/app: design/view/frame_link.h includes design/app/frame.h\n"
             "  modules in one circle with them: design/shapes"),
            ("circle on one floor", {"optionui/hosted.cpp": ["statusmonitor/records.h"]},
             "include circle: optionui -> statusmonitor -> optionui\n"
             "  optionui -> statusmonitor: optionui/hosted.cpp includes statusmonitor/records.h\n"
             "  statusmonitor -> optionui: statusmonitor/records.h includes optionui/rtou.h"),
            ("folder off the plan", {"wizards/CMakeLists.txt": []},
             "folder wizards/ stands on no floor of the plan"),
        ]
        for name, added, fault in cases:
            with self.subTest(name):
                faults = floor_plan_test.check(tree(self, {**BASE, **added}))
                self.assertIn(fault, faults)


if __name__ == "__main__":
    unittest.main()
