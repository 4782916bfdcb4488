#!/usr/bin/env python3
"""Checks that every text key and resource path the game's code names exists.

    tools/assetnames/assetnames.py [--root DIR] [--list FILE]

It reads the C++ sources of the game (src/ and app/, not their tests or test doubles) and collects:

- text keys: the string literals handed to a localization lookup (the calls of LOOKUPS below), and
  the literals of a family of keys (KEY_FAMILIES) wherever they stand;
- resource paths: every string literal that begins with a folder of assets/Resources ("Prefabs/",
  "Sounds/", ...): a whole path names a resource file (any of the loader's extensions), a path
  ending in "/" a folder, and a path the code continues at run time ("GUI/Popup/" + name) the
  beginning of some resource's path;
- scene names: the literals handed to a scene load;
- the keys that scenes and templates hand to the code (CONTENT_KEYS: a label's key, a mission's
  information line) and the messages of the tutorial definitions ("Config/Tutorial").

Each key must have a text in every language under assets/Resources/Config/Localization, each path a
file under assets/Resources, each scene a file under assets/Scenes. A name the code builds at run
time (a key made with fmt::format, a key or path continued with "+", or a name that comes from a
variable) is checked through the list kept beside this file (runtime-names.txt), which tells the
names it stands for; a built name that the list does not mention fails too, so that the list keeps
up with the code. Every failure names the missing key or path and where it is named.
"""
import argparse
import json
import re
import sys
from pathlib import Path

# Calls whose argument holds a localization key: (name as written, argument index).
LOOKUPS = {
    "Localization::Get": 0,
    "Localization::Format": 0,
    "Localization::FormatList": 0,
    "LocalizedText::Get": 0,
    "hud::Text": 0,
    "menu::Text": 0,
    "player::L": 0,
    "DamageWithReason": 1,
}
# Unqualified helpers, looked up by the folder they belong to (each library's own shorthand).
LOCAL_LOOKUPS = {
    "src/hud/": {"Text": 0},
    "src/menu/": {"Text": 0},
    "src/player/": {"L": 0},
}
# Literals that are keys wherever they stand (set into a variable and looked up later).
KEY_FAMILIES = ("Death_",)
# Fields of scene and template components that hold a localization key: (component, field).
CONTENT_KEYS = (("UILocalize", "key"), ("GameManager", "MissionInfo"), ("TimerTrigger", "HUDMessage"))
# Calls whose first argument is a scene name.
SCENE_LOADS = ("SceneManager::LoadScene", "SceneManager::LoadSceneAsync")
RESOURCE_EXTENSIONS = (".json", ".txt", ".bytes", ".csv")

TOKEN = re.compile(
    r"""
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>R"(?P<delim>[^()\\\s]{0,16})\((?P<rawbody>.*?)\)(?P=delim)")
  | (?P<string>"(?:[^"\\\n]|\\.)*")
  | (?P<char>'(?:[^'\\\n]|\\.)*')
  | (?P<ident>[A-Za-z_][A-Za-z_0-9]*(?:\s*::\s*[A-Za-z_][A-Za-z_0-9]*)*)
  | (?P<punct>[(){}\[\],;+?:<>]|\S)
    """,
    re.VERBOSE | re.DOTALL,
)


class Token:
    __slots__ = ("kind", "text", "line")

    def __init__(self, kind, text, line):
        self.kind, self.text, self.line = kind, text, line


def unescape(body):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), body)


def tokens(source):
    out = []
    line = 1
    pos = 0
    for m in TOKEN.finditer(source):
        line += source.count("\n", pos, m.start())
        pos = m.start()
        kind = m.lastgroup if m.lastgroup not in ("delim", "rawbody") else "raw"
        if m.group("comment") is not None or m.group("char") is not None:
            continue
        if m.group("raw") is not None:
            out.append(Token("string", m.group("rawbody"), line))
        elif m.group("string") is not None:
            text = unescape(m.group("string")[1:-1])
            # Adjacent literals are one literal.
            if out and out[-1].kind == "string" and out[-1].line == line:
                out[-1].text += text
            else:
                out.append(Token("string", text, line))
        elif m.group("ident") is not None:
            out.append(Token("ident", re.sub(r"\s+", "", m.group("ident")), line))
        else:
            out.append(Token("punct", m.group(0), line))
    return out


