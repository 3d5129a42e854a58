# What the window says of damaged, held and unwritable files in the export:
# each error report is Spanish, every word of it is one the help's message
# page explains, it names the file, and the files are as they were. (The
# import's stop on a short line is in test_import_stops.)
source "$GUI_SOURCE/tests/gui/export_window.sh"

LOCK_HOLDER="$GUI_BUILD/tests/ludaro_lock_holder.exe"

# The message box's text is Spanish, from the catalogue, and names FILE.
check_message() {
  local text=$1 file=$2 what=$3
  [[ "$text" == *"$file"* ]] || fail "$what: the message does not name $file: $text"
  /usr/bin/python3 "$GUI_SOURCE/tests/gui/message_words.py" "$GUI_SOURCE" "$text" || fail "$what: $text"
  echo "ok: $what: $(head -n1 <<<"$text")"
}

# Holds FILE for exclusive use from a second Windows process until
# release_file; the holder answers "locked" once it has the file.
hold_file() {
  local file=$1
  mkfifo "$GUI_SCRATCH/hold.in"
  (cd "$GUI_SCRATCH" && wine "$LOCK_HOLDER" <"$GUI_SCRATCH/hold.in" >"$GUI_SCRATCH/hold.out" 2>&1) &
  HOLDER_PID=$!
  exec 3>"$GUI_SCRATCH/hold.in"
  echo "$(winpath "$file")" >&3
  for _ in $(seq 100); do
    grep -q . "$GUI_SCRATCH/hold.out" 2>/dev/null && break
    sleep 0.1
  done
  assert_eq locked "$(tr -d '\r' <"$GUI_SCRATCH/hold.out")" "lock on $(basename "$file")"
}

release_file() {
  exec 3>&-
  wait "$HOLDER_PID" || true
  rm -f "$GUI_SCRATCH/hold.in" "$GUI_SCRATCH/hold.out"
}

# Replaces field FIELD of the first row of TABLE.DBF with BYTES (as wide as
# the field, padded with blanks).
spoil_field() {
  /usr/bin/python3 - "$1" "$2" "$3" <<'PY'
import struct, sys
path, name, value = sys.argv[1], sys.argv[2].encode(), sys.argv[3].encode()
data = bytearray(open(path, "rb").read())
header_length, = struct.unpack_from("<H", data, 8)
offset, at = 1, 32
while data[at] != 0x0D:
    width = data[at + 16]
    if data[at:at + 11].rstrip(b"\0") == name:
        start = header_length + offset
        data[start:start + width] = value.ljust(width)[:width]
        open(path, "wb").write(data)
        sys.exit(0)
    offset += width
    at += 32
sys.exit("no field " + sys.argv[2])
PY
}

# Starts the export, accepts the template when it comes, and prints the
# error report it stops with.
export_to_error() {
  start_export_window
  drv click "$MAIN" "$(ctl BIMPORTAR)"
  if [ "${1:-}" = --after-template ]; then
    drv wait-window "$PLANTILLA" --timeout 20 >/dev/null
    drv click "$PLANTILLA" "$(ctl CP_BITBTN2)"
  fi
  message_text
}

# Answers the error report, leaves, and checks that no file of the folders
# changed (the run's safety copies and report are new, and meant to be).
end_unchanged() {
  drv answer ok
  expect_drv 1 visible "$MAIN" "$(ctl BCLOSE)"
  close_main
  diff -r -x Ludaro-copias "$GUI_SCRATCH/before/htemp" "$htemp" || fail "$1: \\HTEMP changed"
  diff -r -x "Ludaro-*.html" "$GUI_SCRATCH/before/xade" "$xade" || fail "$1: the XADE folder changed"
  echo "ok: $1: no file changed"
}

keep_before() {
  rm -rf "$GUI_SCRATCH/before"
  mkdir -p "$GUI_SCRATCH/before"
  cp -a "$htemp" "$GUI_SCRATCH/before/htemp"
  cp -a "$xade" "$GUI_SCRATCH/before/xade"
}

echo "== a damaged table: DIASHORAST.DBF cut to its first 40 bytes"
setup_export
head -c 40 "$samples/horalia/DIASHORAST.DBF" >"$htemp/DIASHORAST.DBF"
keep_before
check_message "$(export_to_error)" DIASHORAST.DBF "damaged table"
end_unchanged "damaged table"

echo "== a damaged index: PROFT.MDX overwritten"
setup_export
head -c 600 /dev/zero | tr '\0' '\7' >"$htemp/PROFT.MDX"
keep_before
check_message "$(export_to_error --after-template)" PROFT.MDX "damaged index"
drv answer ok
close_main

echo "== a number that is none: DIA of SOLUC's first row"
setup_export
spoil_field "$htemp/SOLUC.DBF" DIA zz
export_to_error --after-template >"$GUI_SCRATCH/message.txt"
check_message "$(cat "$GUI_SCRATCH/message.txt")" SOLUC.DBF "bad number"
drv answer ok
close_main

echo "== a table held by another program: SOLUC.DBF"
setup_export
hold_file "$htemp/SOLUC.DBF"
check_message "$(export_to_error --after-template)" SOLUC.DBF "held table"
drv answer ok
close_main
release_file

echo "== HORARIO.CSV open in a spreadsheet"
setup_export
printf 'antes\r\n' >"$xade/HORARIO.CSV"
hold_file "$xade/HORARIO.CSV"
check_message "$(export_to_error --after-template)" HORARIO.CSV "HORARIO.CSV held"
drv answer ok
close_main
release_file
assert_eq "antes" "$(tr -d '\r' <"$xade/HORARIO.CSV")" "HORARIO.CSV kept"

echo "== a read-only working folder"
setup_export
mkdir -p "$GUI_SCRATCH/ro"
if mount -t tmpfs -o size=32m tmpfs "$GUI_SCRATCH/ro" 2>/dev/null; then
  trap 'rm -rf "$drive_c/ludaro-export-test"; gui_stop_started; umount "$GUI_SCRATCH/ro" 2>/dev/null || true; rm -f "$htemp"' EXIT
  cp -a "$htemp/." "$GUI_SCRATCH/ro/"
  rm -rf "$htemp"
  ln -s "$GUI_SCRATCH/ro" "$htemp"
  mount -o remount,ro "$GUI_SCRATCH/ro"
  keep_before
  check_message "$(export_to_error)" HTEMP "read-only folder"
  end_unchanged "read-only folder"
  umount "$GUI_SCRATCH/ro"
  rm -f "$htemp"
else
  echo "skipped: cannot mount a tmpfs here (the test needs root)"
fi
