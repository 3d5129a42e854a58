# A second press queued behind the first, before the program handled it (a
# double click, Space then a click): the import's OK, "Continuar" and
# "Aceptar" each do their work once. A message box pumps messages, so
# without a guard the queued press ran inside it: a second chain of steps
# inside the first one's message.
source "$GUI_SOURCE/tests/gui/import_window.sh"
CONVOCATORIAS=$(ctl WWDBGRIDCODCENTRO)
RECOVERY="Recuperación de Niveles y Cursos importados anteriormente"

setup_school
write_coding
# A coding saved earlier, so "Continuar" asks; and a file missing, so the
# chain shows a message while "Aceptar" is at work.
"$(native_cli)" import --xade "$SCHOOL" --htemp "$HTEMP" --convocatoria 2025EXT \
  --coding "$GUI_SCRATCH/coding.csv" >/dev/null 2>&1 || fail "the first import failed"
rm "$SCHOOL/aulasCentro.csv"
start_import_window exportar x

echo "== the import's OK pressed twice: one convocatoria panel"
drv click "$MAIN" "$(ctl BEXPORTAR)" --twice
expect_drv 1 visible "$MAIN" "$(ctl PANEL1)"
expect_no_message
assert_eq 0 "$(drv enabled "$MAIN" "$(ctl BEXPORTAR)")" "import button"
drv select "$MAIN" "$CONVOCATORIAS" 1

echo "== \"Continuar\" pressed twice: one recovery question"
drv click "$MAIN" "$(ctl BITBTN1)" --twice
drv message --caption "$RECOVERY" >/dev/null
sleep 1
assert_eq 1 "$(drv count "$RECOVERY")" "recovery questions"
drv answer ok --caption "$RECOVERY"
expect_no_message
expect_drv 1 visible "$MAIN" "$(ctl PANEL2)"

echo "== \"Aceptar\" pressed twice: one chain, one message of the missing file"
drv click "$MAIN" "$(ctl BITBTN2)" --twice
expect_message "No existe archivo de Aulas (aulasCentro.CSV)"
expect_message "Proceso finalizado"
wait_exit "$MAIN" 20
gui_stop_started
assert_eq -1 "$(transformado)" "Transformado with a file missing"
assert_eq 1 "$(ls "$HTEMP/Ludaro-copias" | wc -l)" "runs with a safety copy"
