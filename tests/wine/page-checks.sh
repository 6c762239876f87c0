# The pages of setup.exe under Wine, sourced by run-wine-tests.sh (which
# provides check, demo_media, $win, $host, $src and $work).

# An autopilot that goes off script ends setup.exe with status 3 and says
# which step failed, on standard error and in the autopilot log.
autopilot_off_script() {
  demo_media || return 1
  cp "$win/src/programs/setup.exe" "$work/demo/"
  local log="$work/off-script.log" err="$work/off-script.err"
  rm -f "$log"
  (cd "$work/demo" && QUILLON_AUTOPILOT=$(winepath -w "$src/tests/wine/off-script.autopilot") \
    QUILLON_AUTOPILOT_LOG=$(winepath -w "$log") QUILLON_PROMPT_LOG=$(winepath -w "$work/off-script.prompts") \
    timeout 120 wine setup.exe 2>"$err")
  local status=$?
  echo "exit status $status"
  cat "$log"
  [ "$status" -eq 3 ] || return 1
  local expected="setup.exe: autopilot line 3 (click IDC_NOSUCH): no control named IDC_NOSUCH on page welcome.lcd"
  grep -qxF "$expected" <(tr -d '\r' <"$log") || { echo "expected: $expected"; return 1; }
  grep -qF "$expected" "$err" || { echo "not on standard error:"; cat "$err"; return 1; }
}
check autopilot_off_script autopilot_off_script

# The demo's install script walks the whole wizard under Wine; every page
# is captured as a picture of more than a few colours.
setup_screenshots() {
  "$src/tests/wine/screenshots.sh" "$win" "$host" "$work/screenshots" || return 1
  local shots="$work/screenshots" pages count
  pages=$(ls "$shots/pages" | sed 's/\.txt$//')
  echo "$pages"
  [ -n "$pages" ] || return 1
  for page in $pages; do
    if [ -f "$shots/$page.png" ]; then
      count=$(identify -format '%k' "$shots/$page.png")
      echo "$page: $count colours"
      [ "$count" -gt 8 ] || { echo "$page looks empty"; return 1; }
    else
      [ -s "$shots/$page.bmp" ] || { echo "no screenshot of $page"; return 1; }
    fi
  done
  # The only question of the walk is the folder browser's, which the script
  # answers; any other box is unexpected.
  local asked
  asked=$(tr -d '\r' <"$shots/prompts.log" 2>/dev/null | grep -c '^\[')
  if [ "$asked" -ne 1 ] || ! grep -q "does not exist. Do you want the folder to be created?" \
    "$shots/prompts.log"; then
    echo "unexpected prompts:"
    cat "$shots/prompts.log"
    return 1
  fi
}
check setup_screenshots setup_screenshots

