# Exit statuses, the failure completion page and the run log of setup.exe
# under Wine, sourced by run-wine-tests.sh (which provides check,
# demo_media, $win, $host, $src and $work). Wine hands the status on to
# the host, which keeps its low byte: 1603 reads 67.

# The newest run log of the demo in the prefix's temporary folder.
demo_run_log() {
  find "$WINEPREFIX/drive_c/users" -path '*/Temp/Setup Log Tallyo Notes *.txt' -printf '%T@ %p\n' \
    2>/dev/null | sort -n | tail -1 | cut -d' ' -f2-
}

# A file1.cab that is not a cabinet ends an autopilot run at the start page
# with 1603 (the process used to end with STILL_ACTIVE, 259, read as 3),
# and the run log says why.
setup_damaged_cabinet_fails() {
  demo_media || return 1
  local media="$work/media-damaged" status log
  rm -rf "$media"
  cp -r "$work/demo" "$media"
  printf 'MSCF but nothing more' >"$media/file1.cab"
  cp "$win/src/programs/setup.exe" "$media/"
  (cd "$media" && QUILLON_AUTOPILOT=$(winepath -w "$src/examples/demo/install.autopilot") \
    QUILLON_PROMPT_LOG=$(winepath -w "$work/prompts-damaged.txt") timeout 120 wine setup.exe)
  status=$?
  echo "exit status $status"
  log=$(demo_run_log)
  echo "run log: $log"
  tail -3 "$log" 2>/dev/null
  [ "$status" -eq 67 ] || return 1
  tr -d '\r' <"$log" | tail -1 | grep -q \
    '  Exit status 1603: setup files could not be unpacked from .*file1.cab: the file is not a cabinet'
}
check setup_damaged_cabinet_fails setup_damaged_cabinet_fails

# A split build whose cabinet is cut short fails in the installation: the
# completion page says the installation did not finish and hides its launch
# boxes (screenshot: failure-complete.png), Finish exits with 1603.
setup_failure_completion_page() {
  local media="$work/media-split" shots="$work/failure-shots" status page
  rm -rf "$media" "$shots"
  mkdir -p "$shots/pages"
  "$host/tools/pack/quillon-pack" build "$src/examples/demo" "$media" --layout split >/dev/null ||
    return 1
  local size
  size=$(stat -c %s "$media/file1.cab")
  truncate -s $((size / 2)) "$media/file1.cab"
  cp "$win/src/programs/setup.exe" "$media/"
  local drive="$WINEPREFIX/drive_c"
  chmod -R u+w "$drive/Tools/Tallyo Notes" 2>/dev/null
  rm -rf "$drive/Tools/Tallyo Notes"
  (cd "$media" && QUILLON_AUTOPILOT=$(winepath -w "$src/examples/demo/install.autopilot") \
    QUILLON_SCREENSHOTS=$(winepath -w "$shots") QUILLON_DUMP_PAGES=$(winepath -w "$shots/pages") \
    QUILLON_PROMPT_LOG=$(winepath -w "$shots/prompts.log") timeout 300 wine setup.exe)
  status=$?
  echo "exit status $status"
  page=$(ls "$shots/pages" | grep complete | tail -1)
  [ -n "$page" ] || { echo "no completion page"; ls "$shots/pages"; return 1; }
  cat "$shots/pages/$page"
  local bmp="$shots/${page%.txt}.bmp"
  if command -v convert >/dev/null 2>&1 && [ -f "$bmp" ]; then
    convert "$bmp" "$work/failure-complete.png" || return 1
  fi
  [ "$status" -eq 67 ] || return 1
  grep -q 'IDC_INSTALLSTATUS TEXT .*"The wizard was interrupted before Tallyo Notes' \
    "$shots/pages/$page" || return 1
  grep -q 'IDC_LAUNCHFILE CHECKBOX .* hidden enabled unchecked' "$shots/pages/$page" || return 1
  tr -d '\r' <"$(demo_run_log)" | tail -1 |
    grep -q 'Exit status 1603: the installation was aborted: the files could not be extracted'
}
check setup_failure_completion_page setup_failure_completion_page
