#!/usr/bin/env bash
# Takes a screenshot of every page setup.exe shows while an autopilot script
# walks the demo package under Wine, and writes them as NN-LAYOUT.png (or
# .bmp when ImageMagick's convert is missing).
#   screenshots.sh WIN_BUILD_DIR HOST_BUILD_DIR [OUT_DIR [SCRIPT]]
# OUT_DIR defaults to WIN_BUILD_DIR/screenshots, SCRIPT to the demo's
# install.autopilot. The pages are also written as text to OUT_DIR/pages
# (NN-LAYOUT.txt), and the script's output to OUT_DIR/autopilot.log. Uses the caller's WINEPREFIX and DISPLAY when set
# (run-wine-tests.sh), otherwise a prefix in the build folder and a virtual
# display of its own. Ends with "screenshots: N pages in OUT_DIR".
set -u
win=$(cd "$1" && pwd)
host=$(cd "$2" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
out=${3:-$win/screenshots}
script=${4:-$src/examples/demo/install.autopilot}

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
work="$win/screenshots-run"
. "$src/tests/wine/wine-loader.sh"
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX="$win/wineprefix"
  [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
fi
xvfb_pid=
if [ -z "${DISPLAY:-}" ]; then
  display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  trap 'kill "$xvfb_pid" >/dev/null 2>&1' EXIT
fi

# Fresh media, and a prefix without an earlier run's install: the script
# expects the folder question of a folder that does not exist yet.
media="$win/wine-shots/demo"
rm -rf "$media"
mkdir -p "$(dirname "$media")"
"$host/tools/pack/quillon-pack" build "$src/examples/demo" "$media" >/dev/null || exit 1
drive="$WINEPREFIX/drive_c"
chmod -R u+w "$drive/Tools/Tallyo Notes" 2>/dev/null
rm -rf "$drive/Tools/Tallyo Notes" "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Tallyo Notes"
for key in 'HKLM\Software\Brightwater' 'HKCU\Software\Brightwater' 'HKCR\TallyoNotes.Note' \
  'HKCR\.tnote' 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\{7C3D2A10-58E4-4B9B-A1F2-6E0D3C9B4A21}'; do
  wine reg delete "$key" /f >/dev/null 2>&1
done
for value in TALLYO_HOME PATH; do
  wine reg delete 'HKCU\Environment' /v "$value" /f >/dev/null 2>&1
done
cp "$win/src/programs/setup.exe" "$media/"
rm -rf "$out"
mkdir -p "$out/pages"
log="$out/autopilot.log"
(cd "$media" && QUILLON_AUTOPILOT=$(winepath -w "$script") \
  QUILLON_AUTOPILOT_LOG=$(winepath -w "$log") QUILLON_SCREENSHOTS=$(winepath -w "$out") \
  QUILLON_DUMP_PAGES=$(winepath -w "$out/pages") QUILLON_PROMPT_LOG=$(winepath -w "$out/prompts.log") \
  timeout 300 wine setup.exe)
status=$?
if command -v convert >/dev/null 2>&1; then
  for bmp in "$out"/*.bmp; do
    [ -f "$bmp" ] || continue
    convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
  done
fi
count=$(find "$out" -maxdepth 1 \( -name '*.png' -o -name '*.bmp' \) | wc -l)
echo "screenshots: $count pages in $out (setup.exe exit status $status)"
[ "$status" -eq 0 ] && [ "$count" -gt 0 ]
