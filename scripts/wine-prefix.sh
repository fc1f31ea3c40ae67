#!/usr/bin/env bash
# Makes (or brings up to date) a Wine prefix for running the Windows programs and tests:
#   scripts/wine-prefix.sh PREFIX [--display null|x11]
# - The dialogs' font, "MS UI Gothic", is not in Wine: it is replaced by the IPA P Gothic of
#   Debian's fonts-ipafont-gothic (proportional, as the font the layouts were made for), and so
#   are the faces of the system's own dialogs, which otherwise show no Japanese.
# - --display null (the default) runs windows without any display: the tests need no X server
#   and none can interfere with them. --display x11 gives Wine's X11 driver back, for
#   screenshots under Xvfb; Wine then draws the window frames itself, as Windows does.
# - Wine's Marlett font, which draws the frames' buttons, goes into the prefix's fonts.
# Then run programs with WINEPREFIX=PREFIX WINEDEBUG=-all wine PROGRAM.
set -euo pipefail

if [[ $# -lt 1 || "$1" == -* ]]; then
  echo "usage: $0 PREFIX [--display null|x11]" >&2
  exit 2
fi
prefix=$(realpath -m "$1")
display=null
if [[ $# -ge 3 && "$2" == "--display" ]]; then
  display=$3
fi
case "$display" in
  null | x11) ;;
  *)
    echo "$0: --display null or x11" >&2
    exit 2
    ;;
esac

font_family=IPAPGothic
if ! fc-list : family | grep -qx "$font_family\(,.*\)\?"; then
  echo "$0: the font $font_family is missing (Debian package fonts-ipafont-gothic)" >&2
  exit 1
fi

export WINEPREFIX="$prefix" WINEDEBUG=-all
wine=$(command -v wine64 || command -v /usr/lib/wine/wine64 || command -v wine)
mkdir -p "$prefix"
if [[ ! -f "$prefix/system.reg" ]]; then
  # The first start builds the prefix; no desktop integration, no mono or gecko prompts.
  WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" "$wine" wineboot --init >/dev/null 2>&1
fi

# The window frames' buttons are drawn from Wine's own Marlett font, which this Wine does not
# find by itself.
for own_font in /usr/share/wine/fonts/marlett.ttf; do
  fonts="$prefix/drive_c/windows/Fonts"
  if [[ -f "$own_font" && ! -f "$fonts/$(basename "$own_font")" ]]; then
    mkdir -p "$fonts"
    cp "$own_font" "$fonts/"
  fi
done

regfile=$(mktemp --suffix=.reg)
trap 'rm -f "$regfile"' EXIT
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  for face in "MS UI Gothic" "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma" "Segoe UI" "Meiryo UI"; do
    printf '"%s"="%s"\r\n' "$face" "$font_family"
  done
  printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\r\n'
  if [[ "$display" == null ]]; then
    printf '"Graphics"="null"\r\n'
  else
    printf '"Graphics"=-\r\n'
  fi
  printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n'
  printf '"Decorated"="N"\r\n"Managed"="N"\r\n'
} >"$regfile"
"$wine" regedit /S "$(winepath -w "$regfile")" >/dev/null 2>&1
# The registry reaches the disk when the server stops; programs started later read it there.
wineserver -w
echo "wine-prefix: $prefix ready (display: $display, font: $font_family)"
