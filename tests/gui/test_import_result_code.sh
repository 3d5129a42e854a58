# Run mode 2: Horalia takes the tables of \HTEMP when told 1, so only an
# import that reached "Proceso finalizado" says 1. Leaving before its end,
# at any panel, tells it 0 (a missing file's -1 and the finished import's 1
# are checked where those imports run).
source "$GUI_SOURCE/tests/gui/import_window.sh"

# Starts the import on behalf of Horalia and waits for the convocatoria choice.
start_choice() {
  setup_school
  start_import_window exportar x
  drv click "$MAIN" "$(ctl BEXPORTAR)"
  expect_drv 1 visible "$MAIN" "$(ctl PANEL1)"
}

echo "== left at the convocatoria choice: 0"
start_choice
close_main
assert_eq 0 "$(transformado)" "Transformado"

echo "== left at the level grid: 0"
start_choice
drv click "$MAIN" "$(ctl BITBTN1)"
expect_drv 1 visible "$MAIN" "$(ctl PANEL2)"
close_main
assert_eq 0 "$(transformado)" "Transformado"

echo "== left after a failed level check: 0"
start_choice
drv click "$MAIN" "$(ctl BITBTN1)"
expect_drv 1 visible "$MAIN" "$(ctl PANEL2)"
drv click "$MAIN" "$(ctl BITBTN2)"
expect_drv 1 visible "$MAIN" "$(ctl LABEL9)"
expect_no_message
rm -f "$GUI_SCRATCH/shell-default.log"
close_main
assert_eq 0 "$(transformado)" "Transformado"
[ ! -e "$HTEMP/GRUPOST.DBF" ] || fail "the chain ran after a failed check"
# The run stopped: its report is opened as the window closes.
for _ in $(seq 20); do [ -s "$GUI_SCRATCH/shell-default.log" ] && break; sleep 0.25; done
assert_eq "$(printf 'open\tM:\\XADE\\Ludaro-importacion.html')" "$(tr -d '\r' <"$GUI_SCRATCH/shell-default.log")" \
  "ShellExecuteW's call"

echo "== \\HTEMP missing: the error report, then 0"
setup_school
rmdir "$HTEMP"
start_import_window exportar x
drv click "$MAIN" "$(ctl BEXPORTAR)"
message_text | grep -q "No existe la carpeta" || fail "no error report naming the missing folder: $(message_text)"
drv answer ok
close_main
assert_eq 0 "$(transformado)" "Transformado"
