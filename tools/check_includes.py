#!/usr/bin/env python3
# The layer rules as a build check: reads every #include under src/ and fails with the file, the
# line and the forbidden edge. `make test` runs it before building, so a new forbidden edge fails CI.
# The table below is the rule; ARCHITECTURE.md describes it.
import os
import re
import sys

# One row per folder: the folder (the longest matching row holds), what its files may include
# (a name ending in "/" is a folder, any other an exact header), and what of that is still
# forbidden (folders under an allowed one). System headers (<...>) are free except SDL's, which
# only the platform may include.
MODEL = ["engine/", "ui/", "shell/", "galaxy/", "technology/", "combat/", "command/", "players/"]
# The screens' narrow entry headers that the game model may use: the news of the event line, what
# the update asks of it, the view settings the settings file keeps, what the main view shows, the
# page builder, the end-of-game summary and the Star Map's marks that the hook and the moving
# objects select.
SCREEN_ENTRIES = ["screens/news.h", "screens/event_line_query.h", "screens/view_settings.h",
                  "screens/view_state.h", "screens/screen_pages.h",
                  "screens/bridge_blocks.h", "screens/game_over_page.h", "screens/star_map_state.h"]
PLATFORM_INTERFACE = ["engine/platform/platform.h", "engine/platform/platform_audio.h"]
TABLE = [
    # folder                 may include                                   forbidden within it
    ("src/engine/platform/", ["engine/platform/", "engine/virtual_keys.h"], []),
    ("src/engine/",          ["engine/"] + PLATFORM_INTERFACE,              ["engine/platform/"]),
    ("src/ui/",              ["engine/", "ui/"],                            ["engine/platform/"]),
    ("src/shell/",           MODEL + SCREEN_ENTRIES,                        ["engine/platform/"]),
    ("src/galaxy/",          MODEL + SCREEN_ENTRIES,                        ["engine/platform/"]),
    ("src/technology/",      MODEL + SCREEN_ENTRIES,                        ["engine/platform/"]),
    ("src/combat/",          MODEL + SCREEN_ENTRIES,                        ["engine/platform/"]),
    ("src/command/",         MODEL + SCREEN_ENTRIES,                        ["engine/platform/"]),
    ("src/players/",         MODEL + SCREEN_ENTRIES,                        ["engine/platform/"]),
    ("src/screens/",         MODEL + ["screens/"],                          ["engine/platform/"]),
    ("src/main.cpp",         ["engine/program_entry.h", "shell/game.h"],    []),
]
SDL_ALLOWED = "src/engine/platform/"

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def RowFor(path):
    best = None
    for row in TABLE:
        if path == row[0] or (row[0].endswith("/") and path.startswith(row[0])):
            if best is None or len(row[0]) > len(best[0]):
                best = row
    return best


def Allowed(row, header):
    if header in row[1]:
        return True
    if any(header.startswith(f) for f in row[2]):
        return False
    return any(a.endswith("/") and header.startswith(a) for a in row[1])


def Check(root):
    faults = []
    for folder, _, files in os.walk(os.path.join(root, "src")):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(folder, name)
            path = os.path.relpath(full, root).replace(os.sep, "/")
            row = RowFor(path)
            if row is None:
                faults.append(f"{path}: no row in the include table for this folder")
                continue
            with open(full, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    kind, header = m.groups()
                    if kind == "<":
                        if header.startswith("SDL") and not path.startswith(SDL_ALLOWED):
                            faults.append(f"{path}:{number}: forbidden edge {row[0]} -> <{header}>")
                    elif not Allowed(row, header):
                        faults.append(f"{path}:{number}: forbidden edge {row[0]} -> {header}")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    faults = Check(root)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"{len(faults)} forbidden include(s); the table is in tools/check_includes.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
