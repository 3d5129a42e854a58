# How the screenshots look, sourced by scripts/screenshots.sh and
# scripts/import_screenshots.sh once WINEPREFIX (a prefix of their own, so
# the GUI tests keep Wine's defaults) is set: the panels take Windows 10's
# default system colours rather than Wine's, and the prefix holds Wine's own
# fonts, Marlett among them, without which the caption's close button is
# drawn as the letter "r".
windows10_look() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts" line
  mkdir -p "$fonts"
  cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$fonts/"
  {
    echo 'Windows Registry Editor Version 5.00'
    echo
    echo '[HKEY_CURRENT_USER\Control Panel\Colors]'
    while read -r line; do
      set -- $line
      echo "\"$1\"=\"$2 $3 $4\""
    done <<'COLORS'
ActiveBorder 180 180 180
ActiveTitle 153 180 209
AppWorkspace 171 171 171
Background 0 0 0
ButtonAlternateFace 0 0 0
ButtonDkShadow 105 105 105
ButtonFace 240 240 240
ButtonHilight 255 255 255
ButtonLight 227 227 227
ButtonShadow 160 160 160
ButtonText 0 0 0
GradientActiveTitle 185 209 234
GradientInactiveTitle 215 228 242
GrayText 109 109 109
Hilight 0 120 215
HilightText 255 255 255
HotTrackingColor 0 102 204
InactiveBorder 244 247 252
InactiveTitle 191 205 219
InactiveTitleText 0 0 0
InfoText 0 0 0
InfoWindow 255 255 225
Menu 240 240 240
MenuBar 240 240 240
MenuHilight 0 120 215
MenuText 0 0 0
Scrollbar 200 200 200
TitleText 0 0 0
Window 255 255 255
WindowFrame 100 100 100
WindowText 0 0 0
COLORS
  } >"$WINEPREFIX/drive_c/windows10-colors.reg"
  wine regedit /S 'C:\windows10-colors.reg' >/dev/null 2>&1
  wineserver -w
}
windows10_look
