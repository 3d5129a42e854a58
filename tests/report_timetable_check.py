"""The export's report read back by a real HTML parser against the
HORARIO.CSV it describes: every line is in exactly one cell of its group's,
its teacher's and its room's grid (nothing more, nothing less), each clash
planted in tests/fixtures/clash_school is listed once, and the clean sample
school (samples/horalia) has no clash.

usage: report_timetable_check.py LUDARO_CLI SOURCE_DIR SCRATCH_DIR
"""

import collections
import html.parser
import os
import re
import shutil
import subprocess
import sys

OWN_TAGS = {"html", "head", "meta", "title", "style", "body", "h1", "h2", "h3", "h4", "ul", "li", "a", "strong", "p",
            "section", "table", "thead", "tbody", "tr", "th", "td", "details", "summary", "caption", "div", "b"}
CLASH_SECTIONS = ("choques-profesor", "choques-aula", "choques-grupo")


class Report(html.parser.HTMLParser):
    """The grids (caption to (day, start, subject, detail) entries) and the
    items of each section, by its id."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags = set()
        self.references = []
        self.grids = {}
        self.items = collections.defaultdict(list)
        self.sections = []  # ids of the open sections
        self.grid = None  # [caption, entries] of the grid being read
        self.reading = None  # "caption" or "th" while their text is read
        self.text = ""
        self.in_head = False
        self.in_cell = False  # a legend's classes are in no cell
        self.columns = []
        self.row = None
        self.column = -1
        self.entry = None  # [code, detail] of the class being read
        self.in_code = False
        self.in_item = 0
        self.item = ""

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        self.tags.add(tag)
        self.references += [attrs[name] for name in ("href", "src") if name in attrs]
        if tag == "section":
            self.sections.append(attrs.get("id"))
            if attrs.get("class") == "rejilla":
                self.grid = ["", []]
                self.columns = []
        if tag == "li":
            self.in_item += 1
            self.item = ""
        if self.grid is None:
            return
        if tag in ("caption", "th"):
            self.reading, self.text = tag, ""
        elif tag == "thead":
            self.in_head = True
        elif tag == "tr":
            self.column = -1
        elif tag == "td":
            self.column += 1
            self.in_cell = True
        elif tag == "div" and self.in_cell:
            self.entry = ["", ""]
        elif tag == "b" and self.entry is not None:
            self.in_code = True

    def handle_endtag(self, tag):
        if tag == "li" and self.in_item:
            self.in_item -= 1
            self.items[next((s for s in reversed(self.sections) if s), None)].append(self.item)
        if tag == "section":
            self.sections.pop()
            if self.grid is not None:
                self.grids[self.grid[0]] = self.grid[1]
                self.grid = None
            return
        if self.grid is None:
            return
        if tag == "caption":
            self.grid[0] = self.text.strip()
            self.reading = None
        elif tag == "th":
            if self.in_head:
                self.columns.append(self.text.strip())
            else:
                self.row = self.text.strip()
            self.reading = None
        elif tag == "thead":
            self.in_head = False
        elif tag == "td":
            self.in_cell = False
        elif tag == "b":
            self.in_code = False
        elif tag == "div" and self.entry is not None:
            # The first column heads the hours.
            day = self.columns[self.column + 1]
            self.grid[1].append((day, self.row, self.entry[0].strip(), self.entry[1].strip()))
            self.entry = None

    def handle_data(self, data):
        if self.in_item:
            self.item += data
        if self.reading:
            self.text += data
        elif self.entry is not None:
            self.entry[0 if self.in_code else 1] += data


def parse(path):
    with open(path, "rb") as f:
        text = f.read().decode("utf-8")
    report = Report()
    report.feed(text)
    report.close()
    return report


def horario_lines(path):
    with open(path, "rb") as f:
        text = f.read().decode("cp1252")
    lines = []
    for line in text.split("\r\n"):
        if line:
            fields = [field.replace('""', '"') for field in line[1:-1].split('","')]
            lines.append(fields)
    return lines


def check_grids(report, lines, failures):
    """The lines' cells as each view must show them, against the cells shown."""
    subgroups = {}  # a subgroup's caption name to the name the other views give it
    for caption in report.grids:
        match = re.fullmatch(r"Subgrupo (.*) de (.*)", caption)
        if match:
            subgroups.setdefault(match.group(1), []).append("%s (%s)" % match.groups())

    def unit(name, detail):
        """The name a teacher's or room's grid gives the group of a line."""
        for full in subgroups.get(name, []):
            if detail.startswith(full + " · "):
                return full
        return name

    expected = collections.Counter()
    for _, day, start, group, subject, teacher, _, room in lines:
        day = day or "Sin día"
        start = start or "Sin hora"
        place = room or "sin aula"
        expected[("group", group, day, start, subject, teacher + " · " + place)] += 1
        expected[("teacher", teacher, day, start, subject, group + " · " + place)] += 1
        if room:
            expected[("room", room, day, start, subject, group + " · " + teacher)] += 1
    shown = collections.Counter()
    for caption, entries in report.grids.items():
        for kind, pattern in (("group", r"Grupo (.*)"), ("group", r"Subgrupo (.*) de .*"),
                              ("teacher", r"Profesor: (.*)"), ("room", r"Aula (.*)")):
            match = re.fullmatch(pattern, caption)
            if match:
                break
        else:
            failures.append("a grid of no known view: %r" % caption)
            continue
        for day, start, subject, detail in entries:
            if kind != "group":
                group, _, rest = detail.partition(" · ")
                for name, fulls in subgroups.items():
                    if group in fulls:
                        detail = name + " · " + rest
            shown[(kind, match.group(1), day, start, subject, detail)] += 1
    for key in (expected - shown):
        failures.append("line not in its cell: %r" % (key,))
    for key in (shown - expected):
        failures.append("cell entry with no line: %r" % (key,))


