#!/usr/bin/env python3
"""Checks that every name the game's code and its shipped content use resolves.

    tools/assetnames/assetnames.py [--root DIR] [--assets DIR] [--list FILE]
                                   [--program EXE] [--players-program EXE]

The code half reads the C++ sources of the game (src/ and app/, not their tests or test doubles) and
collects:

- text keys: the string literals handed to a localization lookup (the calls of LOOKUPS below), the
  literals of a family of keys (KEY_FAMILIES) wherever they stand, and the fields of scene
  components whose value the code looks up (a lookup of a member that its file registers as a
  field, e.g. `Text(bossLocalizationName)`, and the fields of CONTENT_KEYS, whose values travel
  to a lookup elsewhere); the messages of the tutorial definitions ("Config/Tutorial");
- resource paths: every string literal that begins with a folder of assets/Resources ("Prefabs/",
  "Sounds/", ...): a whole path names a resource file (any of the loader's extensions), a path
  ending in "/" a folder, and a path the code continues at run time ("GUI/Popup/" + name) the
  beginning of some resource's path; the clip files of the animations and controllers;
- scene names: the literals handed to a scene load;
- sprites the code sets (the calls of SPRITE_SETTERS): each must be in one of the atlases;
- methods called by name (StartCoroutine("X"), Invoke("X"), SendMessage("X"), ...) and classes
  named by text (the class names of missionapi/MissionNames.h): each must be registered;
- animation clips and states the code plays (Play("X"), CrossFade("X")): each must be a clip of an
  animation or a state of an animator controller in the content.

Each key must have a text in every language under assets/Resources/Config/Localization, each path a
file under assets/Resources, each scene a file under assets/Scenes. A name the code builds at run
time (a key made with fmt::format, a key or path continued with "+", or a name that comes from a
variable) is checked through the list kept beside this file (runtime-names.txt), which tells the
names it stands for; a built name that the list does not mention fails too, so that the list keeps
up with the code.

The content half is assetnames_load (asset_load.cpp), a program built with the game's component
classes: it builds every scene and template and tells unknown component types and fields, values a
field cannot take, missing assets and templates, references and callbacks that find nothing, and
sprites that are in no atlas (--program). The same program built as players get the game, without
the developer tools (--players-program), tells which classes only the tools register: content a
player's build loads (a scene, or a template that such content or the players' code names) must
name none of them. Every failure names the missing name and where it is named.
"""
import json
import re
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "cli"))
import cli_args  # noqa: E402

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
# Fields of scene and template components that hold a localization key the code looks up in
# another file than the one that registers the field: (component, field).
CONTENT_KEYS = (
    ("UILocalize", "key"),
    ("GameManager", "MissionInfo"),
    ("TimerTrigger", "HUDMessage"),
    ("AIHelicopter", "DestroyMessage"),
    ("AISpiderBoss", "destroyMessage"),
    ("BaseScript", "AgentName"),
    ("DeathBox", "DeathMessage"),
)
# Calls whose argument is a sprite name (set on a widget by the code).
SPRITE_SETTERS = {"SetSpriteName": 0, "SetSprite": 1}
# Calls whose first argument is a method called by name.
BY_NAME_CALLS = ("StartCoroutine", "StopCoroutine", "Invoke", "InvokeRepeating", "CancelInvoke", "IsInvoking",
                 "SendMessage", "SendMessageUpwards", "BroadcastMessage")
# Calls whose first argument is a clip or an animator state to play.
CLIP_PLAYS = ("Play", "CrossFade", "PlayQueued")
# Calls whose first argument is a scene name.
SCENE_LOADS = ("SceneManager::LoadScene", "SceneManager::LoadSceneAsync")
RESOURCE_EXTENSIONS = (".json", ".txt", ".bytes", ".csv")
# The code of the developer tools (and the runner's driver of their console, which a build without
# them refuses): what only it names, a build without the tools never loads.
TOOLS_SOURCES = ("src/devtools/", "app/DevConsole.")
# Where the tutorial overlay finds a step's voice.
TUTORIAL_VOICES = "FX/Voice/"
# Where the classes named by text are declared.
CLASS_NAMES = "src/missionapi/MissionNames.h"
KINDS = {"key": "text key", "path": "resource path", "scene": "scene", "sprite": "sprite", "method": "method",
         "clip": "animation clip or state", "class": "component class"}