def call_arguments(toks, open_index):
    """The argument token lists of the call whose "(" is at open_index, and the index after ")"."""
    args, current, depth = [], [], 0
    i = open_index
    while i < len(toks):
        t = toks[i]
        if t.kind == "punct" and t.text in "([{":
            depth += 1
            if depth > 1:
                current.append(t)
        elif t.kind == "punct" and t.text in ")]}":
            depth -= 1
            if depth == 0:
                args.append(current)
                return args, i + 1
            current.append(t)
        elif t.kind == "punct" and t.text == "," and depth == 1:
            args.append(current)
            current = []
        else:
            current.append(t)
        i += 1
    args.append(current)
    return args, i


def ends_with(name, suffix):
    return name == suffix or name.endswith("::" + suffix)


class Name:
    """A key, path or scene named in the code: what it is and where it stands."""

    def __init__(self, kind, text, where, built=False, folder=False):
        self.kind, self.text, self.where, self.built, self.folder = kind, text, where, built, folder


def names_in_argument(arg, kind, where_of):
    """The names one lookup argument holds: plain literals, or the pattern of a name built in it."""
    out = []
    for j, t in enumerate(arg):
        if t.kind != "string":
            continue
        before = arg[j - 1] if j > 0 else None
        after = arg[j + 1] if j + 1 < len(arg) else None
        # fmt::format("Chapter_{}_Name", ...) and its runtime form.
        is_format = any(
            a.kind == "ident" and (ends_with(a.text, "format") or ends_with(a.text, "runtime") or
                                   ends_with(a.text, "FormatPattern"))
            for a in arg[max(0, j - 3):j])
        if is_format and "{" in t.text:
            out.append(Name(kind, t.text, where_of(t), built=True))
        elif (after is not None and after.text == "+") or (before is not None and before.text == "+"):
            out.append(Name(kind, t.text + "*", where_of(t), built=True))
        else:
            out.append(Name(kind, t.text, where_of(t)))
    return out


def scan_file(path, rel, resource_roots):
    toks = tokens(path.read_text(encoding="utf-8", errors="replace"))
    where_of = lambda t: f"{rel}:{t.line}"
    local = {}
    for folder, calls in LOCAL_LOOKUPS.items():
        if rel.startswith(folder):
            local.update(calls)
    found = []
    for i, t in enumerate(toks):
        if t.kind == "ident" and i + 1 < len(toks) and toks[i + 1].text == "(":
            index = None
            for name, arg_index in LOOKUPS.items():
                if ends_with(t.text, name):
                    index = arg_index
            if t.text in local:
                index = local[t.text]
            # A declaration or definition of the helper itself is no lookup.
            prev = toks[i - 1] if i > 0 else None
            if index is not None and not (prev is not None and prev.kind == "ident" and prev.text in (
                    "string", "std::string", "void", "bool", "auto")):
                args, _ = call_arguments(toks, i + 1)
                if index < len(args):
                    found.extend(names_in_argument(args[index], "key", where_of))
            if any(ends_with(t.text, s) for s in SCENE_LOADS):
                args, _ = call_arguments(toks, i + 1)
                if args and len(args[0]) == 1 and args[0][0].kind == "string":
                    found.append(Name("scene", args[0][0].text, where_of(args[0][0])))
        elif t.kind == "string":
            text = t.text
            # Continued at run time: followed by "+" (also past the parentheses of a choice, as in
            # `(female ? "Sounds/A_" : "Sounds/B_") + n`), or the value of a constant named a prefix.
            j = i + 1
            choice = j + 1 < len(toks) and toks[j].text == ":" and toks[j + 1].kind == "string"
            if choice:
                j += 2
            closed = j
            while j < len(toks) and toks[j].text == ")":
                j += 1
            # Past a choice the "+" continues both of its literals only outside its parentheses.
            continued = j < len(toks) and toks[j].text == "+" and (not choice or j > closed)
            if i >= 2 and toks[i - 1].text == "=" and toks[i - 2].kind == "ident" and toks[i - 2].text.endswith("Prefix"):
                continued = True
            if text.startswith(KEY_FAMILIES) and re.fullmatch(r"[A-Za-z0-9_]+", text):
                found.append(Name("key", text, where_of(t)))
            root = text.split("/", 1)[0]
            if "/" in text and root in resource_roots and not any(c in text for c in "{}\n\"%"):
                if continued and not text.endswith("/"):
                    found.append(Name("path", text + "*", where_of(t), built=True))
                else:
                    # A folder continued at run time must exist (the list may say more of it).
                    found.append(Name("path", text, where_of(t), folder=continued))
    # A key both plain and in a family would be reported twice: keep the first.
    seen, unique = set(), []
    for n in found:
        k = (n.kind, n.text, n.where)
        if k not in seen:
            seen.add(k)
            unique.append(n)
    return unique