# The same script on the sim reaches the same pages with the same controls:
# names, kinds, ids, rectangles, texts, visible, enabled and checked states
# agree line by line. Only the user name and organisation differ (machine
# data); line ends
# are compared without their carriage returns.
setup_pages_match_sim() {
  local wine_pages="$work/screenshots/pages"
  [ -d "$wine_pages" ] || { echo "no pages from the Wine run"; return 1; }
  local media="$work/media-sim" machine="$work/machine-sim" sim_pages="$work/pages-sim"
  rm -rf "$media" "$machine" "$sim_pages"
  cp -r "$work/demo" "$media"
  rm -f "$media/setup.exe"
  "$host/src/programs/quillon-setup" --machine "$machine" --media "$media" \
    --autopilot "$src/examples/demo/install.autopilot" --dump-pages "$sim_pages" \
    >"$work/pages-sim.out" 2>&1 || { echo "sim run failed"; cat "$work/pages-sim.out"; return 1; }
  local sim_user wine_user
  sim_user=$(sed -n 's/^user=//p' "$machine/machine.ini" | head -1)
  wine_user=$(id -un)
  # The registered organisation prefills the customer page: machine data too.
  local org_rule='s/^\(  [0-9]* IDC_ORGANIZATION TEXTBOX [0-9]* ([0-9,]*)\) "[^"]*"/\1 "ORG"/'
  [ "$(ls "$sim_pages")" = "$(ls "$wine_pages")" ] || {
    echo "sim pages:"; ls "$sim_pages"; echo "wine pages:"; ls "$wine_pages"; return 1; }
  local failed=0 page
  for page in "$sim_pages"/*.txt; do
    if ! diff <(tr -d '\r' <"$page" | sed "s/($sim_user)/(USER)/g; s/\"$sim_user\"/\"USER\"/g; $org_rule") \
      <(tr -d '\r' <"$wine_pages/$(basename "$page")" |
        sed "s/($wine_user)/(USER)/g; s/\"$wine_user\"/\"USER\"/g; $org_rule"); then
      echo "^^ $(basename "$page") differs (< sim, > wine)"
      failed=1
    fi
  done
  echo "$(ls "$sim_pages" | wc -l) pages compared"
  [ "$failed" -eq 0 ]
}
check setup_pages_match_sim setup_pages_match_sim

# The demo installed by setup.exe under Wine: the same files with the same
# contents as the sim's install, the product's Uninstall key, and the same
# uninstall log line for line once each machine's menu and desktop folders
# are put back as names.
demo_log_normalised() {  # demo_log_normalised LOG
  tr -d '\r' <"$1" | sed -E 's/^([A-Z]+)=.*\\Start Menu\\Programs\\/\1=<Programs>\\/;
    s/^([A-Z]+)=.*\\Desktop\\/\1=<Desktop>\\/; s/^([A-Z]+)=C:\\WINDOWS\\/\1=C:\\windows\\/I'
}
demo_installed_under_wine() {
  local wine_dir="$WINEPREFIX/drive_c/Tools/Tallyo Notes" sim_dir="$work/machine-sim/drives/c/Tools/Tallyo Notes"
  [ -d "$sim_dir" ] || { echo "no sim install to compare with"; return 1; }
  local wine_files sim_files
  wine_files=$(cd "$wine_dir" 2>/dev/null && find . -type f | sort -f)
  sim_files=$(cd "$sim_dir" && find . -type f | sort -f)
  echo "$wine_files"
  [ -n "$wine_files" ] && [ "${wine_files,,}" = "${sim_files,,}" ] || {
    echo "--- sim files:"; echo "$sim_files"; return 1; }
  # Files written from macros name the user's documents folder: machine data.
  local f personal='s/C:\\[^=]*\\(My )?Documents\\/<PersonalFolder>\\/g'
  while read -r f; do
    cmp -s "$wine_dir/$f" "$sim_dir/$f" && continue
    diff <(tr -d '\r' <"$sim_dir/$f" | sed -E "$personal") \
      <(tr -d '\r' <"$wine_dir/$f" | sed -E "$personal") || { echo "^^ $f differs"; return 1; }
  done <<<"$wine_files"
  local key='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\{7C3D2A10-58E4-4B9B-A1F2-6E0D3C9B4A21}'
  wine reg query "$key" /v DisplayName 2>/dev/null | tr -d '\r' | grep -q 'DisplayName *REG_SZ *Tallyo Notes' ||
    { echo "no Uninstall key"; wine reg query "$key"; return 1; }
  local wine_log sim_log
  wine_log=$(find "$WINEPREFIX/drive_c/windows/Installer" -path '*7C3D2A10*' -iname uninstall.log | head -1)
  sim_log=$(find "$work/machine-sim/drives/c" -path '*7C3D2A10*' -iname uninstall.log | head -1)
  [ -f "$wine_log" ] && [ -f "$sim_log" ] || { echo "uninstall.log missing: [$wine_log] [$sim_log]"; return 1; }
  diff <(demo_log_normalised "$sim_log") <(demo_log_normalised "$wine_log") || {
    echo "^^ uninstall.log differs (< sim, > wine)"; return 1; }
  echo "uninstall.log: $(wc -l <"$wine_log") lines agree"
}
check demo_installed_under_wine demo_installed_under_wine
