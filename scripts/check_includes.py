#!/usr/bin/env python3
"""Reports include cycles between the units of the programs.

A unit is NAME.h with NAME.cpp in one folder; unit A uses unit B when A.h or
A.cpp includes B.h. Exits 1 and names each cycle when there is one.
"""
import pathlib
import re
import sys

FOLDERS = ["platform", "suggest", "translate", "sprite", "dumper", "splitter", "viewer", "tools"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def units(root):
    uses = {}
    for folder in FOLDERS:
        for path in sorted((root / folder).glob("*.[ch]*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            unit = f"{folder}/{path.stem}"
            targets = uses.setdefault(unit, set())
            for name in INCLUDE.findall(path.read_text(errors="replace")):
                if name.endswith(".h"):
                    target = name[:-2]
                    if target != unit:
                        targets.add(target)
    return uses


def cycles(uses):
    found = []
    state = {}
    stack = []

    def visit(unit):
        state[unit] = "open"
        stack.append(unit)
        for target in sorted(uses.get(unit, ())):
            if state.get(target) == "open":
                found.append(stack[stack.index(target):] + [target])
            elif target not in state:
                visit(target)
        stack.pop()
        state[unit] = "done"

    for unit in sorted(uses):
        if unit not in state:
            visit(unit)
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = cycles(units(root))
    for cycle in found:
        print("include cycle: " + " -> ".join(cycle))
    if not found:
        print("no include cycle")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
