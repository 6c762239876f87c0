# The install engine under Wine without page windows: the engine test
# package (tests/wine/engine) built into media, installed by engine_probe.exe
# through the win32 backend and by sim_install on a sim machine; the Wine
# prefix is checked section by section and the two uninstall logs are
# compared line by line with each machine's folders put back as names.
# Sourced by run-wine-tests.sh, whose check function, $win, $host, $src,
# $work and Wine environment it uses.

engine_media="$work/engine-media"
engine_out="$work/engine-install.txt"
engine_dir="$WINEPREFIX/drive_c/Program Files/Quillon Engine Test"
engine_code='{4E6A1C20-7B3D-4F10-9A55-0C2E8D1F6B01}'
engine_env='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'

# Leaves the prefix as an earlier run found it, so a second run of the suite
# meets no existing service, key or read-only file.
engine_clean_prefix() {
  wine sc delete QnEngineSvc >/dev/null 2>&1
  local key
  for key in 'HKLM\Software\Quillon Engine Test' 'HKCU\Software\Quillon Engine Test' \
    'HKCR\.qnet' 'HKCR\QuillonEngine.Note' \
    "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$engine_code"; do
    wine reg delete "$key" /f >/dev/null 2>&1
  done
  wine reg delete 'HKCU\Environment' /v QN_ENGINE_HOME /f >/dev/null 2>&1
  chmod -R u+w "$engine_dir" 2>/dev/null
  rm -rf "$engine_dir" "$WINEPREFIX/drive_c/windows/Installer/$engine_code" \
    "$WINEPREFIX/drive_c/windows/qnengine.hlp"
  rm -rf "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quillon Engine Test"
}

# One value as reg.exe shows it: "NAME TYPE DATA" with the spacing squeezed.
engine_reg() {  # engine_reg KEY NAME
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *\\($2\\) \\{2,\\}\\(REG_[A-Z_]*\\) *\\(.*\\)\$/\\1 \\2 \\3/p"
}
engine_default() {  # engine_default KEY: the key's default value
  wine reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *([^)]*) \{2,\}REG_SZ *\(.*\)$/\1/p'
}
# The folder of the run that printed it: "folder NAME=VALUE".
engine_folder() {  # engine_folder OUTPUT NAME
  tr -d '\r' <"$1" | sed -n "s/^folder $2=//p"
}
expect_equal() {  # expect_equal WHAT ACTUAL EXPECTED
  [ "$2" = "$3" ] && return 0
  printf '%s:\n  got      [%s]\n  expected [%s]\n' "$1" "$2" "$3"
  return 1
}

engine_install_under_wine() {
  rm -rf "$engine_media"
  "$host/tools/pack/quillon-pack" build "$src/tests/wine/engine" "$engine_media" >/dev/null ||
    return 1
  engine_clean_prefix
  # The appended variable starts from a value of its own, so it is extended,
  # not logged: the uninstaller would remove it whole.
  wine reg add "$engine_env" /v QN_ENGINE_TOOLS /t REG_SZ /d 'C:\Base\tools' /f >/dev/null 2>&1
  local prompts="$work/prompts-engine.txt"
  rm -f "$prompts"
  QUILLON_PROMPT_LOG=$(winepath -w "$prompts") timeout 300 \
    wine "$win/tests/wine/engine_probe.exe" install "$(winepath -w "$engine_media")" \
    >"$engine_out" 2>&1
  local status=$?
  tr -d '\r' <"$engine_out" | grep -v '^event '
  [ ! -s "$prompts" ] || { echo "unexpected prompts:"; cat "$prompts"; return 1; }
  [ "$status" -eq 0 ] || { echo "engine_probe exit status $status"; return 1; }
  local statuses
  statuses=$(tr -d '\r' <"$engine_out" | sed -n 's/^status //p' | tr '\n' '|')
  expect_equal "status lines" "$statuses" "Loading data information...|Creating directories...|Please Wait, Copying Files...|Please Wait, Creating Shortcuts...|Please Wait, Setting system...|Installing Service...|Finishing settings...|Removing temporary files...|" || return 1
  tr -d '\r' <"$engine_out" | grep -qx 'range 8' || { echo "no range 8"; return 1; }
  tr -d '\r' <"$engine_out" | grep -qx 'result installed'
}
check engine_install_under_wine engine_install_under_wine

engine_files_and_attributes() {
  local d="$engine_dir" out
  expect_equal readme.txt "$(cat "$d/readme.txt")" "$(cat "$src/tests/wine/engine/payload/readme.txt")" || return 1
  expect_equal "settings.txt (macros expanded)" "$(tr -d '\r' <"$d/settings.txt")" \
    "$(printf 'home=C:\\Program Files\\Quillon Engine Test\\\nproduct=Quillon Engine Test 3.1.4')" || return 1
  local f
  for f in ../../windows/qnengine.hlp qnapp.exe data/hidden.dat data/locked.cfg data/shared.txt bin/qnsvc.exe qn.ico qnclean.exe; do
    [ -f "$d/$f" ] || { echo "missing $f"; return 1; }
  done
  local base='C:\Program Files\Quillon Engine Test\'
  out=$(wine "$win/tests/wine/engine_probe.exe" attributes "${base}qnapp.exe" "${base}readme.txt" \
    "${base}data\\hidden.dat" "${base}data\\locked.cfg" "${base}data" | tr -d '\r')
  echo "$out"
  expect_equal attributes "$out" "$(printf '%s\n' "${base}qnapp.exe ----" "${base}readme.txt r---" \
    "${base}data\\hidden.dat -h--" "${base}data\\locked.cfg rh--" "${base}data ---d")"
}
check engine_files_and_attributes engine_files_and_attributes

