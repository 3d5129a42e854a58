"""The reports as a real browser prints them: headless Chromium prints the
sample school's import and export reports and the clash fixture's export
report to PDF, and poppler's pdftotext reads the pages back. Every grid is
on an A4 landscape page of its own, caption, last day and legend together,
the other pages are the summary's, and no word lies beyond a page's edge.
Skipped (77) where Chromium or pdftotext is not installed.

usage: report_print_check.py LUDARO_CLI SOURCE_DIR SCRATCH_DIR
"""

import html
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import report_timetable_check as timetable  # noqa: E402

A4 = (595.3, 841.9)  # points
PAGE = re.compile(r'<page width="([\d.]+)" height="([\d.]+)">(.*?)</page>', re.S)
WORD = re.compile(r'<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">(.*?)</word>')


def print_pdf(report):
    pdf = report + ".pdf"
    started = time.monotonic()
    subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-pdf-header-footer",
                    "--print-to-pdf=" + pdf, "file://" + os.path.abspath(report)],
                   check=True, capture_output=True, timeout=120)
    seconds = time.monotonic() - started
    bbox = subprocess.run(["pdftotext", "-bbox", pdf, "-"], check=True, capture_output=True).stdout.decode("utf-8")
    pages = []
    for width, height, body in PAGE.findall(bbox):
        words = [(float(x0), float(y0), float(x1), float(y1), html.unescape(text))
                 for x0, y0, x1, y1, text in WORD.findall(body)]
        pages.append((float(width), float(height), words))
    return pages, seconds


def check(name, pages, grids, columns, failures):
    def close(a, b):
        return abs(a - b) < 2

    landscape = []
    for number, (width, height, words) in enumerate(pages, 1):
        if not (close(width, A4[1]) and close(height, A4[0])) and not (close(width, A4[0]) and close(height, A4[1])):
            failures.append("%s: page %d is %.0fx%.0f points, not A4" % (name, number, width, height))
        for x0, y0, x1, y1, text in words:
            if x0 < 0 or y0 < 0 or x1 > width + 0.5 or y1 > height + 0.5:
                failures.append("%s: page %d: %r lies beyond the page" % (name, number, text))
                break
        if width > height:
            landscape.append((number, " ".join(word[4] for word in words)))
    if len(landscape) != len(grids):
        failures.append("%s: %d landscape pages for %d grids" % (name, len(landscape), len(grids)))
    for caption in grids:
        on = [number for number, text in landscape if text.startswith(caption + " Hora ")]
        if len(on) != 1:
            failures.append("%s: grid %r heads %d pages" % (name, caption, len(on)))
            continue
        # Chromium shrinks a page whose content is wider than the paper: the
        # caption, 13 points high in the style sheet, would then be smaller.
        first = pages[on[0] - 1][2][0]
        if first[3] - first[1] < 13:
            failures.append("%s: grid %r is shrunk to fit: something is wider than the page" % (name, caption))
        # In the order Chromium paints them, which is not the reading order.
        words = set(dict(landscape)[on[0]].split())
        if "Materias:" not in words or columns[-1] not in words:
            failures.append("%s: grid %r does not fit its page" % (name, caption))
    print("%s: %d pages, %d of them grids" % (name, len(pages), len(landscape)))


def main():
    cli, source, scratch = sys.argv[1:4]
    if not shutil.which("chromium") or not shutil.which("pdftotext"):
        print("chromium or pdftotext is not installed")
        return 77
    shutil.rmtree(scratch, ignore_errors=True)
    htemp = os.path.join(scratch, "HTEMP")
    os.makedirs(htemp)
    school = os.path.join(source, "samples", "school")
    import_report = os.path.join(scratch, "importacion.html")
    subprocess.run([cli, "import", "--xade", school, "--htemp", htemp, "--coding", os.path.join(school, "coding.csv"),
                    "--report", import_report], check=True, capture_output=True)
    failures = []
    pages, _ = print_pdf(import_report)
    check("import", pages, [], [""], failures)
    for name, horalia in (("sample", os.path.join(source, "samples", "horalia")),
                          ("clashes", os.path.join(source, "tests", "fixtures", "clash_school"))):
        report, _ = timetable.export(cli, htemp, horalia, scratch, name)
        pages, seconds = print_pdf(os.path.join(scratch, name, "informe.html"))
        # Monday to Friday always, the weekend when used.
        days = {entry[0] for entries in report.grids.values() for entry in entries} | {"Venres"}
        columns = sorted(days, key=["Luns", "Martes", "Mércores", "Xoves", "Venres", "Sábado", "Domingo",
                                    "Sin día"].index)
        check(name, pages, list(report.grids), columns, failures)
        print("%s: printed in %.2f s (Chromium's start included)" % (name, seconds))
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
