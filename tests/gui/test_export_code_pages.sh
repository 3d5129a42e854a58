# The export in the window on Horalia's solution as its table engine writes
# it when set to a DOS language driver (437, then 850): the template's start
# times and HORARIO.CSV come out as from the tables in the ANSI code page.
source "$GUI_SOURCE/tests/gui/export_window.sh"

for driver in 437 850; do
  echo "== SOLUC and DIASHORAST in code page $driver"
  setup_export
  for table in SOLUC DIASHORAST; do
    /usr/bin/python3 "$GUI_SOURCE/tests/windows/store_in_driver.py" "$samples/horalia/$table.DBF" "$driver" \
      "$htemp/$table.DBF"
  done
  start_export_window
  drv click "$MAIN" "$(ctl BIMPORTAR)"
  drv wait-window "$PLANTILLA" --timeout 20 >/dev/null
  assert_eq "08:45 09:40 10:35 11:50 12:45 13:40" \
    "$(for row in 0 1 2 3 4 5; do drv grid-cell "$PLANTILLA" "$CP_GRID" "$row" 1; done | tr -d '\r' | paste -sd ' ')" \
    "start times from DIASHORAST in code page $driver"
  drv click "$PLANTILLA" "$(ctl CP_BITBTN2)"
  assert_eq "Proceso finalizado" "$(message_text)" "message at the end"
  drv answer ok
  wait_exit "$MAIN" 20
  gui_stop_started
  assert_eq 1 "$(transformado)" "Transformado after the export"
  cmp "$samples/horalia/HORARIO.expected.csv" <(iconv -f CP1252 -t UTF-8 "$xade/HORARIO.CSV" | tr -d '\r') ||
    fail "HORARIO.CSV from the tables in code page $driver differs from the sample's"
  echo "ok: HORARIO.CSV as from the tables in the ANSI code page"
done
