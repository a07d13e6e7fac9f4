#!/usr/bin/env python3
"""The namespace check against small test files, right and wrong, and against the repository's
own batched test files."""
import contextlib
import io
import pathlib
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import check_file_namespaces  # noqa: E402

INCLUDES = '#include <gtest/gtest.h>\n#define BRACE {\n#define LONG \\\n    }\n\n'

# Braces and semicolons in comments, strings, characters, raw strings and directives count for
# nothing; what stands at file scope outside the file's own namespace does.
CLEAN = INCLUDES + '''namespace demo_test {
// a { in a comment; and /* another } */
const char* text = "}; {";
const char brace = '}';
const char* raw = R"json({"a": [1, 2]};)json";
constexpr int big = 1'000'000;
TEST(Demo, Works) { EXPECT_EQ(big, 1000000); }
}  // namespace demo_test
'''

CASES = [
    ("anonymous namespace", INCLUDES + "namespace {\nint helper() { return 1; }\n}  // namespace\n",
     ["6: `namespace {`"]),
    ("a static helper", CLEAN + "\nstatic int helper() { return 2; }\n", ["15: `static int helper() {`"]),
    ("a test outside", CLEAN + "TEST(Demo, Outside) {}\n", ["14: `TEST(Demo, Outside) {`"]),
    ("another file's name", INCLUDES + "namespace other_test {\n}\n", ["6: `namespace other_test {`"]),
    ("a using-declaration", INCLUDES + "using Problem = int;\n" + CLEAN[len(INCLUDES):],
     ["6: `using Problem = int`"]),
    ("a declaration left open", CLEAN + "int trailing\n", ["14: `int trailing`"]),
]


class CheckFileNamespaces(unittest.TestCase):
    def faults_of(self, text):
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "demo_test.cpp"
            path.write_text(text)
            return [f.split(":", 1)[1].split(" is outside")[0] for f in
                    check_file_namespaces.faults(path)]

    def test_a_file_in_its_own_namespace_passes(self):
        self.assertEqual(self.faults_of(CLEAN), [])

    def test_each_name_outside_it_is_found_at_its_line(self):
        for name, text, expected in CASES:
            with self.subTest(name):
                self.assertEqual(self.faults_of(text), expected)

    def test_a_fault_fails_with_the_fix_named(self):
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "demo_test.cpp"
            path.write_text(CASES[0][1])
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                self.assertEqual(check_file_namespaces.main(["x", str(path)]), 1)
            self.assertIn("namespace demo_test { ... }  // namespace demo_test", out.getvalue())
            path.write_text(CLEAN)
            self.assertEqual(check_file_namespaces.main(["x", str(path)]), 0)

    def test_the_repository_test_files_pass(self):
        files = sorted(str(p) for p in HERE.parent.glob("*_test.cpp"))
        self.assertGreater(len(files), 40)
        self.assertEqual([f for p in files for f in check_file_namespaces.faults(p)], [])


if __name__ == "__main__":
    unittest.main()
