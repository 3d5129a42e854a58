# The export's OK pressed twice before the program handled the first press:
# one hour-template dialog and one export. The dialog is modal, and its
# message loop used to run the queued press, which opened a second dialog
# inside the first; the program could then not be closed.
source "$GUI_SOURCE/tests/gui/export_window.sh"
setup_export
start_export_window

echo "== the export's OK pressed twice: one hour-template dialog"
drv click "$MAIN" "$(ctl BIMPORTAR)" --twice
drv wait-window "$PLANTILLA" --timeout 20 >/dev/null
sleep 1
assert_eq 1 "$(drv count "$PLANTILLA")" "hour-template dialogs"
drv click "$PLANTILLA" "$(ctl CP_BITBTN2)"

echo "== one export"
expect_message "Proceso finalizado"
wait_exit "$MAIN" 20
gui_stop_started
assert_eq 1 "$(transformado)" "Transformado after the export"
cmp <(iconv -f CP1252 -t UTF-8 "$xade/HORARIO.CSV" | tr -d '\r') "$samples/horalia/HORARIO.expected.csv" ||
  fail "HORARIO.CSV differs from the sample's"
echo "ok: HORARIO.CSV as the sample expects"
