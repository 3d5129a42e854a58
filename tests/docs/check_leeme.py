#!/usr/bin/env python3
"""Checks that LEEME.txt says what the program does.

    check_leeme.py LUDARO_CLI LEEME.txt TEXTS_DEF SAMPLE_SCHOOL WORK_DIR

- Its lines on the result code are the program's own: each meaning the
  report gives for 1, -1 and 0 (read from the catalogue) is a line of LEEME.
- Its command-line example of the import works on a first import: run as
  written (the program's path aside) from a copy of the sample school, with
  its codigos.csv, and \\HTEMP empty, it finishes and writes its report.
"""
import re
import shutil
import subprocess
import sys
from pathlib import Path

ENTRY = r'LUDARO_TEXT\(\s*{}\s*,\s*\w+\s*,\s*\w+\s*,((?:\s*"(?:[^"\\]|\\.)*")+)\s*\)'


def catalogue_text(texts_def, name):
    match = re.search(ENTRY.format(name), texts_def)
    if not match:
        sys.exit(f"FAIL: {name} is not in the catalogue")
    return "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', match.group(1))).replace("\\\\", "\\")


def main():
    cli, leeme_path, texts_path, school, work = sys.argv[1:6]
    cli = str(Path(cli).resolve())
    leeme = Path(leeme_path).read_text(encoding="utf-8")
    texts_def = Path(texts_path).read_text(encoding="utf-8")
    failures = []

    lines = [line.strip() for line in leeme.splitlines()]
    for name in ("kResultOne", "kResultMinusOne", "kResultZero"):
        text = catalogue_text(texts_def, name)
        if text not in lines:
            failures.append(f"LEEME has no line «{text}» ({name})")

    example = re.search(r'^\s*"[^"]*ludaro-cli\.exe"\s+(import .*)$', leeme, re.MULTILINE)
    if not example:
        failures.append("LEEME has no command-line example of the import")
    else:
        work = Path(work)
        shutil.rmtree(work, ignore_errors=True)
        xade = work / "XADE"
        shutil.copytree(school, xade)
        shutil.copy(Path(school) / "coding.csv", xade / "codigos.csv")
        htemp = work / "HTEMP"
        htemp.mkdir()
        arguments = example.group(1).split()
        result = subprocess.run([cli] + arguments, cwd=xade, capture_output=True, text=True,
                                env={"LUDARO_HTEMP": str(htemp), "PATH": "/usr/bin:/bin"})
        if result.returncode != 0:
            failures.append(f"the example {arguments} ended with {result.returncode}: {result.stderr}")
        report = xade / "informe.html"
        if not report.exists() or "La importación terminó" not in report.read_text(encoding="utf-8"):
            failures.append("the example left no report of a finished import")
        if not (htemp / "GRUPOST.DBF").exists():
            failures.append("the example wrote no GRUPOST.DBF")

    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
