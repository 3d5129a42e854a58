#!/usr/bin/env bash
# Screenshots of the import's two panels for the README, taken while the GUI
# test driver works the window through an import of the sample school:
#   scripts/import_screenshots.sh CROSS_BUILD_DIR [OUTPUT_DIR]   (default docs/)
# As scripts/screenshots.sh: a Wine virtual desktop on its own Xvfb display,
# each picture cropped to the window, LUDARO_SHOT_DPI for another scale.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$(pwd)
build=$(cd "$1" && pwd)
out=$(mkdir -p "${2:-docs}" && cd "${2:-docs}" && pwd)
driver="$build/tests/gui/ludaro_gui_driver.exe"
[ -f "$driver" ] || ninja -C "$build" -j2 ludaro_gui_driver >/dev/null

export WINEPREFIX="$build/wine-shots" WINEDEBUG=-all LC_ALL=C.UTF-8
[ -f "$WINEPREFIX/system.reg" ] || { wineboot -i >/dev/null 2>&1; wineserver -w; }
source scripts/screenshot_scale.sh
source scripts/screenshot_look.sh

work=$(mktemp -d)
school="$WINEPREFIX/drive_c/XADE/Centro"
htemp="$WINEPREFIX/drive_c/HTEMP"
Xvfb -displayfd 5 -screen 0 "$(at_dpi 800 480)x24" -nolisten tcp 5>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; set_dpi 96; kill $xvfb 2>/dev/null || true; rm -rf "$work" "$WINEPREFIX/drive_c/XADE" "$htemp"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

rm -rf "$school" "$htemp"
mkdir -p "$school" "$htemp"
cp samples/school/*.csv "$school/"
cp "$build/app/Ludaro.exe" "$build/app/XADE.CHM" "$school/"

MAIN="Exportar e importar datos entre Horalia y XADE (Formato CSV)"
ctl() { awk -v name="IDC_$1" '$1 == "#define" && $2 == name { print $3 }' "$source/app/resource_ids.h"; }
# The driver must run on the window's virtual desktop to find it.
drv() { wine explorer /desktop=Ludaro,$(at_dpi 640 330) "$driver" "$@"; }
shot() {
  sleep 1
  import -window root "$work/$1.png"
  convert "$work/$1.png" -crop "$(at_dpi 640 330)+0+0" +repage -bordercolor "$(convert "$work/$1.png" -format '%[pixel:p{1,1}]' info:)" \
    -border 1 -fuzz 2% -trim +repage "$out/$1$suffix.png"
  echo "$out/$1$suffix.png"
}

(cd "$school" && exec wine explorer /desktop=Ludaro,$(at_dpi 640 330) Ludaro.exe) >/dev/null 2>&1 &
program=$!
drv wait-window "$MAIN" --timeout 30 >/dev/null
drv click "$MAIN" "$(ctl BEXPORTAR)"
drv wait-window "$MAIN" >/dev/null
drv select "$MAIN" "$(ctl WWDBGRIDCODCENTRO)" 1
shot import-convocatoria

drv click "$MAIN" "$(ctl BITBTN1)"
grid=$(ctl WWDBGRIDNIVIMP)
row=0
for codes in "M BACCT 2" "M BACHS 2" "M CMXA 2" "M CMSMR 2"; do
  read -r turno nivel curso <<<"$codes"
  drv grid-set "$MAIN" "$grid" "$row" 2 "$turno"
  drv grid-set "$MAIN" "$grid" "$row" 3 "$nivel"
  drv grid-set "$MAIN" "$grid" "$row" 4 "$curso"
  row=$((row + 1))
done
drv grid-set "$MAIN" "$grid" 4 2 "M"
shot import-niveles

# Two courses are left without NIVEL and CURSO: the check fails.
drv click "$MAIN" "$(ctl BITBTN2)"
shot import-level-check

drv click "$MAIN" "$(ctl BCLOSE)"
wait "$program" 2>/dev/null || true
