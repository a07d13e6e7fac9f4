#!/usr/bin/env python3
"""The save folder's vendor name stands in src/savedata.h alone (Savedata::Vendor): the C++
tests take it from the constant and the scripts from scripts/lib.sh, which reads it there, so
that renaming it is one edit. Prints every other place under src/, tests/, scripts/ and bench/
that spells it out; exit status 1 when there is one.

    check_one_name.py [REPO]   REPO defaults to the repository holding this script
"""
import pathlib
import re
import sys

CHECKED = {".cpp", ".h", ".sh", ".py", ".js", ".cmake", ".txt"}


def main(argv):
    repo = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
    constants = repo / "src" / "savedata.h"
    vendor = re.search(r'\bVendor = "([^"]+)"', constants.read_text()).group(1)
    found = []
    for folder in ("src", "tests", "scripts", "bench"):
        for path in sorted((repo / folder).rglob("*")):
            if path == constants or path.suffix not in CHECKED or not path.is_file():
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                if vendor in line:
                    found.append(f"{path.relative_to(repo)}:{number}: spells out {vendor}; take "
                                 "Savedata::Vendor (C++) or $save_vendor, $save_subfolder "
                                 "(scripts/lib.sh)")
    print("\n".join(found + [f"one name: {len(found)} place(s) besides src/savedata.h"]))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
