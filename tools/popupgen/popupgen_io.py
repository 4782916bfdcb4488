"""What the template generators of this folder share: writing their outputs, or with --check
telling whether the checked-in files are theirs."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cli"))
import cli_args  # noqa: E402


def run(outputs):
    """The command line of a generator: --assets DIR [--check]. `outputs(assets)` gives
    {path: JSON data}. Returns the exit status (1 when --check finds a file that is not the
    generator's)."""
    ap = cli_args.Parser()
    ap.add_argument("--assets", required=True)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    stale = []
    for path, data in outputs(args.assets).items():
        text = json.dumps(data, indent=1) + "\n"
        current = open(path).read() if os.path.exists(path) else None
        if current == text:
            continue
        if args.check:
            stale.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    if stale:
        print("not the generator's: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0