engine_registry_values() {
  local k='HKLM\Software\Quillon Engine Test'
  expect_equal InstallDir "$(engine_reg "$k" InstallDir)" \
    'InstallDir REG_SZ C:\Program Files\Quillon Engine Test\' || return 1
  expect_equal Count "$(engine_reg "$k" Count)" 'Count REG_DWORD 0x10' || return 1
  # Binary data is the text itself with its terminator, not decoded.
  expect_equal Blob "$(engine_reg "$k" Blob)" 'Blob REG_BINARY 303120303200' || return 1
  expect_equal Version "$(engine_reg 'HKCU\Software\Quillon Engine Test\Settings' Version)" \
    'Version REG_SZ 3.1.4'
}
check engine_registry_values engine_registry_values

engine_shortcuts() {
  local programs
  programs=$(engine_folder "$engine_out" ProgramsMenu)
  local link="$programs\\Quillon Engine Test\\Engine App.lnk" out
  out=$(wine "$win/tests/wine/link_probe.exe" read "$link" | tr -d '\r' | grep -v '^show=')
  echo "$out"
  expect_equal "Engine App.lnk" "$out" "$(printf '%s\n' \
    'target=C:\Program Files\Quillon Engine Test\qnapp.exe' 'arguments=--from-shortcut' \
    'folder=C:\Program Files\Quillon Engine Test\' 'description=Runs the engine test program' \
    'icon=C:\Program Files\Quillon Engine Test\qn.ico,1')" || return 1
  local url
  url="$(winepath -u "$programs\\Quillon Engine Test\\Engine Site.url" 2>/dev/null)"
  [ -f "$url" ] || { echo "no internet shortcut at $url"; return 1; }
  tr -d '\r' <"$url" | grep -qx '\[InternetShortcut\]' || { cat "$url"; return 1; }
  tr -d '\r' <"$url" | grep -qx 'URL=http://engine.example/home' || { cat "$url"; return 1; }
}
check engine_shortcuts engine_shortcuts

engine_ini_environment_service() {
  expect_equal qnengine.ini "$(tr -d '\r' <"$engine_dir/qnengine.ini")" "$(printf '%s\n' \
    '[Paths]' 'Home=C:\Program Files\Quillon Engine Test\' '[Product]' 'Version=3.1.4')" || return 1
  expect_equal QN_ENGINE_TOOLS "$(engine_reg "$engine_env" QN_ENGINE_TOOLS)" \
    'QN_ENGINE_TOOLS REG_SZ C:\Base\tools;C:\Program Files\Quillon Engine Test\bin' || return 1
  expect_equal QN_ENGINE_HOME "$(engine_reg 'HKCU\Environment' QN_ENGINE_HOME)" \
    'QN_ENGINE_HOME REG_SZ C:\Program Files\Quillon Engine Test\' || return 1
  local out
  out=$(wine sc qc QnEngineSvc 2>/dev/null | tr -d '\r')
  echo "$out"
  local s='HKLM\SYSTEM\CurrentControlSet\Services\QnEngineSvc'
  expect_equal Type "$(engine_reg "$s" Type)" 'Type REG_DWORD 0x10' || return 1
  expect_equal Start "$(engine_reg "$s" Start)" 'Start REG_DWORD 0x3' || return 1
  expect_equal ErrorControl "$(engine_reg "$s" ErrorControl)" 'ErrorControl REG_DWORD 0x1' || return 1
  engine_reg "$s" ImagePath | grep -qE '^ImagePath REG_(EXPAND_)?SZ C:\\Program Files\\Quillon Engine Test\\bin\\qnsvc\.exe$' ||
    { echo "ImagePath: $(engine_reg "$s" ImagePath)"; return 1; }
  expect_equal DisplayName "$(engine_reg "$s" DisplayName)" \
    'DisplayName REG_SZ Quillon Engine Test Service'
}
check engine_ini_environment_service engine_ini_environment_service

