"""scripts/check-layers on small trees: what it lets through and what it reports."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..",
                                                                 "scripts", "check-layers")

CLEAN_TREE = {
    "engine/services/log.h": "#pragma once\n#include <string>\n",
    "core/ini_file.h": '#pragma once\n#include "engine/services/log.h"\n',
    "core/ini_file.cpp": '#include "ini_file.h"\n',
    "core/CMakeLists.txt": "add_library(zarvex_core STATIC ini_file.cpp)\n"
                           "target_link_libraries(zarvex_core PUBLIC zarvex_engine_services)\n",
    "engine/services/CMakeLists.txt": "add_library(zarvex_engine_services STATIC)\n",
    "workflow/main_form.h": '#pragma once\n#include <QMainWindow>\n#include "core/ini_file.h"\n',
    "workflow/CMakeLists.txt": "add_library(zarvex_workflow STATIC main_form.cpp)\n"
                               "target_link_libraries(zarvex_workflow PUBLIC zarvex_core Qt6::Widgets)\n",
    "workflow/main_form.cpp": '#include "workflow/main_form.h"\n',
    "cli/run.cpp": '#include "core/ini_file.h"\n',
}


class CheckLayersTest(unittest.TestCase):
    def check(self, changes):
        with tempfile.TemporaryDirectory() as root:
            tree = dict(CLEAN_TREE, **changes)
            for name, text in tree.items():
                path = os.path.join(root, "src", name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as file:
                    file.write(text)
            done = subprocess.run([sys.executable, CHECK, "--src", os.path.join(root, "src")],
                                  capture_output=True, text=True)
            return done.returncode, done.stdout

    def test_a_tree_that_only_builds_downwards_passes(self):
        code, out = self.check({})
        self.assertEqual(code, 0, out)

    def test_each_kind_of_fault_is_named_with_its_file_and_line(self):
        cases = [
            ({"core/ini_file.cpp": '#include "ini_file.h"\n#include "workflow/main_form.h"\n'},
             'src/core/ini_file.cpp:2: includes "workflow/main_form.h": core may not build on workflow (upward)'),
            ({"cli/run.cpp": '#include "workflow/main_form.h"\n'},
             'src/cli/run.cpp:1: includes "workflow/main_form.h": cli may not build on workflow (sideways)'),
            ({"core/CMakeLists.txt": "add_library(zarvex_core STATIC ini_file.cpp)\n"
                                     "target_link_libraries(zarvex_core PUBLIC\n  zarvex_workflow)\n"},
             "src/core/CMakeLists.txt:3: zarvex_core links zarvex_workflow: core may not build on workflow (upward)"),
            ({"core/ini_file.h": '#pragma once\n#include <QString>\n'},
             "src/core/ini_file.h:2: includes <QString>, but zarvex_core is Qt-free"),
        ]
        for changes, message in cases:
            with self.subTest(message=message):
                code, out = self.check(changes)
                self.assertEqual(code, 1, out)
                self.assertIn(message, out)


if __name__ == "__main__":
    unittest.main()
