#!/usr/bin/env python3
"""Lists the functions of a web build (linked with a name section) that only
the levels run, one per line as binaryen names them, for wasm-split.

    deferred_functions.py WASM_OPT GAME.wasm SOURCE_DIR OUT.txt
    deferred_functions.py --covers PLAYER.txt TOOLS.txt

The second form fails unless the tools build's list holds every function of
the player's: the tests, which play the tools build, then load every level
function from the part as a player's page does.

The boot scene shows and takes PLAY with the rest; the list is what the page
may fetch after the first frame (bankday.deferred.wasm). Chosen by name:
  - the level scene builders (scenes::build_*_scene but the boot scene's),
    their helpers (scenes' anonymous namespace, the keypad) and lambdas;
  - the level logic: every class src/levels defines, namespace Tollbrook,
    the rewarding level base, the hints and the signing areas;
  - in the tools build, the levels' bots: the functions src/app/bots defines
    but the boot scene's bot and the table of bots (autoplay plays the boot
    scene before the part is in).
Then made safe: a function stays in the first download when anything that
stays calls it directly (binaryen may have folded a level function and an
engine one into one body under the level's name), when the page calls it
(an export), or when it is so small that such folding is likely and moving
it saves next to nothing (but a scene builder, which goes whatever its
size: the build list is all that calls it, and a small one only hands over
to its level's code, as the coin collector's does where two scenes share it).
"""
import collections
import pathlib
import re
import subprocess
import sys

SMALLEST = 48  # bytes of code: smaller functions stay in the first download

LEVEL_HELPERS = [
    r"scenes::build_(?!boot_scene\b)\w+_scene\b",
    r"scenes::\(anonymous namespace\)::",
    r"scenes::keypad\b",
    r"scenes::Keypad(Layout)?\b",
    r"Tollbrook::",
    r"(?<![\w:])RewardingLevel\b",
    r"(?<![\w:])EndSequence\b",
    r"scenes::kit::Hint(Step)?\b",
    r"scenes::kit::signing_(area|desk)\b",
    r"scenes::kit::SigningArea(Options)?\b",
]