engine_association_and_uninstall_key() {
  expect_equal '.qnet' "$(engine_default 'HKCR\.qnet')" 'QuillonEngine.Note' || return 1
  expect_equal class "$(engine_default 'HKCR\QuillonEngine.Note')" 'Quillon Engine Note' || return 1
  expect_equal icon "$(engine_default 'HKCR\QuillonEngine.Note\DefaultIcon')" \
    'C:\Program Files\Quillon Engine Test\qn.ico' || return 1
  expect_equal command "$(engine_default 'HKCR\QuillonEngine.Note\shell\Open\Command')" \
    '"C:\Program Files\Quillon Engine Test\qnapp.exe" %1' || return 1
  local u="HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$engine_code" got
  got=$(wine reg query "$u" 2>/dev/null | tr -d '\r' | sed -n 's/^ \{2,\}\([^ ].*[^ ]\) \{2,\}\(REG_[A-Z_]*\) *\(.*\)$/\1 \2 \3/p' |
    grep -v -e '^InstallSource ' -e '^InstallDate ' | sort)
  echo "$got"
  local expected
  expected=$(printf '%s\n' 'DisplayName REG_SZ Quillon Engine Test' 'DisplayVersion REG_SZ 3.1.4' \
    'Publisher REG_SZ Quillon Test Makers' 'Comments REG_SZ Every install section at once' \
    'URLInfoAbout REG_SZ http://engine.example/about' \
    'LastInstallationPath REG_SZ C:\Program Files\Quillon Engine Test\' \
    "ModifyPath REG_SZ qnexec.exe /M $engine_code" "UninstallString REG_SZ qnexec.exe /R $engine_code" \
    'NoModify REG_DWORD 0x1' 'UninstallExecute REG_SZ C:\Program Files\Quillon Engine Test\qnclean.exe' \
    'UninstallCmdLine REG_SZ /remove "<InstallDir>"' 'UninstallRemoveAll REG_SZ No' \
    'DisplayIcon REG_SZ C:\Program Files\Quillon Engine Test\qn.ico' \
    "QuietUninstallString REG_SZ qnexec.exe \"/S\" $engine_code" \
    'InstallLocation REG_SZ C:\Program Files\Quillon Engine Test\' 'EstimatedSize REG_DWORD 0x1' | sort)
  expect_equal "Uninstall key" "$got" "$expected" || return 1
  engine_reg "$u" InstallSource | grep -q . || { echo "no InstallSource"; return 1; }
  engine_reg "$u" InstallDate | grep -q 'REG_SZ [0-9]\{8\}$' || { echo "no InstallDate yyyymmdd"; return 1; }
}
check engine_association_and_uninstall_key engine_association_and_uninstall_key

# A log with the run's own folders replaced by their names, longest value
# first, so a Windows run and a sim run can be compared: the machines differ
# in the Windows folder's case ("C:\windows" against "C:\Windows") and in
# where the profile and menu folders lie.
engine_normalised_log() {  # engine_normalised_log LOG RUN_OUTPUT
  tr -d '\r' <"$2" | sed -n 's/^folder //p' | awk -F= '{ print length($0) - length($1) - 1 "\t" $0 }' |
    sort -rn | cut -f2- >"$1.folders"
  tr -d '\r' <"$1" | awk -v folders="$1.folders" '
    BEGIN { n = 0; while ((getline line < folders) > 0) { at = index(line, "=");
      if (at > 1 && length(line) > at) { name[n] = substr(line, 1, at - 1); value[n++] = substr(line, at + 1) } } }
    { out = ""; rest = $0
      while (rest != "") { hit = -1
        for (i = 0; i < n; i++) if (substr(rest, 1, length(value[i])) == value[i]) { hit = i; break }
        if (hit < 0) { out = out substr(rest, 1, 1); rest = substr(rest, 2) }
        else { out = out "<" name[hit] ">"; rest = substr(rest, length(value[hit]) + 1) } }
      print out }'
}

engine_uninstall_log_matches_sim() {
  local wine_log sim_machine="$work/engine-sim" sim_out="$work/engine-sim.txt"
  wine_log=$(winepath -u "$(tr -d '\r' <"$engine_out" | sed -n 's/^uninstall-log //p')" 2>/dev/null)
  [ -f "$wine_log" ] || { echo "no uninstall.log under Wine at $wine_log"; return 1; }
  # Every line ends with CR LF.
  [ "$(grep -c $'\r$' "$wine_log")" -eq "$(wc -l <"$wine_log")" ] || { echo "lines without CR LF"; return 1; }
  rm -rf "$sim_machine"
  "$host/tests/engine/sim_install" "$sim_machine" "$engine_media" 10 --machine-string \
    'SYSTEM\CurrentControlSet\Control\Session Manager\Environment' QN_ENGINE_TOOLS 'C:\Base\tools' \
    >"$sim_out" 2>&1 ||
    { grep -v '^event ' "$sim_out"; return 1; }
  local sim_log
  sim_log=$(sed -n 's/^uninstall-log-host //p' "$sim_out")
  engine_normalised_log "$wine_log" "$engine_out" >"$work/engine-wine.log" || return 1
  engine_normalised_log "$sim_log" "$sim_out" >"$work/engine-sim.log" || return 1
  local expected="$src/tests/wine/engine/expected-uninstall.log"
  diff -u "$expected" "$work/engine-wine.log" || { echo "(Wine log against the expected one)"; return 1; }
  diff -u "$work/engine-wine.log" "$work/engine-sim.log" || { echo "(Wine log against the sim log)"; return 1; }
}
check engine_uninstall_log_matches_sim engine_uninstall_log_matches_sim
