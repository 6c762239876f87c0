# The maintenance program under Wine: the engine test package (which uses
# every install section) installed by engine_probe.exe with qnexec.exe in
# its support files, then removed with 'qnexec.exe "/S" CODE'; drive_c and
# the registry export must equal their state before the install, except the
# leftovers README.md lists. Sourced by run-wine-tests.sh after
# engine-checks.sh, whose helpers it uses.

removal_media="$work/removal-media"

# drive_c's files and folders, without the ones Wine and the runs change on
# their own (temporary folders, logs).
removal_drive_c() {
  (cd "$WINEPREFIX/drive_c" && find . -print | LC_ALL=C sort |
    grep -v -i -e '/temp\(/\|$\)' -e '\.log$' -e '^\./windows/installer$')
}

# The registry as regedit exports it, one "[KEY] VALUE" line each, without
# what Wine rewrites at every start (times, counters, the Uninstall key that
# the prefix may or may not have had, the session's pending operations).
removal_registry() {  # removal_registry OUT
  local raw="$work/removal-export.reg"
  rm -f "$raw"
  wine regedit /E "$(winepath -w "$raw")" >/dev/null 2>&1 || return 1
  iconv -f UTF-16LE -t UTF-8 "$raw" | tr -d '\r' | awk '
    /^\[/ { key = $0; print key; next }
    /^$/ { next }
    { print key " " $0 }' |
    grep -v -i -e 'Wine\\\\' -e '\\Wine\]' -e 'Explorer' -e 'Time' -e 'Counter' \
      -e 'Perflib' -e 'Dynamic' -e '\\Enum\\' -e 'DeviceClasses' -e 'Control\\Video' \
      -e '^\[HKEY_LOCAL_MACHINE\\Hardware' -e 'Hardware Profiles' -e 'ServiceCurrent' \
      -e 'DriverDate' -e 'Temporary System Parameters' \
      -e 'CurrentVersion\\Uninstall\]$' -e 'PendingFileRenameOperations' |
    LC_ALL=C sort >"$1"
}

removal_round_trip_under_wine() {
  rm -rf "$removal_media"
  "$host/tools/pack/quillon-pack" build "$src/tests/wine/engine" "$removal_media" \
    --qnexec "$win/src/programs/qnexec.exe" >/dev/null || return 1
  engine_clean_prefix
  wine reg add "$engine_env" /v QN_ENGINE_TOOLS /t REG_SZ /d 'C:\Base\tools' /f >/dev/null 2>&1
  # qnexec.exe stays after a removal: it is there before, as another product
  # would have left it.
  cp "$win/src/programs/qnexec.exe" "$WINEPREFIX/drive_c/windows/qnexec.exe"
  removal_drive_c >"$work/removal-files-before.txt"
  removal_registry "$work/removal-registry-before.txt" || { echo "no registry export"; return 1; }

  timeout 300 wine "$win/tests/wine/engine_probe.exe" install "$(winepath -w "$removal_media")" \
    >"$work/removal-install.txt" 2>&1 || { echo "install failed"; tr -d '\r' <"$work/removal-install.txt" | grep -v '^event '; return 1; }
  [ -f "$WINEPREFIX/drive_c/windows/Installer/$engine_code/uninstall.log" ] ||
    { echo "no uninstall log"; return 1; }
  # The package's external uninstaller is a text stand-in; the system's
  # hostname.exe stands in for it, so that it starts, ends and is waited for.
  cp "$WINEPREFIX/drive_c/windows/system32/hostname.exe" \
    "$WINEPREFIX/drive_c/windows/Installer/$engine_code/qnclean.exe" || return 1
  local quiet
  quiet=$(engine_reg "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$engine_code" QuietUninstallString)
  expect_equal QuietUninstallString "$quiet" "QuietUninstallString REG_SZ qnexec.exe \"/S\" $engine_code" || return 1

  # "/R" asks first on its confirmation page (captured for the screenshots);
  # Cancel there removes nothing and answers 1602.
  local status shots="$win/screenshots/qnexec"
  rm -rf "$shots" && mkdir -p "$shots"
  printf 'wait remove.lcd\ndump\nclick IDC_CANCEL\n' >"$work/removal-cancel.autopilot"
  QUILLON_AUTOPILOT=$(winepath -w "$work/removal-cancel.autopilot") \
    QUILLON_SCREENSHOTS=$(winepath -w "$shots") \
    timeout 300 wine qnexec.exe /R "$engine_code" >"$work/removal-cancel.txt" 2>&1
  status=$?
  # The status reaches the Unix side as its low byte: 1602 is 66 there.
  expect_equal "qnexec.exe /R cancelled" "$status" $((1602 % 256)) || return 1
  grep -q 'Do you want to remove' "$work/removal-cancel.txt" ||
    { echo "the confirmation page did not ask"; tr -d '\r' <"$work/removal-cancel.txt"; return 1; }
  [ -s "$shots/00-remove.bmp" ] || { echo "no screenshot of the confirmation page"; return 1; }
  command -v convert >/dev/null 2>&1 && convert "$shots/00-remove.bmp" "$shots/00-remove.png"
  [ -f "$WINEPREFIX/drive_c/windows/Installer/$engine_code/uninstall.log" ] ||
    { echo "the cancelled removal removed the log"; return 1; }

  # A bare name, found through the Windows folder on the path.
  timeout 300 wine qnexec.exe /S "$engine_code" >"$work/removal-run.txt" 2>&1
  status=$?
  tr -d '\r' <"$work/removal-run.txt"
  expect_equal "qnexec.exe exit status" "$status" 0 || return 1

  removal_drive_c >"$work/removal-files-after.txt"
  removal_registry "$work/removal-registry-after.txt" || return 1
  local files registry
  files=$(diff "$work/removal-files-before.txt" "$work/removal-files-after.txt" | grep '^[<>]')
  registry=$(diff "$work/removal-registry-before.txt" "$work/removal-registry-after.txt" | grep '^[<>]')
  expect_equal "drive_c after the removal" "$files" "" || return 1
  # The key the script's key was made under is the one leftover (the
  # current user's keys are exported under HKEY_USERS too).
  local others
  others=$(echo "$registry" | grep -v '^> \[HKEY_[A-Z_]*\\\(S-1-5-[0-9-]*\\\)\?Software\\Quillon Engine Test\]$')
  expect_equal "registry after the removal, leftovers aside" "$others" "" || return 1
  echo "$registry" | grep -q 'Software\\Quillon Engine Test\]$' ||
    { echo "the leftover key is gone: the comparison is blind"; return 1; }
}
check removal_round_trip_under_wine removal_round_trip_under_wine
