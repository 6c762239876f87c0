# Script variables, the setup password and the second language of setup.exe
# under Wine, sourced by run-wine-tests.sh (which provides check, $win,
# $host, $src and $work).

# The local kinds of variables answer from the prefix; the window kind finds
# the window another program opened, by class and title, and no longer once
# that program has gone.
variables_probe_run() {  # variables_probe_run SCRIPT OUT
  wine "$win/tests/wine/variables_probe.exe" "$(winepath -w "$1")" | tr -d '\r' >"$2"
}
variables_under_wine() {
  local dir="$work/variables" drive="$WINEPREFIX/drive_c"
  rm -rf "$dir" "$drive/qnvars folder"
  mkdir -p "$dir" "$drive/qnvars folder"
  printf '[Licence]\r\nEdition=Pro\r\n' >"$drive/qnvars.ini"
  rm -f "$drive/qnnone.ini"
  printf '%s\r\n' '[VARIABLES]' 'TOTAL=8' \
    'A0=<Window>' 'D0=Find Window' 'P0=QnHolderClass' 'Q0=Quillon Holder Window' \
    'A1=<WindowByClass>' 'D1=Find Window' 'P1=QnHolderClass' 'Q1=' \
    'A2=<Reg>' 'B2=none' 'D2=Registry' 'E2=HKEY_LOCAL_MACHINE' \
    'F2=SOFTWARE\Microsoft\Windows\CurrentVersion' 'G2=ProgramFilesDir' \
    'A3=<RegAbsent>' 'B3=reg default' 'D3=Registry' 'E3=HKEY_LOCAL_MACHINE' 'F3=SOFTWARE\QnNone' 'G3=X' \
    'A4=<Ini>' 'B4=ini default' 'D4=INI Files' 'H4=C:\qnvars.ini' 'I4=Licence' 'J4=Edition' \
    'A5=<IniAbsent>' 'B5=ini default' 'D5=INI Files' 'H5=C:\qnnone.ini' 'I5=Licence' 'J5=Edition' \
    'A6=<Folder>' 'D6=Find File/Folder' 'L6=C:\qnvars folder' \
    'A7=<FileAbsent>' 'D7=Find File/Folder' 'L7=C:\qnnone.txt' >"$dir/setup.inf"
  local expected_rest
  expected_rest=$(printf '%s\n' '<Reg>=C:\Program Files' '<RegAbsent>=reg default' '<Ini>=Pro' \
    '<IniAbsent>=ini default' '<Folder>=TRUE' '<FileAbsent>=FALSE')
  variables_probe_run "$dir/setup.inf" "$dir/before.txt" || return 1
  wine "$win/tests/wine/window_holder.exe" QnHolderClass "Quillon Holder Window" \
    "$(winepath -w "$dir/ready")" >/dev/null 2>&1 &
  local holder=$!
  for _ in $(seq 1 300); do
    [ -f "$dir/ready" ] && break
    sleep 0.1
  done
  variables_probe_run "$dir/setup.inf" "$dir/open.txt" || return 1
  wine taskkill /im window_holder.exe >/dev/null 2>&1
  wait "$holder"
  variables_probe_run "$dir/setup.inf" "$dir/after.txt" || return 1
  local state
  for state in before open after; do
    echo "--- $state"
    grep -v '^ui_language=' "$dir/$state.txt"
  done
  [ "$(grep -v '^ui_language=' "$dir/before.txt")" = "$(printf '<Window>=FALSE\n<WindowByClass>=FALSE\n%s' "$expected_rest")" ] || return 1
  [ "$(grep -v '^ui_language=' "$dir/open.txt")" = "$(printf '<Window>=TRUE\n<WindowByClass>=TRUE\n%s' "$expected_rest")" ] || return 1
  [ "$(grep -v '^ui_language=' "$dir/after.txt")" = "$(grep -v '^ui_language=' "$dir/before.txt")" ] || return 1
}
check variables_under_wine variables_under_wine

