#!/usr/bin/env python3
"""Checks that each test file keeps everything after its includes in a namespace named for the
file (room_test.cpp: `namespace room_test { ... }`).

The test files are compiled in batches, several to one file (CMake's unity build). Two files'
file-local names then meet in one translation unit, where an anonymous namespace or a `static`
no longer keeps them apart: a helper that another file also defines fails as a
"redefinition", far from the cause. This check runs before the batches compile and names the
fix instead. Prints "path:line: ..." per fault; exit status 1 when there is one.

    check_file_namespaces.py FILE...
"""
import pathlib
import re
import sys

RAW_STRING = re.compile(r'R"([^()\\ ]{0,16})\(')


def is_word(c):
    return c.isalnum() or c == "_"


def blanked(text):
    """The text with comments and the insides of string and character literals replaced by
    spaces, newlines kept, so that braces and semicolons in them count for nothing."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
        elif (raw := RAW_STRING.match(text, i)) and not (i and is_word(text[i - 1])):
            close = text.find(")" + raw.group(1) + '"', raw.end())
            end = n if close < 0 else close + len(raw.group(1)) + 2
        elif c in "\"'" and not (c == "'" and i and is_word(text[i - 1])):  # not 1'000
            end = i + 1
            while end < n and text[end] != c and text[end] != "\n":
                end += 2 if text[end] == "\\" else 1
            end = min(end + 1, n)
        else:
            out.append(c)
            i += 1
            continue
        out.append("".join(ch if ch == "\n" else " " for ch in text[i:end]))
        i = end
    return "".join(out)


def without_preprocessor_lines(code):
    lines, continued = [], False
    for line in code.split("\n"):
        directive = continued or line.lstrip().startswith("#")
        continued = directive and line.rstrip().endswith("\\")
        lines.append(" " * len(line) if directive else line)
    return "\n".join(lines)


def faults(path):
    """The places where a file declares something outside its own namespace."""
    path = pathlib.Path(path)
    own = path.stem
    code = without_preprocessor_lines(blanked(path.read_text(errors="replace")))
    found, depth, start, line = [], 0, 0, 1
    opening = re.compile(r"\s*namespace\s+" + re.escape(own) + r"\s*")
    for i, c in enumerate(code):
        if c == "\n":
            line += 1
        if depth == 0 and c in "{;":
            text = code[start:i]
            if c == ";" or not opening.fullmatch(text):
                words = " ".join(text.split())[:60]
                found.append((first_line(code, start, line), words + (" {" if c == "{" else "")))
            start = i + 1
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                start = i + 1
    if code[start:].strip():
        found.append((first_line(code, start, line), " ".join(code[start:].split())[:60]))
    return [f"{path}:{number}: `{text}` is outside namespace {own}" for number, text in found]


def first_line(code, start, fallback):
    """The number of the line where the text from start on begins."""
    stripped = len(code[start:]) - len(code[start:].lstrip())
    return code.count("\n", 0, start + stripped) + 1 if start < len(code) else fallback


def main(argv):
    found = [fault for path in argv[1:] for fault in faults(path)]
    for fault in found:
        print(fault)
    if found:
        own = pathlib.Path(found[0].split(":", 1)[0]).stem
        print("The test files are compiled in batches, several to one file, where the file-local "
              "names of two files meet: a name that another test file also defines fails as a "
              "\"redefinition\". Put everything after a test file's includes in a namespace "
              f"named for the file: namespace {own} {{ ... }}  // namespace {own}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
