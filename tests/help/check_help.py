#!/usr/bin/env python3
"""Checks the compiled help against the catalogue of texts.

    check_help.py TEXTS_DEF XADE.CHM XADE.HHP WORK_DIR

Every text of the catalogue (common/texts.def, read here so that a new entry
is checked without touching this script) must appear in the help's pages as
extracted from the compiled XADE.CHM: each part of it between the "%s" and
"%d" that the program fills in. The help must also carry a keyword index and
a full-text search, and every help context of the project must lead to a page
the help holds.
"""
import html
import re
import shutil
import subprocess
import sys
from pathlib import Path

ENTRY = re.compile(r'LUDARO_TEXT\(\s*(\w+)\s*,\s*(\w+)\s*,\s*(\w+)\s*,((?:\s*"(?:[^"\\]|\\.)*")+)\s*\)')
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"'}


def catalogue(path):
    source = "\n".join(line for line in Path(path).read_text(encoding="utf-8").splitlines()
                       if not line.lstrip().startswith("//"))
    for match in ENTRY.finditer(source):
        text = "".join(LITERAL.findall(match.group(4)))
        text = re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(1)), text)
        yield match.group(1), text


def normal(text):
    return " ".join(text.split())


def pages_text(folder):
    texts = []
    for page in sorted(folder.rglob("*.htm*")):
        raw = page.read_bytes().decode("cp1252", errors="replace")
        texts.append(html.unescape(re.sub(r"<[^>]+>", " ", raw)))
    return normal(" ".join(texts))


def main():
    texts_def, chm, hhp, work = (Path(argument) for argument in sys.argv[1:5])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    subprocess.run(["extract_chmLib", str(chm), str(work)], check=True, stdout=subprocess.DEVNULL)
    help_text = pages_text(work)
    failures = []

    entries = list(catalogue(texts_def))
    if len(entries) < 50:
        failures.append(f"only {len(entries)} entries read from {texts_def}: is the pattern out of date?")
    for name, text in entries:
        parts = [normal(part) for part in re.split(r"%[sd]", text)]
        missing = [part for part in parts if len(part) > 1 and part not in help_text]
        if missing:
            failures.append(f"{name}: the help lacks {missing!r}")

    project = hhp.read_text(encoding="cp1252")
    for option in ("Index file=", "Full-text search=Yes"):
        if option not in project:
            failures.append(f"{hhp.name} lacks the option {option}")
    if not (work / "$FIftiMain").exists():
        failures.append("the compiled help has no full-text search ($FIftiMain)")
    if not list(work.glob("*.hhk")):
        failures.append("the compiled help has no keyword index (.hhk)")
    aliases = re.findall(r"^(IDH_\w+)=(\S+)$", project, re.MULTILINE)
    mapped = set(re.findall(r"^#define (IDH_\w+) \d+$", project, re.MULTILINE))
    for alias, page in aliases:
        if alias not in mapped:
            failures.append(f"{alias} has a page but no help context number")
        if not (work / page).exists():
            failures.append(f"{alias} leads to {page}, which the help does not hold")

    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    if failures:
        return 1
    print(f"the help explains all {len(entries)} texts of the catalogue")
    return 0


if __name__ == "__main__":
    sys.exit(main())
