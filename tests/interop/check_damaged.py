#!/usr/bin/python3
"""check_damaged.py LUDARO_CLI GOOD.DBF CASE WORKDIR

Damages a copy of a good table as CASE says and runs `ludaro-cli dump` on it.
A table with no readable header, or none at all, is refused: exit status 2,
nothing on stdout, and one "error: " line on stderr that names the file.
A table whose header counts more rows than the file holds is read as other
readers read it, up to its last whole row: exit status 0, those rows and no
more on stdout, and only notes on stderr, one naming the file and both
counts. The export, which must never work on part of a table, still refuses
such a table (HoraliaTablesTest)."""

import os
import struct
import subprocess
import sys


def cut_rows(data):
    header_length, record_length = struct.unpack_from('<HH', data, 8)
    count = struct.unpack_from('<I', data, 4)[0]
    return data[:header_length + (count - 1) * record_length + record_length // 2]


def set_count(count):
    return lambda data: data[:4] + struct.pack('<I', count) + data[8:]


def count_plus(extra):
    return lambda data: set_count(struct.unpack_from('<I', data, 4)[0] + extra)(data)


REFUSED = {
    'header_cut_short': lambda data: data[:40],
    'missing_file': None,
}
READ_TO_THE_LAST_WHOLE_ROW = {
    'rows_cut_short': cut_rows,
    'count_too_high': count_plus(3),
    'count_beyond_32_bits_of_rows': set_count(0xFFFFFFFF),
}
DAMAGE = {**REFUSED, **READ_TO_THE_LAST_WHOLE_ROW}


def whole_rows(data):
    header_length, record_length = struct.unpack_from('<HH', data, 8)
    return (len(data) - header_length) // record_length


def refusal_problems(run, stderr, table):
    problems = []
    if run.returncode != 2:
        problems.append(f'exit status {run.returncode}, not 2')
    if run.stdout:
        problems.append(f'printed on stdout: {run.stdout[:200]!r}')
    if not stderr.startswith('error: ') or stderr.count('\n') != 1:
        problems.append('stderr is not one "error: " line')
    if os.path.basename(table) not in stderr:
        problems.append('the error does not name the file')
    return problems


def partial_read_problems(run, stderr, table, good, damaged):
    problems = []
    if run.returncode != 0:
        problems.append(f'exit status {run.returncode}, not 0')
    counted = struct.unpack_from('<I', damaged, 4)[0]
    held = whole_rows(damaged)
    lines = run.stdout.decode('utf-8', errors='replace').splitlines()
    if len(lines) != 1 + held:
        problems.append(f'{len(lines) - 1} rows on stdout, the file holds {held} whole ones')
    # The rows shown are the good table's first ones, unchanged.
    complete = subprocess.run([sys.argv[1], 'dump', good], capture_output=True).stdout
    if run.stdout and not complete.startswith(run.stdout):
        problems.append('the rows shown are not the table\'s first rows')
    # The copy has no index beside it, which gets a note of its own.
    lines = stderr.splitlines()
    if not all(line.startswith('nota: ') for line in lines):
        problems.append('stderr holds more than notes')
    if not any(os.path.basename(table) in line and f' {counted} ' in line and f' {held} ' in line for line in lines):
        problems.append('no note names the file and both counts')
    return problems


def main(cli, good, case, workdir):
    os.makedirs(workdir, exist_ok=True)
    table = os.path.join(workdir, case.upper() + '.DBF')
    if os.path.exists(table):
        os.remove(table)
    damaged = None
    if DAMAGE[case]:
        with open(good, 'rb') as f:
            damaged = DAMAGE[case](f.read())
        with open(table, 'wb') as f:
            f.write(damaged)
    run = subprocess.run([cli, 'dump', table], capture_output=True)
    stderr = run.stderr.decode('utf-8', errors='replace')
    if case in REFUSED:
        problems = refusal_problems(run, stderr, table)
    else:
        problems = partial_read_problems(run, stderr, table, good, damaged)
    if problems:
        sys.stderr.write(f'{case}: ' + '; '.join(problems) + f'\nstderr was:\n{stderr}')
        return 1
    return 0


if __name__ == '__main__':
    if len(sys.argv) != 5 or sys.argv[3] not in DAMAGE:
        sys.exit(__doc__ + '\nCASE: ' + ', '.join(DAMAGE))
    sys.exit(main(*sys.argv[1:]))