def export(cli, htemp, horalia, scratch, name):
    folder = os.path.join(scratch, name)
    shutil.copytree(htemp, os.path.join(folder, "HTEMP"))
    os.makedirs(os.path.join(folder, "xade"))
    for table in ("SOLUC.DBF", "DIASHORAST.DBF"):
        shutil.copy(os.path.join(horalia, table), os.path.join(folder, "HTEMP", table))
    report = os.path.join(folder, "informe.html")
    subprocess.run([cli, "export", "--xade", os.path.join(folder, "xade"), "--htemp", os.path.join(folder, "HTEMP"),
                    "--report", report], check=True, capture_output=True)
    return parse(report), horario_lines(os.path.join(folder, "xade", "HORARIO.CSV"))


def main():
    cli, source, scratch = sys.argv[1:4]
    shutil.rmtree(scratch, ignore_errors=True)
    htemp = os.path.join(scratch, "HTEMP")
    os.makedirs(htemp)
    school = os.path.join(source, "samples", "school")
    subprocess.run([cli, "import", "--xade", school, "--htemp", htemp, "--coding", os.path.join(school, "coding.csv")],
                   check=True, capture_output=True)
    failures = []
    cases = (("sample", os.path.join(source, "samples", "horalia"), {}),
             ("clashes", os.path.join(source, "tests", "fixtures", "clash_school"),
              {"choques-profesor": 1, "choques-aula": 1, "choques-grupo": 2, "sin-hora": 1, "sin-colocar": 1,
               "profesor-desconocido": 1, "materia-desconocida": 1}))
    for name, horalia, listed in cases:
        report, lines = export(cli, htemp, horalia, scratch, name)
        fail = []
        if report.tags - OWN_TAGS:
            fail.append("markup from the data: %s" % sorted(report.tags - OWN_TAGS))
        fail += ["a reference outside the page: %r" % ref for ref in report.references if not ref.startswith("#")]
        if not report.grids:
            fail.append("no grid")
        check_grids(report, lines, fail)
        for section in CLASH_SECTIONS + tuple(listed):
            count = len(report.items.get(section, []))
            if count != listed.get(section, 0):
                fail.append("%s: %d listed, %d planted: %r" % (section, count, listed.get(section, 0),
                                                               report.items.get(section)))
        print("%s: %d lines, %d grids, %d problems" % (name, len(lines), len(report.grids), len(fail)))
        failures += ["%s: %s" % (name, failure) for failure in fail]
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