TOKEN = re.compile(
    r"""
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>R"(?P<delim>[^()\\\s]{0,16})\((?P<rawbody>.*?)\)(?P=delim)")
  | (?P<string>"(?:[^"\\\n]|\\.)*")
  | (?P<char>'(?:[^'\\\n]|\\.)*')
  | (?P<ident>[A-Za-z_][A-Za-z_0-9]*(?:\s*::\s*[A-Za-z_][A-Za-z_0-9]*)*)
  | (?P<punct>->|[(){}\[\],;+?:<>.&]|\S)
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
    """A name used in the code or the content: what it is and where it stands."""

    def __init__(self, kind, text, where, built=False, folder=False, tools=False):
        self.kind, self.text, self.where, self.built, self.folder = kind, text, where, built, folder
        self.tools = tools  # named by the developer tools' code only


def names_in_argument(arg, kind, where_of):
    """The names one argument holds: plain literals, or the pattern of a name built in it."""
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


def registered_fields(toks):
    """{member: [(class, field)]} of the fields the file registers (TAVIK_REGISTER blocks)."""
    out = {}
    for i, t in enumerate(toks):
        if not (t.kind == "ident" and t.text == "TAVIK_REGISTER" and i + 1 < len(toks) and toks[i + 1].text == "("):
            continue
        args, after = call_arguments(toks, i + 1)
        if not args or not args[0]:
            continue
        cls = args[0][0].text.split("::")[-1]
        if after >= len(toks) or toks[after].text != "{":
            continue
        _, end = call_arguments(toks, after)
        for j in range(after, end - 6):
            a = toks[j:j + 7]
            if (a[0].text == "." and a[1].kind == "ident" and a[1].text in ("Field", "Property") and a[2].text == "("
                    and a[3].kind == "string" and a[4].text == "," and a[5].text == "&" and a[6].kind == "ident"):
                member = a[6].text.split("::")[-1]
                out.setdefault(member, []).append((cls, a[3].text))
    return out


def tools_lines(source):
    """The lines of a source that only a build with the developer tools compiles (inside
    `#ifdef TAVIK_DEVTOOLS`, or the `#else` of an `#ifndef TAVIK_DEVTOOLS`)."""
    out, stack = set(), []
    for number, line in enumerate(source.splitlines(), 1):
        d = line.strip()
        if d.startswith("#if"):
            tools = re.match(r"#\s*(ifdef\s+TAVIK_DEVTOOLS|if\s+defined\s*\(?\s*TAVIK_DEVTOOLS)", d)
            players = re.match(r"#\s*ifndef\s+TAVIK_DEVTOOLS", d)
            stack.append("tools" if tools else "players" if players else "other")
        elif d.startswith("#else") and stack:
            stack[-1] = {"tools": "players", "players": "tools"}.get(stack[-1], stack[-1])
        elif d.startswith("#endif") and stack:
            stack.pop()
        elif "tools" in stack:
            out.add(number)
    return out


def scan_file(path, rel, resource_roots):
    """(names, fields whose values the file looks up as keys)"""
    source = path.read_text(encoding="utf-8", errors="replace")
    toks = tokens(source)
    tool_lines = tools_lines(source)
    where_of = lambda t: f"{rel}:{t.line}"
    local = local_lookups(rel)
    fields = registered_fields(toks)
    looked_up_fields = set()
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
            declaration = prev is not None and prev.kind == "ident" and prev.text in (
                "string", "std::string", "void", "bool", "auto")
            if index is not None and not declaration:
                args, _ = call_arguments(toks, i + 1)
                if index < len(args):
                    found.extend(names_in_argument(args[index], "key", where_of))
                    # A member the file registers as a field: its values in the content are keys.
                    arg = args[index]
                    idents = [a for a in arg if a.kind == "ident"]
                    plain = all(a.kind == "ident" or a.text in (".", "->") for a in arg)
                    if plain and idents and idents[-1].text.split("::")[-1] in fields:
                        looked_up_fields.update(fields[idents[-1].text.split("::")[-1]])
            short = t.text.split("::")[-1]
            if short in SPRITE_SETTERS and not declaration:
                args, _ = call_arguments(toks, i + 1)
                if SPRITE_SETTERS[short] < len(args):
                    found.extend(names_in_argument(args[SPRITE_SETTERS[short]], "sprite", where_of))
            for calls, kind in ((BY_NAME_CALLS, "method"), (CLIP_PLAYS, "clip")):
                if short in calls and not declaration:
                    args, _ = call_arguments(toks, i + 1)
                    # A message that needs no receiver is no name that must resolve.
                    optional = any(a.kind == "ident" and a.text.endswith("DontRequireReceiver")
                                   for arg in args for a in arg)
                    if args and len(args[0]) == 1 and args[0][0].kind == "string" and args[0][0].text and not optional:
                        found.append(Name(kind, args[0][0].text, where_of(args[0][0])))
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
    tools = rel.startswith(TOOLS_SOURCES)
    # A key both plain and in a family would be reported twice: keep the first.
    seen, unique = set(), []
    for n in found:
        n.tools = tools or int(n.where.rsplit(":", 1)[1]) in tool_lines
        k = (n.kind, n.text, n.where)
        if k not in seen:
            seen.add(k)
            unique.append(n)
    return unique, looked_up_fields


def local_lookups(rel):
    local = {}
    for folder, calls in LOCAL_LOOKUPS.items():
        if rel.startswith(folder):
            local.update(calls)
    return local


def source_files(root):
    for folder in ("src", "app"):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            parts = path.relative_to(root).parts
            if "tests" in parts or "testing" in parts:
                continue
            yield path


def class_names(root):
    """The class names the code names by text (names::kClass...), as Names."""
    out = []
    path = root / CLASS_NAMES
    if not path.exists():
        return out
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        m = re.search(r'\bkClass\w+\s*=\s*"([^"]+)"', line)
        if m:
            out.append(Name("class", m.group(1), f"{CLASS_NAMES}:{number}"))
    return out


# ---- the content ----------------------------------------------------------------------------------


def json_files(assets):
    for path in sorted(assets.rglob("*.json")):
        try:
            yield path, json.loads(path.read_text(encoding="utf-8"))
        except (OSError, ValueError):
            continue  # not JSON: the loaders' own checks report it


def walk_components(node, visit):
    if isinstance(node, dict):
        if isinstance(node.get("type"), str) and isinstance(node.get("fields"), dict):
            visit(node["type"], node["fields"])
        for value in node.values():
            walk_components(value, visit)
    elif isinstance(node, list):
        for value in node:
            walk_components(value, visit)


class Content:
    """What the assets hold: texts, resources, scenes, atlases, clips, and the keys they name."""

    def __init__(self, assets, root):
        self.assets, self.root = assets, root
        self.langs = languages(assets)
        self.files, self.folders = resource_index(assets)
        self.scenes = {p.stem for p in (assets / "Scenes").glob("*.json")}
        self.sprites, self.clips = set(), set()
        self.documents = list(json_files(assets))
        for path, doc in self.documents:
            if not isinstance(doc, dict):
                continue
            if isinstance(doc.get("sprites"), list):
                self.sprites.update(s["name"] for s in doc["sprites"] if isinstance(s, dict) and
                                    isinstance(s.get("name"), str))
            # Animator controllers: their states.
            if isinstance(doc.get("layers"), list):
                for layer in doc["layers"]:
                    for state in layer.get("states", []) if isinstance(layer, dict) else []:
                        if isinstance(state, dict) and isinstance(state.get("name"), str):
                            self.clips.add(state["name"])

            def clips(kind, fields):
                if kind == "Animation" and isinstance(fields.get("clips"), list):
                    self.clips.update(c["name"] for c in fields["clips"] if isinstance(c, dict) and
                                      isinstance(c.get("name"), str))
            walk_components(doc, clips)

    def where(self, path):
        return path.relative_to(self.root).as_posix() if self.root in path.parents else path.as_posix()

    def names(self, key_fields, bases):
        """The names the content hands to the code: keys in fields, resource paths held as text, the
        tutorial's messages and voices, the animations' clip files."""
        roots = {f.split("/", 1)[0] for f in self.folders}
        wanted = {}
        for component, field in list(CONTENT_KEYS) + sorted(key_fields):
            wanted.setdefault(component, set()).add(field)

        def lineage(cls):
            seen = []
            while cls and cls not in seen:
                seen.append(cls)
                cls = bases.get(cls, "")
            return seen

        found = []
        for path, doc in self.documents:
            where = self.where(path)

            def visit(kind, fields):
                # A resource path held as text (loaded by the code at run time: a sound, a template).
                for field, value in fields.items():
                    for v in value if isinstance(value, list) else [value]:
                        if isinstance(v, str) and "/" in v and v.split("/", 1)[0] in roots:
                            found.append(Name("path", v, f"{where} ({kind}.{field})"))
                for cls in lineage(kind):
                    for field in wanted.get(cls, ()):
                        value = fields.get(field)
                        values = value if isinstance(value, list) else [value]
                        for v in values:
                            if isinstance(v, str) and v:
                                found.append(Name("key", v, f"{where} ({kind}.{field})"))
                if kind == "Animation" and isinstance(fields.get("clips"), list):
                    for c in fields["clips"]:
                        if isinstance(c, dict) and isinstance(c.get("file"), str):
                            found.append(Name("path", c["file"], f"{where} (Animation clip {c.get('name')})"))
            walk_components(doc, visit)
            if isinstance(doc, dict) and isinstance(doc.get("layers"), list):
                for layer in doc["layers"]:
                    for state in layer.get("states", []) if isinstance(layer, dict) else []:
                        if isinstance(state, dict) and isinstance(state.get("motion"), str):
                            found.append(Name("path", state["motion"], f"{where} (state {state.get('name')})"))
        # The tutorial definitions: every step's message.
        tutorial = self.assets / "Resources" / "Config" / "Tutorial.json"
        try:
            for name, steps in json.loads(tutorial.read_text(encoding="utf-8")).items():
                for i, step in enumerate(steps if isinstance(steps, list) else []):
                    if isinstance(step, dict) and isinstance(step.get("text"), str) and step["text"]:
                        found.append(Name("key", step["text"], f"{self.where(tutorial)} ({name} step {i})"))
                    if isinstance(step, dict) and isinstance(step.get("audioName"), str) and step["audioName"]:
                        found.append(Name("path", TUTORIAL_VOICES + step["audioName"],
                                          f"{self.where(tutorial)} ({name} step {i} voice)"))
        except (OSError, ValueError, AttributeError):
            pass  # the definitions' own loader reports a broken file
        return found

    def references(self):
        """{resource path: set of assets that name it as a template or an asset}"""
        out = {}
        for path, doc in self.documents:
            try:
                rel = path.relative_to(self.assets / "Resources")
                me = rel.with_suffix("").as_posix()
            except ValueError:
                me = "Scenes/" + path.stem

            def walk(node):
                if isinstance(node, dict):
                    for k in ("template", "asset"):
                        if isinstance(node.get(k), str):
                            out.setdefault(node[k], set()).add(me)
                    for v in node.values():
                        walk(v)
                elif isinstance(node, list):
                    for v in node:
                        walk(v)
            walk(doc)
        return out

    def missing(self, kind, text, methods, classes):
        if kind == "key":
            return [lang for lang, keys in self.langs.items() if text not in keys]
        if kind == "scene":
            return [] if text in self.scenes else ["assets/Scenes"]
        if kind == "sprite":
            return [] if not text or text in self.sprites else ["the atlases"]
        if kind == "clip":
            return [] if text in self.clips else ["the animations and controllers"]
        if kind == "method":
            return [] if methods is None or text in methods else ["the registered classes"]
        if kind == "class":
            return [] if classes is None or text in classes else ["the registered classes"]
        if text.endswith("*"):
            prefix = text[:-1]
            ok = any(f.startswith(prefix) for f in self.files) or any(f.startswith(prefix) for f in self.folders)
            return [] if ok else ["assets/Resources"]
        if text.endswith("/"):
            return [] if text in self.folders else ["assets/Resources"]
        return [] if text in self.files else ["assets/Resources"]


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


# ---- the content half (assetnames_load) -------------------------------------------------------


def load_report(program, assets):
    """(classes, problems) that the content half reports for the assets."""
    run = subprocess.run([str(program), "--assets", str(assets)], capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        raise ValueError(f"{program} failed ({run.returncode}): {run.stderr.strip()[-400:]}")
    report = json.loads(run.stdout)
    return report["classes"], report["problems"]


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
    kinds = "|".join(KINDS)
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.split("#", 1)[0].rstrip() if not raw.lstrip().startswith("#") else ""
        if not line.strip():
            continue
        m = re.fullmatch(r'\s*(' + kinds + r')\s+("[^"]*"|\S+)\s*=>\s*(.+)', line)
        if not m:
            raise ValueError(f"{path.name}:{number}: not 'KIND PATTERN => NAMES': {raw}")
        names = []
        # A name with a blank in it is written in double quotes.
        for item in re.findall(r'"[^"]*"|(?:[^\s{"]|\{[^}]*\})+', m.group(3)):
            item = item.strip('"')
            if item != "-":  # "-": the name stands for nothing the assets must hold
                names.extend(expand(item, root))
        entries.append((m.group(1), m.group(2).strip('"'), names, number))
    return entries


# ---- the check ----------------------------------------------------------------------------------


def check(root, list_path, assets=None, program=None, players_program=None):
    """(sorted problems, count of names checked)"""
    assets = assets or root / "assets"
    content = Content(assets, root)
    resource_roots = {f.split("/", 1)[0] for f in content.folders}
    kept = read_list(list_path, root)
    listed = {(kind, pattern) for kind, pattern, _, _ in kept}

    problems = []
    named = []
    key_fields = set()
    for path in source_files(root):
        names, fields = scan_file(path, path.relative_to(root).as_posix(), resource_roots)
        named.extend(names)
        key_fields.update(fields)
    named.extend(class_names(root))

    classes = None
    if program:
        classes, loaded = load_report(program, assets)
        problems.extend(f"{p['asset']}: {p['text']}" for p in loaded)
    elif players_program:
        # A build without the developer tools alone: a class it does not register may be one only
        # the tools register, which is fine in content nothing of this build loads (the build with
        # the tools tells whether the class exists at all).
        classes, loaded = load_report(players_program, assets)
        problems.extend(players_problems(loaded, None, named, content))
    if program and players_program:
            players, loaded_players = load_report(players_program, assets)
            tools_only = set(classes) - set(players)
            # What both builds tell is told once.
            both = {(p["asset"], p["text"]) for p in loaded}
            loaded_players = [p for p in loaded_players if (p["asset"], p["text"]) not in both]
            problems.extend(players_problems(loaded_players, tools_only, named, content))
    bases = {name: c["base"] for name, c in (classes or {}).items()}
    methods = None if classes is None else {m[0] for c in classes.values() for m in c["methods"]}
    named.extend(content.names(key_fields, bases))
    for kind, pattern, names, number in kept:
        for n in names:
            named.append(Name(kind, n, f"{list_path.name}:{number} ({pattern})"))

    for n in named:
        if n.built:
            if (n.kind, n.text) not in listed:
                problems.append(f"{n.where}: the {n.kind} '{n.text}' is built at run time and is in no line "
                                f"of {list_path.name} (add '{n.kind} {n.text} => NAMES')")
            continue
        if n.folder and (n.kind, n.text + "*") in listed:
            continue
        gone = content.missing(n.kind, n.text, methods, None if classes is None else set(classes))
        if gone:
            problems.append(f"{n.where}: the {KINDS[n.kind]} '{n.text}' is missing in {', '.join(gone)}")
    return sorted(set(problems)), len(named)


def players_problems(loaded, tools_only, named, content):
    """The problems of the build without the developer tools that a player meets: a class only the
    tools register is fine in content that nothing of a player's build loads. Without tools_only
    (no build with the tools to compare with), every class the build lacks is taken as the tools'."""
    refs = content.references()
    code_paths = [n for n in named if n.kind == "path" and not n.tools]

    def named_by_players_code(asset):
        for n in code_paths:
            text = n.text.rstrip("*")
            if n.text == asset or (text.count("/") >= 2 and (n.folder or n.text.endswith("*")) and asset.startswith(text)):
                return True
        return False

    reached = {}

    def reachable(asset, seen=()):
        if asset in reached:
            return reached[asset]
        if asset.startswith("Scenes/") or named_by_players_code(asset):
            reached[asset] = True
            return True
        ok = any(reachable(other, seen + (asset,)) for other in refs.get(asset, ()) if other not in seen)
        reached[asset] = ok
        return ok

    out = []
    for p in loaded:
        m = re.search(r"(?:unknown component|names the class) '([^']+)'", p["text"])
        if m and (tools_only is None or m.group(1) in tools_only):
            if reachable(p["asset"]):
                which = "only the developer tools register" if tools_only is not None else "this build does not register"
                out.append(f"{p['asset']}: names '{m.group(1)}', which {which}, and "
                           f"the build without the developer tools loads it")
            continue
        out.append(f"{p['asset']} (the build without the developer tools): {p['text']}")
    return out


def main():
    here = Path(__file__).resolve().parent
    parser = cli_args.Parser("assetnames", description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", type=Path, default=here.parent.parent, help="the project's checkout")
    parser.add_argument("--assets", type=Path, help="the asset folder (default: the checkout's assets)")
    parser.add_argument("--list", type=Path, default=here / "runtime-names.txt",
                        help="the names built at run time")
    parser.add_argument("--program", type=Path, help="assetnames_load of a build with the developer tools")
    parser.add_argument("--players-program", type=Path, help="assetnames_load of the build players get")
    args = parser.parse_args()
    try:
        problems, count = check(args.root.resolve(), args.list, args.assets.resolve() if args.assets else None,
                                args.program, args.players_program)
    except (OSError, ValueError, subprocess.SubprocessError) as e:
        print(f"assetnames: {e}", file=sys.stderr)
        return 2
    for p in problems:
        print(p)
    print(f"assetnames: {count} names checked, {len(problems)} missing", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