def source_files(root):
    for folder in ("src", "app"):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            parts = path.relative_to(root).parts
            if "tests" in parts or "testing" in parts:
                continue
            yield path


def content_keys(assets, root):
    """The keys that scenes and templates hand to the code (CONTENT_KEYS)."""
    wanted = dict()
    for component, field in CONTENT_KEYS:
        wanted.setdefault(component, set()).add(field)
    found = []

    def walk(node, where):
        if isinstance(node, dict):
            fields = node.get("fields")
            if isinstance(fields, dict) and node.get("type") in wanted:
                for field in wanted[node["type"]]:
                    value = fields.get(field)
                    if isinstance(value, str) and value:
                        found.append(Name("key", value, f"{where} ({node['type']}.{field})"))
            for value in node.values():
                walk(value, where)
        elif isinstance(node, list):
            for value in node:
                walk(value, where)

    # The tutorial definitions: every step's message.
    tutorial = assets / "Resources" / "Config" / "Tutorial.json"
    try:
        for name, steps in json.loads(tutorial.read_text(encoding="utf-8")).items():
            for i, step in enumerate(steps if isinstance(steps, list) else []):
                if isinstance(step, dict) and isinstance(step.get("text"), str) and step["text"]:
                    found.append(Name("key", step["text"], f"{tutorial.relative_to(root).as_posix()} ({name} step {i})"))
    except (OSError, ValueError, AttributeError):
        pass  # the definitions' own loader reports a broken file

    for path in sorted(assets.rglob("*.json")):
        text = path.read_text(encoding="utf-8", errors="replace")
        if not any(f'"{c}"' in text for c in wanted):
            continue
        try:
            walk(json.loads(text), path.relative_to(root).as_posix())
        except ValueError:
            continue  # not JSON: the loaders' own checks report it
    return found


# ---- what exists --------------------------------------------------------------------------------


def languages(assets):
    """{language: set of keys} from every text of each language folder."""
    out = {}
    base = assets / "Resources" / "Config" / "Localization"
    for folder in sorted(p for p in base.iterdir() if p.is_dir()):
        keys = set()
        for text in sorted(folder.glob("*.txt")):
            for raw in text.read_text(encoding="utf-8-sig").splitlines():
                line = raw.strip()
                if not line or line.startswith("#") or line.startswith("//") or "=" not in line:
                    continue
                key = line.split("=", 1)[0].strip()
                if key:
                    keys.add(key)
        out[folder.name] = keys
    return out


def resource_index(assets):
    """(set of resource paths without extension, set of folders), relative to assets/Resources."""
    base = assets / "Resources"
    files, folders = set(), set()
    for p in base.rglob("*"):
        rel = p.relative_to(base).as_posix()
        if p.is_dir():
            folders.add(rel + "/")
        elif p.suffix in RESOURCE_EXTENSIONS:
            files.add(rel[: -len(p.suffix)])
    return files, folders


# ---- the list of names built at run time --------------------------------------------------------


def enum_members(root, enum):
    pattern = re.compile(r"enum\s+class\s+" + re.escape(enum) + r"\b[^{]*\{(?P<body>[^}]*)\}", re.DOTALL)
    for path in sorted((root / "src").rglob("*.h")):
        m = pattern.search(path.read_text(encoding="utf-8", errors="replace"))
        if m:
            body = re.sub(r"//[^\n]*", "", m.group("body"))
            return [e.split("=")[0].strip() for e in body.split(",") if e.split("=")[0].strip()]
    raise ValueError(f"no enum class {enum} under src/")


