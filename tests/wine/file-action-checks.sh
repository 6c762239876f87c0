# Sourced by run-wine-tests.sh: file actions through the win32 backend.
# A library bound to a page gets 0 and the installation folder and cancels
# the setup exactly when it returns 1; a program with H "Yes" is waited for.

file_action_library() {
  local dir="$work/file-actions"
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$win/tests/wine/file_action_dll.dll" "$dir/decide.dll" || return 1
  cp "$win/tests/wine/slow_helper.exe" "$dir/slow_helper.exe" || return 1
  local wdir
  wdir=$(winepath -w "$dir")
  printf '[FILEACTION]\r\nTOTAL=2\r\nB0=%s\\decide.dll\r\nC0=Decide\r\nE0=Install Welcome\r\nL0=255\r\nB1=%s\\slow_helper.exe\r\nC1=%s\\waited.txt\r\nE1=Install Welcome\r\nH1=Yes\r\nL1=255\r\n' \
    "$wdir" "$wdir" "$wdir" >"$dir/setup.inf"
  local folder='C:\Program Files\Tallyo Notes\'
  local result
  for result in 0 1; do
    rm -f "$dir/record.txt" "$dir/waited.txt"
    QN_DLL_RESULT=$result QN_DLL_RECORD="$wdir\\record.txt" \
      wine "$win/tests/wine/file_action_probe.exe" "$wdir\\setup.inf" "$folder" welcome.lcd \
      >"$dir/out$result.txt" 2>&1
    tr -d '\r' <"$dir/out$result.txt" >"$dir/out$result.plain"
    echo "result $result:"
    cat "$dir/out$result.plain"
    grep -qx 'done' "$dir/out$result.plain" || return 1
    local expected="zero=0 folder=$folder"
    [ "$(tr -d '\r' <"$dir/record.txt")" = "$expected" ] || {
      echo "the library recorded: $(cat "$dir/record.txt" 2>/dev/null)"
      return 1
    }
    if [ "$result" = 1 ]; then
      grep -qx 'cancelled' "$dir/out$result.plain" || return 1
      # The cancel ends the page's actions: the helper never started.
      [ ! -f "$dir/waited.txt" ] || return 1
    else
      ! grep -q 'cancelled' "$dir/out$result.plain" || return 1
      # The probe printed "done" only after the helper had ended.
      [ -f "$dir/waited.txt" ] || { echo "the helper was not waited for"; return 1; }
    fi
  done
}
check file_action_library file_action_library
