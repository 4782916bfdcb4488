"""The command-line conventions of the project's Python programs, as tools/cli/CommandLine.h gives
them to the C++ ones: --help, --version, and a usage error that ends the program with status 2 and
one line naming the program and what is at fault.

    sys.path.insert(0, str(ROOT / "tools" / "cli"))
    import cli_args
    parser = cli_args.Parser("scenegen", description=...)
"""
import argparse
import os
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def version():
    m = re.search(r"^project\(tavik VERSION ([0-9.]+)", (ROOT / "CMakeLists.txt").read_text(), re.M)
    return m.group(1) if m else "0"


class Parser(argparse.ArgumentParser):
    def __init__(self, prog=None, **kwargs):
        prog = prog or os.path.splitext(os.path.basename(sys.argv[0]))[0]
        super().__init__(prog=prog, **kwargs)
        self.add_argument("--version", action="version", version=f"{prog} {version()}")

    def error(self, message):
        self.exit(2, f"{self.prog}: {message} (see {self.prog} --help)\n")