def expand(text, root):
    """Expands {a..b} (numbers, zero-padded like a), {x|y} and {enum Name -EXCLUDED ...}."""
    m = re.search(r"\{([^{}]*)\}", text)
    if not m:
        return [text]
    body = m.group(1).strip()
    if body.startswith("enum "):
        words = body.split()
        choices = [e for e in enum_members(root, words[1]) if "-" + e not in words[2:]]
    elif ".." in body:
        lo, hi = body.split("..")
        width = len(lo) if lo.startswith("0") and len(lo) > 1 else 0
        choices = [str(v).zfill(width) for v in range(int(lo), int(hi) + 1)]
    else:
        choices = body.split("|")
    out = []
    for c in choices:
        out.extend(expand(text[: m.start()] + c + text[m.end():], root))
    return out


def read_list(path, root):
    """[(kind, pattern, [names], line)] from the kept list."""
    entries = []
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.split("#", 1)[0].rstrip() if not raw.lstrip().startswith("#") else ""
        if not line.strip():
            continue
        m = re.fullmatch(r"\s*(key|path|scene)\s+(\S+)\s*=>\s*(.+)", line)
        if not m:
            raise ValueError(f"{path.name}:{number}: not 'KIND PATTERN => NAMES': {raw}")
        names = []
        for item in re.findall(r"(?:[^\s{]|\{[^}]*\})+", m.group(3)):
            if item != "-":  # "-": the name stands for nothing the assets must hold
                names.extend(expand(item, root))
        entries.append((m.group(1), m.group(2), names, number))
    return entries


# ---- the check ----------------------------------------------------------------------------------


def check(root, list_path):
    assets = root / "assets"
    langs = languages(assets)
    files, folders = resource_index(assets)
    resource_roots = {f.split("/", 1)[0] for f in folders}
    scenes = {p.stem for p in (assets / "Scenes").glob("*.json")}
    kept = read_list(list_path, root)
    listed = {(kind, pattern) for kind, pattern, _, _ in kept}

    problems = []
    named = []
    for path in source_files(root):
        named.extend(scan_file(path, path.relative_to(root).as_posix(), resource_roots))
    named.extend(content_keys(assets, root))
    for kind, pattern, names, number in kept:
        for n in names:
            named.append(Name(kind, n, f"{list_path.name}:{number} ({pattern})"))

    def missing(kind, text):
        if kind == "key":
            return [lang for lang, keys in langs.items() if text not in keys]
        if kind == "scene":
            return [] if text in scenes else ["assets/Scenes"]
        if text.endswith("*"):
            prefix = text[:-1]
            ok = any(f.startswith(prefix) for f in files) or any(f.startswith(prefix) for f in folders)
            return [] if ok else ["assets/Resources"]
        if text.endswith("/"):
            return [] if text in folders else ["assets/Resources"]
        return [] if text in files else ["assets/Resources"]

    for n in named:
        if n.built:
            if (n.kind, n.text) not in listed:
                problems.append(f"{n.where}: the {n.kind} '{n.text}' is built at run time and is in no line "
                                f"of {list_path.name} (add '{n.kind} {n.text} => NAMES')")
            continue
        if n.folder and (n.kind, n.text + "*") in listed:
            continue
        gone = missing(n.kind, n.text)
        if gone:
            what = {"key": "text key", "path": "resource path", "scene": "scene"}[n.kind]
            problems.append(f"{n.where}: the {what} '{n.text}' is missing in {', '.join(gone)}")
    return sorted(set(problems)), len(named)


def main():
    here = Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", type=Path, default=here.parent.parent, help="the project's checkout")
    parser.add_argument("--list", type=Path, default=here / "runtime-names.txt",
                        help="the names built at run time")
    args = parser.parse_args()
    try:
        problems, count = check(args.root.resolve(), args.list)
    except (OSError, ValueError) as e:
        print(f"assetnames: {e}", file=sys.stderr)
        return 2
    for p in problems:
        print(p)
    print(f"assetnames: {count} names checked, {len(problems)} missing", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