# Runs setup.exe from MEDIA with an autopilot; screenshots, page dumps and
# prompts go to OUT.
run_setup_shots() {  # run_setup_shots MEDIA SCRIPT OUT [ENV...]
  local media=$1 script=$2 out=$3
  shift 3
  rm -rf "$out"
  mkdir -p "$out/pages"
  cp "$win/src/programs/setup.exe" "$media/"
  (cd "$media" && env "$@" QUILLON_AUTOPILOT="$(winepath -w "$script")" \
    QUILLON_AUTOPILOT_LOG="$(winepath -w "$out/autopilot.log")" \
    QUILLON_SCREENSHOTS="$(winepath -w "$out")" QUILLON_DUMP_PAGES="$(winepath -w "$out/pages")" \
    QUILLON_PROMPT_LOG="$(winepath -w "$out/prompts.log")" timeout 300 wine setup.exe)
  local status=$?
  for bmp in "$out"/*.bmp; do
    [ -f "$bmp" ] || continue
    convert "$bmp" "${bmp%.bmp}.png" 2>/dev/null && rm -f "$bmp"
  done
  return $status
}

# The locked example with its payload encrypted: the password page first
# (a wrong entry, then the right one), then the wizard installs from
# file1.tar; the variables reach the registry, and the entries appear in no
# dump, prompt or autopilot log.
locked_setup_under_wine() {
  local media="$work/locked" out="$work/locked-shots"
  local key='HKLM\Software\Brightwater\Tallyo Notes'
  local folder="$WINEPREFIX/drive_c/Program Files/Brightwater/Tallyo Notes"
  rm -rf "$media" "$folder"
  wine reg delete 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\{7C3D2A10-58E4-4B9B-A1F2-6E0D3C9B4A22}' /f >/dev/null 2>&1
  "$host/tools/pack/quillon-pack" build "$src/examples/locked" "$media" --encrypt-payload >/dev/null || return 1
  [ -f "$media/file1.tar" ] && [ ! -f "$media/file1.cab" ] || { echo "no encrypted payload"; return 1; }
  run_setup_shots "$media" "$src/examples/locked/install.autopilot" "$out"
  local status=$?
  echo "exit status $status"
  ls "$out"
  [ "$status" -eq 0 ] || { cat "$out/autopilot.log" "$out/prompts.log" 2>/dev/null; return 1; }
  [ -f "$out/00-password.png" ] || [ -f "$out/00-password.bmp" ] || { echo "no password page"; return 1; }
  [ -f "$folder/tallyo.exe" ] || { echo "tallyo.exe not installed"; return 1; }
  local values
  values=$(wine reg query "$key" 2>/dev/null | tr -d '\r')
  echo "$values"
  local want
  for want in 'Channel *REG_SZ *Retail' 'ProgramFilesRoot *REG_SZ *C:\\Program Files$' \
    'Licence *REG_SZ *Trial' 'HasSystemFolder *REG_SZ *TRUE' 'HasOldVersion *REG_SZ *FALSE' \
    'TallyoRunning *REG_SZ *FALSE'; do
    echo "$values" | grep -q "$want" || { echo "missing: $want"; return 1; }
  done
  if grep -rqa 'allyo-2024' "$out"; then
    echo "an entry was written down"
    return 1
  fi
}
check locked_setup_under_wine locked_setup_under_wine

# Auto-Detect under a German user interface (LANG): the captions of the
# pages come from languages\German.lan.
german_setup_under_wine() {
  local src_copy="$work/german-src" media="$work/german" out="$work/german-shots"
  rm -rf "$src_copy" "$media"
  cp -rL "$src/examples/locked" "$src_copy"
  sed -i 's/^METHOD=Ask User/METHOD=Auto-Detect/; /^\[PASSWORD\]/,/^a1=/ s/^a1=Yes/a1=No/' \
    "$src_copy/setup.inf"
  "$host/tools/pack/quillon-pack" build "$src_copy" "$media" >/dev/null || return 1
  printf '%s\n' 'wait welcome.lcd' 'answer &Ja' 'click IDCANCEL' >"$work/german.autopilot"
  run_setup_shots "$media" "$work/german.autopilot" "$out" LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
  echo "exit status $?"
  # The cancel question is German too; the script answers it.
  if [ -s "$out/autopilot.log" ]; then
    cat "$out/autopilot.log"
    return 1
  fi
  ls "$out"
  local welcome
  welcome=$(ls "$out/pages/"*welcome.txt 2>/dev/null | head -1)
  [ -n "$welcome" ] || { echo "no welcome page"; return 1; }
  iconv -f windows-1252 -t utf-8 "$welcome"
  grep -qa 'Willkommen beim Installations-Assistenten' "$welcome" || return 1
  grep -qa '"&Weiter >"' "$welcome"
}
check german_setup_under_wine german_setup_under_wine
