#!/usr/bin/env python3
"""Writes data/shipped.sha256: the SHA-256 of every version of every installation file that
a release of ours has put into users' working folders (all versions in the history of
data/, and the present ones). The program counts a working-folder file with one of these
hashes as an unchanged copy of ours, so it reads the installed version instead.

Run from the repository root after changing a file of data/:  tools/make_shipped_hashes.py
"""
import hashlib
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "shipped.sha256")
# Files that never reach a working folder: the fonts are built into the program, the
# README is documentation, and the list itself.
SKIP = {"README", "shipped.sha256"}


def git(*args):
    return subprocess.run(["git", "-C", ROOT, *args], check=True, capture_output=True).stdout


def main():
    hashes = set()
    names = sorted(n for n in os.listdir(os.path.join(ROOT, "data"))
                   if n not in SKIP and not n.endswith(".fnt"))
    for name in names:
        path = "data/" + name
        with open(os.path.join(ROOT, path), "rb") as f:
            hashes.add((hashlib.sha256(f.read()).hexdigest(), name))
        for commit in git("log", "--format=%H", "--", path).decode().split():
            try:
                blob = git("show", f"{commit}:{path}")
            except subprocess.CalledProcessError:
                continue  # the commit that removed or renamed it
            hashes.add((hashlib.sha256(blob).hexdigest(), name))
    with open(OUT, "w", newline="\n") as f:
        f.write("# SHA-256 of every version of the installation files we shipped\n")
        f.write("# (written by tools/make_shipped_hashes.py from the history of data/)\n")
        for digest, name in sorted(hashes, key=lambda h: (h[1], h[0])):
            f.write(f"{digest}  {name}\n")
    print(f"{OUT}: {len(hashes)} hashes of {len(names)} files", file=sys.stderr)


if __name__ == "__main__":
    main()
