# setup.exe run as a deployment tool runs it, under Wine, sourced by
# run-wine-tests.sh (which provides check, demo_media, $win, $host, $src and
# $work).

# /S /D= /LOG=: the demo installed into the folder the command line names,
# with no box, exit status 0 and the run log where /LOG= put it.
setup_silent_install() {
  demo_media || return 1
  local media="$work/media-silent" prompts="$work/prompts-silent.txt" drive="$WINEPREFIX/drive_c"
  rm -rf "$media" "$prompts" "$drive/Elsewhere" "$drive/setup.log"
  cp -r "$work/demo" "$media"
  cp "$win/src/programs/setup.exe" "$media/"
  (cd "$media" && QUILLON_PROMPT_LOG=$(winepath -w "$prompts") \
    timeout 120 wine setup.exe /S '/D=C:\Elsewhere' '/LOG=C:\setup.log')
  local status=$?
  echo "exit status $status"
  [ "$status" -eq 0 ] || return 1
  [ ! -s "$prompts" ] || { echo "unexpected prompts:"; cat "$prompts"; return 1; }
  for file in tallyo.exe readme.txt LICENSE.txt TallyoGuide.txt; do
    [ -f "$drive/Elsewhere/$file" ] || { echo "no C:\\Elsewhere\\$file"; return 1; }
  done
  local uninstall
  uninstall=$(find "$drive/windows/Installer" -name uninstall.log -newer "$media/setup.exe" | head -1)
  [ -n "$uninstall" ] && grep -q 'FILE=C:\\Elsewhere\\tallyo.exe' "$uninstall" ||
    { echo "the uninstall log does not list C:\\Elsewhere\\tallyo.exe"; return 1; }
  [ -s "$drive/setup.log" ] || { echo "no C:\\setup.log"; return 1; }
  tr -d '\r' <"$drive/setup.log"
  grep -q 'Silent run: no page is shown' "$drive/setup.log" &&
    grep -q 'Installation folder: C:\\Elsewhere\\ (from the command line)' "$drive/setup.log"
}
check setup_silent_install setup_silent_install

# /?: the box listing the switches, and nothing installed.
setup_switch_list() {
  demo_media || return 1
  local prompts="$work/prompts-switches.txt"
  rm -f "$prompts"
  cp "$win/src/programs/setup.exe" "$work/demo/"
  (cd "$work/demo" && QUILLON_PROMPT_LOG=$(winepath -w "$prompts") timeout 120 wine setup.exe '/?')
  local status=$?
  echo "exit status $status"
  cat "$prompts"
  [ "$status" -eq 0 ] && grep -q '/SAVEANSWERS=FILE' "$prompts" && grep -q '/NORESTART' "$prompts"
}
check setup_switch_list setup_switch_list
