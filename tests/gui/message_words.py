#!/usr/bin/env python3
"""Checks a message the window showed: no English word (the fixture
english_words.txt, as the unit tests use it) and no word that the texts
catalogue (common/texts.def) does not give, leaving out file names,
«quoted values», codes in capitals and numbers. Prints what it found and
exits 1 when it found anything.

    message_words.py SOURCE_DIR MESSAGE
"""
import re
import sys
from pathlib import Path


def catalogue(source):
    text = (source / "common/texts.def").read_text(encoding="utf-8")
    entries = re.findall(r'LUDARO_TEXT\(\w+, \w+, (\w+),\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\)', text)
    return [(kind, "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', literals))) for kind, literals in entries]


def pieces(entries, kept_only, shortest):
    found = []
    for kind, text in entries:
        if kept_only and kind != "Kept":
            continue
        found += [part for part in re.split(r"%[sd]", text) if len(part) >= shortest]
    return sorted(found, key=len, reverse=True)


def without(text, parts, filler):
    for part in parts:
        text = text.replace(part, filler)
    return text


def main():
    source, message = Path(sys.argv[1]), sys.argv[2]
    english = set()
    for line in (source / "tests/fixtures/english_words.txt").read_text().splitlines():
        if line and not line.startswith("#"):
            english.update(line.split())
    entries = catalogue(source)
    problems = []
    plain = without(message, pieces(entries, True, 4), "")
    problems += [f"English: {w}" for w in re.findall(r"[A-Za-z]+", plain) if w.lower() in english]
    rest = re.sub(r"«[^»]*»", "«»", message)
    rest = without(rest, pieces(entries, False, 3), " ")
    for word in rest.split():
        if re.search(r"[/\\.\-:]", word):
            continue  # a file name, a path, a drive or an option
        letters = "".join(c for c in word if c.isalpha())
        if len(letters) >= 3 and letters[0].islower():
            problems.append(f"not in the catalogue: {letters}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
