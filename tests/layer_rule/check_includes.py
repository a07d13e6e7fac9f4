#!/usr/bin/env python3
"""Checks every quoted #include under src/ against the layer table of docs/architecture.md.

A file may include its own layer and the layers its row lists under "May include"; anything
else is a violation, printed as "path:line: <layer> may not include <header> (<its layer>)".
Exit status 1 when there is one, 2 when the table cannot be read.

How a row's "Where" cell is read: each `back-ticked` item is a folder when it ends in "/", a
file when it names one with its extension, and otherwise a module (a .h/.cpp pair) in the last
folder named before it. The words "every other module" make the row the default for that
folder; a folder followed by neither belongs to the row whole. The most specific match wins:
file, module, longest whole folder, folder default.

    check_includes.py [REPO [TABLE]]   REPO defaults to the repository holding this script,
                                       TABLE to REPO/docs/architecture.md
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
TICKED = re.compile(r"`([^`]+)`")
SOURCE_SUFFIXES = {".h", ".cpp"}


class TableError(Exception):
    pass


def table_rows(architecture):
    """The rows of the first table whose header starts with "Layer | Where"."""
    rows, inside = [], False
    for line in architecture.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if not inside:
            inside = len(cells) >= 4 and cells[0] == "Layer" and cells[1] == "Where"
            continue
        if not line.strip().startswith("|"):
            break
        if set(cells[0]) <= set("-: "):
            continue
        rows.append(cells)
    if not rows:
        raise TableError("no 'Layer | Where | ... | May include' table")
    return rows


class LayerMap:
    def __init__(self, rows):
        self.files, self.modules, self.folders, self.defaults = {}, {}, {}, {}
        self.allowed = {}
        names = [row[0] for row in rows]
        for row in rows:
            layer, where, may = row[0], row[1], row[-1]
            self._read_where(layer, where)
            words = [w.strip() for w in re.split(r",|\band\b", may)]
            if "everything" in words:
                self.allowed[layer] = set(names)
            else:
                self.allowed[layer] = {w for w in words if w in names} | {layer}

    def _read_where(self, layer, where):
        folder, whole = None, []
        for item in TICKED.findall(where):
            if item.endswith("/"):
                folder = item
                whole.append(item)
            elif pathlib.PurePosixPath(item).suffix in SOURCE_SUFFIXES:
                self.files[item] = layer
            elif folder is not None:
                self.modules[folder + item] = layer
                whole = [f for f in whole if f != folder]
            else:
                raise TableError(f"module `{item}` of layer {layer} has no folder before it")
        if "every other module" in where:
            if folder is None:
                raise TableError(f"layer {layer} has a default with no folder")
            self.defaults[folder] = layer
            whole = [f for f in whole if f != folder]
        for f in whole:
            self.folders[f] = layer

    def layer_of(self, path):
        """The layer of a repository path such as src/platform/framework/blit.cpp, or None."""
        if path in self.files:
            return self.files[path]
        pure = pathlib.PurePosixPath(path)
        if str(pure.with_suffix("")) in self.modules:
            return self.modules[str(pure.with_suffix(""))]
        folder = str(pure.parent) + "/"
        best = max((f for f in self.folders if folder.startswith(f)), key=len, default=None)
        return self.folders[best] if best is not None else self.defaults.get(folder)


def violations(repo, table):
    repo = pathlib.Path(repo)
    layers = LayerMap(table_rows(pathlib.Path(table).read_text()))
    found = []
    for source in sorted((repo / "src").rglob("*")):
        if source.suffix not in SOURCE_SUFFIXES:
            continue
        path = source.relative_to(repo).as_posix()
        own = layers.layer_of(path)
        if own is None:
            found.append(f"{path}:1: no layer in docs/architecture.md holds this file")
            continue
        for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or not (repo / "src" / match.group(1)).exists():
                continue
            other = layers.layer_of("src/" + match.group(1))
            if other is not None and other not in layers.allowed[own]:
                found.append(f"{path}:{number}: {own} may not include {match.group(1)} ({other})")
    return found


def main(argv):
    repo = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
    table = pathlib.Path(argv[2]) if len(argv) > 2 else repo / "docs" / "architecture.md"
    try:
        found = violations(repo, table)
    except TableError as error:
        print(f"{table}: {error}")
        return 2
    for line in found:
        print(line)
    print(f"layer rule: {len(found)} violation(s)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
