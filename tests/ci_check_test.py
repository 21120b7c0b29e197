#!/usr/bin/env python3
"""The CI run refuses a time-table generator test that did not run.

CTest counts a skipped test as passed, so .ci/run checks the test's own line in the
output of `make test`. This test feeds that check the lines CTest writes for a test that
passed, was skipped, failed or did not run, checks that .ci/run makes the check after
`make test`, and that the generator test without a time-zone database exits with the code
CTest reports as skipped.

Usage: ci_check_test.py BUILD_DIR
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(ROOT, "build")
CHECK = os.path.join(ROOT, "tools", "ci-require-test")
NAME = "timetables_generator"


def check(log_text):
    with tempfile.NamedTemporaryFile("w", suffix=".log", delete=False) as f:
        f.write(log_text)
    try:
        return subprocess.run([CHECK, f.name, NAME], capture_output=True, text=True)
    finally:
        os.unlink(f.name)


class CiCheck(unittest.TestCase):
    def test_only_a_passed_generator_test_passes(self):
        other = " 1/3 Test  #2: towns_generator ..................   Passed    1.20 sec\n"
        cases = [
            (f" 2/3 Test #401: {NAME} .............   Passed   20.11 sec\n", 0),
            (f" 2/3 Test #401: {NAME} .............***Skipped   0.05 sec\n", 1),
            (f" 2/3 Test #401: {NAME} .............***Failed   19.80 sec\n", 1),
            (f" 2/3 Test #401: {NAME} .............   Not Run   0.00 sec\n", 1),
            ("", 1),  # not in the run at all
            (f" 2/3 Test #401: {NAME}_old .........   Passed    1.00 sec\n", 1),
        ]
        for line, code in cases:
            with self.subTest(line=line):
                result = check(other + line)
                self.assertEqual(result.returncode, code, result.stderr)
                if code:
                    self.assertIn(NAME, result.stderr)

    def test_the_ci_run_checks_after_make_test(self):
        with open(os.path.join(ROOT, ".ci", "run"), encoding="utf-8") as f:
            steps = [line.strip() for line in f if line.strip() and not line.startswith("#")]
        test_step = next(i for i, s in enumerate(steps) if s.startswith("make test"))
        self.assertIn("tee", steps[test_step])
        self.assertTrue(any(re.fullmatch(rf'tools/ci-require-test "\$log" {NAME}', s)
                            for s in steps[test_step + 1:]), steps)

    def test_without_a_database_the_generator_test_is_skipped(self):
        env = dict(os.environ, PYTHONTZPATH=os.path.join(BUILD, "no-such-zoneinfo"))
        result = subprocess.run([sys.executable, os.path.join(ROOT, "tests",
                                                              "timetables_gen_test.py")],
                                env=env, capture_output=True, text=True)
        self.assertEqual(result.returncode, 77, result.stdout + result.stderr)
        # ... which CTest shows as skipped.
        with open(os.path.join(BUILD, "CTestTestfile.cmake"), encoding="utf-8") as f:
            ctest = f.read()
        self.assertRegex(ctest, rf'set_tests_properties\((\[=\[)?{NAME}(\]=\])? PROPERTIES .*'
                                r'SKIP_RETURN_CODE "77"')


if __name__ == "__main__":
    unittest.main()
