#!/usr/bin/env bash
# The Windows ludaro-cli.exe of a cross-build, run under Wine, beside the
# native one on the same inputs: the sample school imported (whole, then
# without one input file), exported and dumped, from a folder named in
# letters of the ANSI code page and outside it. Both must give the same exit
# status, the same messages and the same files, byte for byte but for the
# date of the last change that table and index headers carry.
#   cli_matches_native.sh CROSS_BUILD_DIR
# Run by scripts/test-windows.sh with WINEPREFIX set for the build.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "$1" && pwd)
exe="$build/cli/ludaro-cli.exe"
work="$build/cli-end-to-end"
source=$PWD
# Wine spells the folder below as a Linux file name only under a UTF-8
# locale; under C it finds no such folder, whoever calls this check.
export LC_ALL=C.UTF-8

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

source scripts/windows-builds.sh
# The native command line, built in the folder where the GUI tests keep theirs.
native=$(native_cli_for "$build")

rm -rf "$work"
folder="Centro Ñandú – Ελλάδα"
for side in native windows; do
  mkdir -p "$work/$side/HTEMP" "$work/$side/$folder"
  cp "$source"/samples/school/*.csv "$work/$side/$folder/"
done

# Runs one command line on both sides: compare NAME ARGS..., where an
# argument @PATH names a path below a side's folder. Each side's status,
# stdout and stderr are kept under NAME; a Windows path in a message is
# written back in its Linux spelling before the two are compared.
compare() {
  local name=$1 side status arg
  shift
  for side in native windows; do
    local args=()
    for arg in "$@"; do
      if [[ "$arg" == @* ]]; then
        if [ "$side" = windows ]; then args+=("$(winpath "$work/$side/${arg#@}")"); else args+=("$work/$side/${arg#@}"); fi
      else
        args+=("$arg")
      fi
    done
    status=0
    if [ "$side" = windows ]; then
      wine "$exe" "${args[@]}" >"$work/$name.$side.out" 2>"$work/$name.$side.err" </dev/null || status=$?
      local windows_root
      windows_root=$(winpath "$work/$side")
      for stream in out err; do
        # Text mode on Windows ends lines with CRLF; a path names its folders with backslashes.
        WINDOWS_ROOT="$windows_root" LINUX_ROOT="$work/$side" /usr/bin/python3 -c '
import os, sys
data = open(sys.argv[1], "rb").read().replace(b"\r\n", b"\n").decode("utf-8")
root = os.environ["WINDOWS_ROOT"]
out = []
for line in data.split("\n"):
    at = line.find(root)
    if at >= 0:
        tail = line[at + len(root):]
        line = line[:at] + os.environ["LINUX_ROOT"] + tail.replace("\\", "/")
    out.append(line)
open(sys.argv[1], "w", encoding="utf-8", newline="").write("\n".join(out))
' "$work/$name.$side.$stream"
      done
    else
      "$native" "${args[@]}" >"$work/$name.$side.out" 2>"$work/$name.$side.err" </dev/null || status=$?
    fi
    echo "$status" >"$work/$name.$side.status"
  done
  for stream in status out err; do
    sed "s|$work/native|SIDE|g" "$work/$name.native.$stream" >"$work/$name.native.$stream.cmp"
    sed "s|$work/windows|SIDE|g" "$work/$name.windows.$stream" >"$work/$name.windows.$stream.cmp"
    diff "$work/$name.native.$stream.cmp" "$work/$name.windows.$stream.cmp" ||
      fail "$name: the Windows command line's $stream differs from the native one's (above)"
  done
  echo "ok: $name: status $(cat "$work/$name.native.status"), the same messages"
}

# Every file the two sides wrote below FOLDER is the same.
same_files() {
  /usr/bin/python3 - "$work/native/$1" "$work/windows/$1" <<'PY'
import os, sys

native, windows = sys.argv[1:3]
names = sorted(os.listdir(native))
if names != sorted(os.listdir(windows)):
    sys.exit(f"FAILED: the files differ: {names} and {sorted(os.listdir(windows))}")
def listing(folder):
    return sorted(os.listdir(folder))

for name in names:
    if os.path.isdir(os.path.join(native, name)):
        # The safety copies: each side's runs are named by the time they ran,
        # and hold the same files.
        runs = [listing(os.path.join(side, name)) for side in (native, windows)]
        kept = [[listing(os.path.join(side, name, run)) for run in side_runs]
                for side, side_runs in zip((native, windows), runs)]
        if kept[0] != kept[1]:
            sys.exit(f"FAILED: the safety copies differ: {kept[0]} and {kept[1]}")
        continue
    a = open(os.path.join(native, name), "rb").read()
    b = open(os.path.join(windows, name), "rb").read()
    # The day of the run: bytes 1-3 of a table, 1-3 and 44-46 of an index.
    dates = {".DBF": [(1, 4)], ".MDX": [(1, 4), (44, 47)]}.get(os.path.splitext(name)[1].upper(), [])
    if len(a) == len(b):
        for start, end in dates:
            b = b[:start] + a[start:end] + b[end:]
    if a != b:
        at = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
        sys.exit(f"FAILED: {name} differs at byte {at} ({len(a)} and {len(b)} bytes)")
print(f"ok: the same {len(names)} files in {os.path.basename(native)}")
PY
}

compare import import --xade "@$folder" --htemp @HTEMP --coding "@$folder/coding.csv"
[ "$(cat "$work/import.native.status")" = 0 ] || fail "the import of the sample school did not finish"
same_files HTEMP
same_files "$folder"

compare dump dump @HTEMP/PROFT.DBF --index ABREV
[ -s "$work/dump.native.out" ] || fail "the dump printed nothing"
for side in native windows; do cp "$work/$side/HTEMP/AULAT.DBF" "$work/$side/$folder/Aulas de Ñandú.DBF"; done
compare dump-named-in-any-letters dump "@$folder/Aulas de Ñandú.DBF"
[ -s "$work/dump-named-in-any-letters.native.out" ] || fail "the dump printed nothing"
compare dump-missing dump "@$folder/Ελλάδα.DBF"

for side in native windows; do
  rm "$work/$side/$folder/aulasCentro.csv"
  cp "$source/samples/horalia/SOLUC.DBF" "$source/samples/horalia/DIASHORAST.DBF" "$work/$side/HTEMP/"
done
compare import-without-classrooms import --xade "@$folder" --htemp @HTEMP --coding "@$folder/coding.csv"
[ "$(cat "$work/import-without-classrooms.native.status")" = 1 ] || fail "a missing input file did not give status 1"
same_files HTEMP

compare export export --xade "@$folder" --htemp @HTEMP
[ "$(cat "$work/export.native.status")" = 0 ] || fail "the export did not finish"
[ -s "$work/native/$folder/HORARIO.CSV" ] || fail "no HORARIO.CSV"
same_files HTEMP
same_files "$folder"

# Horalia's solution as its table engine writes it when set to a DOS
# language driver: the same timetable on both sides.
for driver in 437 850; do
  for side in native windows; do
    cp "$work/$side/$folder/HORARIO.CSV" "$work/$side/HORARIO.1252.CSV"
    for table in SOLUC DIASHORAST; do
      /usr/bin/python3 "$source/tests/windows/store_in_driver.py" "$source/samples/horalia/$table.DBF" "$driver" \
        "$work/$side/HTEMP/$table.DBF"
    done
  done
  compare "export-cp$driver" export --xade "@$folder" --htemp @HTEMP
  [ "$(cat "$work/export-cp$driver.native.status")" = 0 ] || fail "the export of Horalia's tables in cp$driver did not finish"
  for side in native windows; do
    cmp "$work/$side/$folder/HORARIO.CSV" "$work/$side/HORARIO.1252.CSV" ||
      fail "$side: HORARIO.CSV from Horalia's tables in cp$driver differs from the one in cp1252"
  done
  same_files "$folder"
done

compare missing-folder import --xade "@Otro centro – Ñ" --htemp @HTEMP

# Tables other programs write, in several code pages, read alike: text and
# field names through the system's conversion on Windows, through our own
# tables on Linux; GIS nulls, long whole numbers, odd logicals and two fields
# of one name with the same notes.
for side in native windows; do
  mkdir -p "$work/$side/pages"
  /usr/bin/python3 - "$work/$side/pages" <<'PY'
import os, struct, sys

def table(name, driver, fields, rows, level=4, driver_name=b'', cpg=None):
    start, size = (68, 48) if level == 7 else (32, 32)
    header_length = start + size * len(fields) + 1
    record_length = 1 + sum(width for _, _, width in fields)
    head = bytearray(header_length)
    head[0] = 4 if level == 7 else 3
    head[1:4] = bytes([124, 1, 1])
    struct.pack_into('<IHH', head, 4, len(rows), header_length, record_length)
    head[29] = driver
    head[32:32 + len(driver_name)] = driver_name if level == 7 else b''
    for i, (field, kind, width) in enumerate(fields):
        at = start + size * i
        head[at:at + len(field)] = field
        type_at = at + (32 if level == 7 else 11)
        head[type_at] = ord(kind)
        head[type_at + (1 if level == 7 else 5)] = width
    head[-1] = 0x0D
    body = b''.join(b' ' + row.ljust(record_length - 1) for row in rows)
    with open(os.path.join(sys.argv[1], name + '.DBF'), 'wb') as f:
        f.write(bytes(head) + body + b'\x1a')
    if cpg:
        with open(os.path.join(sys.argv[1], name + '.cpg'), 'w') as f:
            f.write(cpg)

text = 'Ñandú º Éá'
table('CP437', 0x01, [('AÑO'.encode('cp437'), 'C', 12)], [text.encode('cp437')])
table('CP850', 0x02, [('AÑO'.encode('cp850'), 'C', 12)], [text.encode('cp850')])
table('CP852', 0x64, [(b'X', 'C', 8)], ['čžŠ Łódź'.encode('cp852')])
table('CP1250', 0xC8, [(b'X', 'C', 8)], ['Šč Łódź'.encode('cp1250')])
table('CP1251', 0xC9, [('ИМЯ'.encode('cp1251'), 'C', 8)], ['Привет'.encode('cp1251')])
table('CP866L7', 0x00, [('ИМЯ'.encode('cp866'), 'C', 8)], ['Привет'.encode('cp866')], 7, b'DB866RU0')
table('CP437L7', 0x00, [(b'NOMBRE', 'C', 12)], [text.encode('cp437')], 7, b'DB437US0')
table('GBK', 0x4D, [('中国'.encode('gbk'), 'C', 8)], ['测试中文'.encode('gbk')])
table('CPG', 0x00, [(b'X', 'C', 8)], ['Привет'.encode('cp1251')], cpg='ANSI 1251')
table('UNKNOWN', 0xF0, [(b'X', 'C', 8)], ['Ñandú'.encode('cp1252')])
table('GIS', 0x57, [(b'ID', 'N', 20), (b'ID', 'N', 4), (b'L', 'L', 1)],
      [b' 9223372036854775800   1T', b'************************1', b'                 nan   7?'])
PY
done
for name in CP437 CP850 CP852 CP1250 CP1251 CP866L7 CP437L7 GBK CPG UNKNOWN GIS; do
  compare "dump-$name" dump "@pages/$name.DBF"
  [ "$(cat "$work/dump-$name.native.status")" = 0 ] || fail "the dump of $name.DBF did not finish"
done

# On a console (Wine's, on a pseudo-terminal here) a message shows its own
# letters, not its UTF-8 bytes read in the console's code page.
mkdir -p "$work/console/HTEMP"
shown=$(LC_ALL=C.UTF-8 LUDARO_EXE=$exe LUDARO_XADE=$(winpath "$work/windows/$folder") \
  LUDARO_HTEMP_DIR=$(winpath "$work/console/HTEMP") \
  script -qec 'wine "$LUDARO_EXE" import --xade "$LUDARO_XADE" --htemp "$LUDARO_HTEMP_DIR"' /dev/null </dev/null || true)
grep -q "ATENCIÓN" <<<"$shown" || fail "the console showed: $shown"
echo "ok: a console shows the messages' own letters"
echo "ok: the Windows command line at $exe does what the native one does"