def level_classes(source_dir):
    """Names of the classes and structs src/levels defines (not declares)."""
    names = set()
    definition = re.compile(r"^\s*(?:class|struct)\s+(\w+)\b(?:\s+final)?\s*(?::[^;]*)?\{?\s*$")
    for path in sorted(pathlib.Path(source_dir, "src", "levels").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        for line in path.read_text(encoding="utf-8").splitlines():
            match = definition.match(line)
            if match:
                names.add(match.group(1))
    return names


def bot_functions(source_dir):
    """Patterns for the functions the level bots' files define (a player's
    build has none of them)."""
    definition = re.compile(r"^(?:[\w:<>*&,]+\s+)+[*&]*(\w+)\(")
    names = set()
    for path in sorted(pathlib.Path(source_dir, "src", "app", "bots").glob("*_bot.cpp")):
        if path.name == "boot_bot.cpp":
            continue
        for line in path.read_text(encoding="utf-8").splitlines():
            if match := definition.match(line):
                names.add(match.group(1))
    return [r"(?<![\w:])bankday::(?:\(anonymous namespace\)::)?" + name + r"\b" for name in sorted(names)]


def unescape(name):
    """binaryen writes the characters a name may not hold as \\xx."""
    raw = re.sub(rb"\\([0-9a-f]{2})", lambda m: bytes([int(m.group(1), 16)]), name.encode("utf-8"))
    return raw.decode("utf-8", errors="replace")


def leb(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def code_sizes(wasm):
    """Bytes of code of each function, by the name in the name section."""
    data = pathlib.Path(wasm).read_bytes()
    at = 8
    imported = 0
    bodies = []
    names = {}
    while at < len(data):
        section = data[at]
        size, at = leb(data, at + 1)
        body, at = data[at:at + size], at + size
        if section == 2:  # imports: functions among them come first in the index space
            count, j = leb(body, 0)
            for _ in range(count):
                for _ in range(2):
                    length, j = leb(body, j)
                    j += length
                kind = body[j]
                j += 1
                if kind == 0:
                    _, j = leb(body, j)
                    imported += 1
                elif kind in (1, 2):
                    if kind == 1:
                        j += 1
                    flags, j = leb(body, j)
                    _, j = leb(body, j)
                    if flags & 1:
                        _, j = leb(body, j)
                elif kind == 3:
                    j += 2
        elif section == 10:
            count, j = leb(body, 0)
            for _ in range(count):
                length, j = leb(body, j)
                bodies.append(length)
                j += length
        elif section == 0:
            length, j = leb(body, 0)
            if body[j:j + length] != b"name":
                continue
            j += length
            while j < len(body):
                kind = body[j]
                length, j = leb(body, j + 1)
                end = j + length
                if kind == 1:
                    count, j = leb(body, j)
                    for _ in range(count):
                        index, j = leb(body, j)
                        length, j = leb(body, j)
                        names[index] = body[j:j + length].decode("utf-8", errors="replace")
                        j += length
                j = end
    return {names[imported + i]: size for i, size in enumerate(bodies) if imported + i in names}


def call_graph(wasm_opt, wasm):
    """The module's functions (binaryen's names), the exported ones, and its direct calls."""
    dot = subprocess.run([wasm_opt, wasm, "-g", "--print-call-graph", "-o", "/dev/null"],
                         check=True, capture_output=True, text=True).stdout
    functions, exported, calls = set(), set(), []
    node = re.compile(r'^  "((?:[^"\\]|\\.)*)" \[style="([^"]*)", fillcolor="(\w+)"\];$')
    edge = re.compile(r'^  "((?:[^"\\]|\\.)*)" -> "((?:[^"\\]|\\.)*)"; // call$')
    in_key = False
    for line in dot.splitlines():
        if line.startswith("  subgraph cluster_key"):
            in_key = True
        elif in_key:
            in_key = line != "  }"
        elif match := edge.match(line):
            calls.append((match.group(1), match.group(2)))
        elif match := node.match(line):
            if match.group(3) == "turquoise":
                continue  # an import
            functions.add(match.group(1))
            if match.group(3) == "gray":
                exported.add(match.group(1))
    return functions, exported, calls


def covers(player, tools):
    # The name section tells apart functions of the same name (two files'
    # own helpers) by a number, " (.1407)", that differs from build to build:
    # compared without it, each such name must be deferred as often.
    numbered = re.compile(r"\\20\\28\.\d+\\29$")

    def names(path):
        return collections.Counter(numbered.sub("", name)
                                   for name in pathlib.Path(path).read_text(encoding="utf-8").split())
    missing = sorted((names(player) - names(tools)).elements())
    if missing:
        sys.exit(f"deferred_functions.py: the tools build keeps {len(missing)} function(s) in its first part that "
                 f"the player's build defers, so its tests would not load them as a player's page does:\n  "
                 + "\n  ".join(unescape(name) for name in missing[:20]))


def main():
    if sys.argv[1] == "--covers":
        covers(*sys.argv[2:4])
        return
    wasm_opt, wasm, source_dir, out = sys.argv[1:5]
    patterns = LEVEL_HELPERS + [r"(?<![\w:])" + name + r"\b" for name in sorted(level_classes(source_dir))]
    patterns += bot_functions(source_dir)
    level = re.compile("|".join("(?:" + p + ")" for p in patterns))
    sizes = code_sizes(wasm)
    functions, exported, calls = call_graph(wasm_opt, wasm)
    builder = re.compile(r"scenes::build_(?!boot_scene\b)\w+_scene\(engine::Engine&\)")
    chosen = {f for f in functions - exported
              if level.search(unescape(f))
              and (sizes.get(unescape(f), 0) >= SMALLEST or builder.fullmatch(unescape(f)))}
    # What stays may not call what goes: keep the callee too, until nothing changes.
    changed = True
    while changed:
        changed = False
        for caller, callee in calls:
            if callee in chosen and caller not in chosen:
                chosen.discard(callee)
                changed = True
    if not chosen:
        sys.exit("deferred_functions.py: no level function found in " + wasm + " (linked without names?)")
    pathlib.Path(out).write_text("".join(name + "\n" for name in sorted(chosen)), encoding="utf-8")
    moved = sum(sizes.get(unescape(f), 0) for f in chosen)
    print(f"{len(chosen)} level functions ({moved} bytes of code) go to the deferred module")


if __name__ == "__main__":
    main()
