#!/usr/bin/env python3
"""The include checker against a small tree of right and wrong includes (wrong_tree/), read
with the repository's own layer table."""
import pathlib
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import check_includes  # noqa: E402

TABLE = HERE.parents[1] / "docs" / "architecture.md"

# Every line the checker must print for wrong_tree, and nothing else: the allowed includes in
# room.cpp, the desktop program's start and the same-layer includes stay silent.
EXPECTED = {
    "src/platform/framework/draws_the_room.cpp:3: framework may not include room.h (scene)",
    "src/world.cpp:3: care may not include platform/framework/framework.h (framework)",
    "src/platform/services/log.cpp:1: services may not include platform/support/png_writer.h"
    " (backend support)",
    "src/platform/sdl/sdl_backend.cpp:2: sdl backend may not include"
    " platform/web/web_backend.h (web backend)",
    "src/platform/sdl/sdl_backend.cpp:3: sdl backend may not include game.h (shell)",
    "src/platform/sdl/sdl_backend.cpp:4: sdl backend may not include"
    " programs/process_setup.h (program start)",
    "src/platform/support/screenshot.cpp:1: backend support may not include game.h (shell)",
    "src/platform/stray.cpp:1: no layer in docs/architecture.md holds this file",
}


class CheckIncludes(unittest.TestCase):
    def test_reports_exactly_the_wrong_includes(self):
        found = check_includes.violations(HERE / "wrong_tree", TABLE)
        self.assertEqual(set(found), EXPECTED)

    def test_the_repository_keeps_the_rule(self):
        self.assertEqual(check_includes.violations(HERE.parents[1], TABLE), [])

    def test_exit_status_tells_a_violation_from_a_clean_tree(self):
        self.assertEqual(check_includes.main(["x", str(HERE / "wrong_tree"), str(TABLE)]), 1)
        self.assertEqual(check_includes.main(["x", str(HERE.parents[1])]), 0)

    def test_a_page_without_the_table_is_an_error_of_its_own(self):
        self.assertEqual(check_includes.main(["x", str(HERE.parents[1]), __file__]), 2)


if __name__ == "__main__":
    unittest.main()
