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
  [ ! -s "$shots/prompts.log" ] || { echo "unexpected prompts:"; cat "$shots/prompts.log"; return 1; }
}
check setup_screenshots setup_screenshots

# The same script on the sim reaches the same pages with the same controls:
# names, kinds, ids, rectangles, texts, visible, enabled and checked states
# agree line by line. Only the user name differs (machine data).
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
  [ "$(ls "$sim_pages")" = "$(ls "$wine_pages")" ] || {
    echo "sim pages:"; ls "$sim_pages"; echo "wine pages:"; ls "$wine_pages"; return 1; }
  local failed=0 page
  for page in "$sim_pages"/*.txt; do
    if ! diff <(sed "s/($sim_user)/(USER)/g" "$page") \
      <(tr -d '\r' <"$wine_pages/$(basename "$page")" | sed "s/($wine_user)/(USER)/g"); then
      echo "^^ $(basename "$page") differs (< sim, > wine)"
      failed=1
    fi
  done
  echo "$(ls "$sim_pages" | wc -l) pages compared"
  [ "$failed" -eq 0 ]
}
check setup_pages_match_sim setup_pages_match_sim
