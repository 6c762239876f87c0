#!/usr/bin/env bash
# Runs the Windows test programs of a win64 or win32 build under Wine and a
# virtual display, with a Wine prefix of the build's own width inside the
# build folder.
#   run-wine-tests.sh WIN_BUILD_DIR HOST_BUILD_DIR
# Prints one line per check and ends with "wine: N passed, M failed".
set -u
win=$(cd "$1" && pwd)
host=$(cd "$2" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
work="$win/wine-run"
rm -rf "$work"
mkdir -p "$work"

. "$src/tests/wine/wine-loader.sh"
export WINEPREFIX="$win/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
echo "wine: $WINEARCH build in $win"

passed=0
failed=0
# QN_WINE_ONLY=REGEX runs only the checks whose names match it.
check() {  # check NAME COMMAND...
  local name=$1
  shift
  [[ -z "${QN_WINE_ONLY:-}" || "$name" =~ $QN_WINE_ONLY ]] || return 0
  if "$@" >"$work/$name.out" 2>&1; then
    echo "PASS $name"
    passed=$((passed + 1))
  else
    echo "FAIL $name"
    sed 's/^/    /' "$work/$name.out" | head -40
    failed=$((failed + 1))
  fi
}

# A display of our own for the windows (there is no window manager).
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
cleanup() {
  wineserver -k >/dev/null 2>&1
  kill "$xvfb_pid" >/dev/null 2>&1
}
trap cleanup EXIT

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
fi
wineserver -p >/dev/null 2>&1

# The programs' manifest, version information and icon, and a signature
# made with a throwaway certificate (Debian's python3 has pefile).
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win/CMakeCache.txt")
programs=("$win/src/programs/setup.exe" "$win/src/programs/qnexec.exe")
check program_resources /usr/bin/python3 "$src/tests/programs/check_program_resources.py" "$version" \
  "${programs[@]}"
check program_signing bash "$src/tests/programs/check_signing.sh" "${programs[@]}"

# Starts the monitor and waits until its window exists.
start_monitor() {  # start_monitor LOGFILE
  rm -f "$1" "$1.ready"
  wine "$win/tools/monitor/qn-monitor.exe" "$(winepath -w "$1")" 120 >/dev/null 2>&1 &
  for _ in $(seq 1 600); do
    [ -f "$1.ready" ] && return 0
    sleep 0.1
  done
  echo "monitor did not start"
  return 1
}

stop_monitor() { wine taskkill /im qn-monitor.exe >/dev/null 2>&1; sleep 0.3; }

# Event log: lines arrive as "(HH:MM:SS) -TEXT*", byte counts exact, the
# empty text still gives a line.
event_log_round_trip() {
  local log="$work/events.txt"
  start_monitor "$log" || return 1
  wine "$win/tests/wine/event_log_probe.exe" "START INSTALL NOW" "C:\\Setup\\theme\\" || return 1
  stop_monitor
  cat "$log"
  [ "$(wc -l <"$log")" -eq 3 ] || { echo "expected 3 lines"; return 1; }
  grep -qE '^\([0-9]{2}:[0-9]{2}:[0-9]{2}\) -START INSTALL NOW\*$' "$log" || return 1
  grep -qE '^\([0-9]{2}:[0-9]{2}:[0-9]{2}\) -C:\\Setup\\theme\\\*$' "$log" || return 1
  grep -qE '^\([0-9]{2}:[0-9]{2}:[0-9]{2}\) -\*$' "$log" || return 1
}
check event_log_round_trip event_log_round_trip

# Without a monitor nothing is sent and nothing fails.
check event_log_without_monitor wine "$win/tests/wine/event_log_probe.exe" "nobody listens"

# Registry: what the backend writes, the backend and reg.exe read back.
registry_round_trip() {
  local out
  out=$(wine "$win/tests/wine/registry_probe.exe" | tr -d '\r') || return 1
  echo "$out"
  local expected
  expected=$(cat <<'EXPECTED'
create=0
set_sz=0
set_dword=0
set_binary=0
get_sz=Hello World
get_dword=0 type=4 data=10,00,00,00
get_binary=0 type=3 data=30,31,20,30,32,00
missing=2
values=3
delete_parent=refused
EXPECTED
)
  [ "$out" = "$expected" ] || { echo "--- expected:"; echo "$expected"; return 1; }
  local query
  query=$(wine reg query 'HKCU\Software\Quillon Probe\Nested' 2>/dev/null | tr -d '\r')
  echo "$query"
  echo "$query" | grep -q 'Text *REG_SZ *Hello World' || return 1
  echo "$query" | grep -q 'Count *REG_DWORD *0x10' || return 1
}
check registry_round_trip registry_round_trip

# Shell links: the backend's .lnk read back by the system's link object and
# by the sim's reader; a sim-written .lnk read by the system; an internet
# shortcut; a service created and refused the second time.
shell_links_and_services() {
  local probe="$win/tests/wine/link_probe.exe" tool="$host/tests/platform/lnk_tool"
  local drive="$WINEPREFIX/drive_c"
  rm -rf "$drive/qnlinks"
  mkdir -p "$drive/qnlinks"
  local fields expected out
  fields=('C:\qnlinks\notes.exe' '/open "C:\My Notes\a.tno"' 'C:\qnlinks' 'Tallyo Notes'
    'C:\qnlinks\notes.ico' 2 3)
  expected=$(printf '%s\n' 'target=C:\qnlinks\notes.exe' 'arguments=/open "C:\My Notes\a.tno"' \
    'folder=C:\qnlinks' 'description=Tallyo Notes' 'icon=C:\qnlinks\notes.ico,2' 'show=3')
  out=$(wine "$probe" write 'C:\qnlinks\backend.lnk' "${fields[@]}" | tr -d '\r')
  [ "$out" = "created=1" ] || { echo "write: $out"; return 1; }
  # Wine's link object does not report the stored show command on load; the
  # sim reader checks the header field instead.
  local shown
  shown=$(echo "$expected" | grep -v '^show=')
  out=$(wine "$probe" read 'C:\qnlinks\backend.lnk' | tr -d '\r' | grep -v '^show=')
  echo "$out"
  [ "$out" = "$shown" ] || { echo "--- system read, expected:"; echo "$shown"; return 1; }
  if [ -x "$tool" ]; then
    out=$("$tool" read "$drive/qnlinks/backend.lnk") || { echo "sim reader refused"; return 1; }
    [ "$out" = "$expected" ] || { echo "--- sim read:"; echo "$out"; return 1; }
    "$tool" write "$drive/qnlinks/sim.lnk" "${fields[@]}" || return 1
    out=$(wine "$probe" read 'C:\qnlinks\sim.lnk' | tr -d '\r' | grep -v '^show=')
    [ "$out" = "$shown" ] || { echo "--- system read of the sim link:"; echo "$out"; return 1; }
  fi
  # A missing folder fails as the system does.
  out=$(wine "$probe" write 'C:\qnlinks\none\x.lnk' "${fields[@]}" | tr -d '\r')
  [ "$out" = "created=0" ] || { echo "missing folder: $out"; return 1; }

  out=$(wine "$probe" url 'C:\qnlinks\site.url' 'http://tallyo.example/notes' | tr -d '\r')
  [ "$out" = "created=1" ] || { echo "url: $out"; return 1; }
  tr -d '\r' <"$drive/qnlinks/site.url" | grep -qx 'URL=http://tallyo.example/notes' || {
    cat "$drive/qnlinks/site.url"; return 1; }
  tr -d '\r' <"$drive/qnlinks/site.url" | grep -qx '\[InternetShortcut\]' || return 1

  wine sc delete QnProbeSvc >/dev/null 2>&1
  out=$(wine "$probe" service QnProbeSvc "Quillon Probe Service" 'C:\qnlinks\svc.exe' | tr -d '\r')
  echo "$out"
  [ "$out" = "$(printf 'open=1\ncreate=0\nagain=1073')" ] || return 1
  out=$(wine reg query 'HKLM\SYSTEM\CurrentControlSet\Services\QnProbeSvc' 2>/dev/null | tr -d '\r')
  echo "$out"
  echo "$out" | grep -qE 'ImagePath +REG_(EXPAND_)?SZ +C:.qnlinks.svc.exe' || return 1
  echo "$out" | grep -q 'DisplayName *REG_SZ *Quillon Probe Service' || return 1
  echo "$out" | grep -q 'Start *REG_DWORD *0x3' || return 1
  wine sc delete QnProbeSvc >/dev/null 2>&1
  return 0
}
check shell_links_and_services shell_links_and_services

# INI answers: the sim's profile service against the system's own.
if [ -x "$src/tests/wine/ini/compare.sh" ] && [ -f "$win/tests/wine/ini/ini_probe.exe" ]; then
  check ini_semantics "$src/tests/wine/ini/compare.sh" "$host/tests/wine/ini/ini_probe" \
    "$win/tests/wine/ini/ini_probe.exe"
fi

# The full-screen background: gradient rows, titles and the picture as they
# reached the screen.
background_window() {
  local out
  out=$(wine "$win/tests/wine/backdrop_probe.exe" | tr -d '\r') || return 1
  echo "$out"
  [ "$out" = "$(printf 'caption=Brasswick Quillon\nmaximised=1\ngradient=ok\npicture=ok\ntitle=drawn\nsubtitle=drawn')" ]
}
check background_window background_window

# The setup's own modal dialog: painted (face colour, icon and text), its
# two buttons, closed by the close box with the cancel button's id.
modal_dialog() {
  local out
  out=$(wine "$win/tests/wine/dialog_probe.exe" 'C:\qndialog.bmp' owned | tr -d '\r') || return 1
  echo "$out"
  [ "$out" = "$(printf 'caption=Brasswick Quillon\nbuttons=2\nbackground=face\ncontent=drawn\ncaptured=1\nresult=2')" ]
}
check modal_dialog modal_dialog

# The folder browser: its path field, a path the validator refuses keeps it
# open, an accepted one is returned, Cancel returns nothing.
folder_browser() {
  local out
  out=$(wine "$win/tests/wine/browse_probe.exe" 'C:\qnbrowse.bmp' 2>/dev/null | tr -d '\r') || return 1
  echo "$out"
  [ "$out" = "$(printf 'field=present\nasked=C:\\QnBrowse\\Refused\nasked=C:\\QnBrowse\\New\nchosen=C:\\QnBrowse\\New\nsecond=(cancelled)')" ]
}
check folder_browser folder_browser

# setup.exe beside the demo media: the start sequence runs its checkpoints in
# order, unpacks the support files on the start page (which the splash, not
# the unpacking, closes) and ends ("15") without a page; the first wizard
# page comes when the splash has gone. The autopilot then presses Escape
# there and confirms cancelling, so setup ends by itself with 1602.
demo_media() {
  if [ ! -f "$work/demo/setup.nsx" ]; then
    "$host/tools/pack/quillon-pack" build "$src/examples/demo" "$work/demo" >/dev/null || return 1
  fi
}
setup_start_checkpoints() {
  demo_media || return 1
  cp "$win/src/programs/setup.exe" "$work/demo/"
  local log="$work/events-start.txt" prompts="$work/prompts-start.txt"
  rm -f "$prompts"
  start_monitor "$log" || return 1
  (cd "$work/demo" && QUILLON_PROMPT_LOG=$(winepath -w "$prompts") \
    QUILLON_AUTOPILOT=$(winepath -w "$src/tests/wine/cancel-at-welcome.autopilot") \
    timeout 120 wine setup.exe)
  local status=$?
  sleep 0.5
  stop_monitor
  echo "exit status $status"
  [ "$status" -ne 124 ] || { echo "setup did not end by itself"; return 1; }
  # Cancelled by the user: 1602, which the host reads as 66.
  [ "$status" -eq 66 ] || return 1
  # The only question is the cancel confirmation, which the script answers.
  [ "$(tr -d '\r' <"$prompts")" = "[Brasswick Quillon] Are you sure you want to cancel the installation of Tallyo Notes? [&Yes,&No]" ] ||
    { echo "unexpected prompts:"; cat "$prompts"; return 1; }
  local checkpoints
  checkpoints=$(sed -E 's/^\([0-9]{2}:[0-9]{2}:[0-9]{2}\) -(.*)\*$/\1/' "$log" |
    grep -E '^([0-9]+|a[0-9]+|START INSTALL NOW|DESCOMPACTOU|TerminarJanela|SAINDO)$' | tr '\n' ' ')
  echo "$checkpoints"
  [ "$checkpoints" = "1 2 3 4 5 6 a7 a8 a9 START INSTALL NOW DESCOMPACTOU a10 a11 a12 13 14 15 SAINDO " ]
}
check setup_start_checkpoints setup_start_checkpoints

# On Windows 10 the manifest keeps setup.exe told 6.2, the newest system
# with a name: a package that excludes that system (os7=No) is refused
# there. Told 10.0, setup would see a system no mask bit names and install.
setup_told_a_named_system() {
  local pkg="$work/demo-not-newest" media="$work/media-not-newest" status
  local log="$work/events-not-newest.txt" prompts="$work/prompts-not-newest.txt"
  local appkey='HKCU\Software\Wine\AppDefaults\setup.exe'
  rm -rf "$pkg" "$media" "$prompts"
  cp -r "$src/examples/demo" "$pkg"
  sed -i -E 's/^os7=Yes/os7=No/' "$pkg/setup.inf"
  "$host/tools/pack/quillon-pack" build "$pkg" "$media" >/dev/null || return 1
  cp "$win/src/programs/setup.exe" "$media/"
  wine reg add "$appkey" /v Version /d win10 /f >/dev/null 2>&1 || return 1
  start_monitor "$log" || return 1
  (cd "$media" && QUILLON_PROMPT_LOG=$(winepath -w "$prompts") timeout 120 wine setup.exe)
  status=$?
  sleep 0.5
  stop_monitor
  wine reg delete "$appkey" /f >/dev/null 2>&1
  echo "exit status $status"
  grep 'SYSTEM' "$log"
  cat "$prompts"
  # 1603, which the host reads as 67.
  [ "$status" -eq 67 ] && grep -q 'SYSTEM os mask 127 not met' "$log" &&
    grep -q 'Tallyo Notes needs Windows 98 or later' "$prompts"
}
check setup_told_a_named_system setup_told_a_named_system

# Without data.nsx: the missing-files message, and setup ends itself.
setup_missing_data() {
  demo_media || return 1
  local media="$work/media-no-data" prompts="$work/prompts-missing.txt"
  rm -rf "$media" "$prompts"
  mkdir -p "$media"
  cp "$work/demo/setup.nsx" "$win/src/programs/setup.exe" "$media/"
  (cd "$media" && QUILLON_PROMPT_LOG=$(winepath -w "$prompts") timeout 120 wine setup.exe)
  local status=$?
  echo "exit status $status"
  cat "$prompts"
  [ "$status" -eq 67 ] || return 1
  grep -q "Sorry, Quillon can't find data files." "$prompts" || return 1
  grep -q "These files must be in the same directory of setup.exe" "$prompts"
}
check setup_missing_data setup_missing_data

# The requirement probes against the host: the processor as the host names
# it, the memory /proc/meminfo counts and the display's size and colours.
# On a second, smaller display (a fresh wineserver: a running one keeps the
# first screen's size) a requirement above it refuses, and the demo, which
# asks for 1024x768, ends with its screen message and status 1603.
sysinfo_probes() {
  local probe="$win/tests/wine/sysinfo_probe.exe" out vendor brand native memory got
  field() { echo "$out" | sed -n "s/^$1=//p"; }
  out=$(wine "$probe" 1024x768 "24bit colors" | tr -d '\r') || return 1
  echo "$out"
  vendor=$(sed -n 's/^vendor_id[[:space:]]*: //p' /proc/cpuinfo | head -1)
  brand=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1 | sed 's/ *$//')
  [ "$(field vendor)" = "$vendor" ] || { echo "vendor: /proc/cpuinfo has '$vendor'"; return 1; }
  if [ "$(field brand)" != "$brand" ] && [ -x "$host/tests/sysinfo/cpuid_tool" ]; then
    # Some hypervisors give the kernel another brand than the programs.
    native=$("$host/tests/sysinfo/cpuid_tool" | sed -n 's/^brand=//p')
    echo "the kernel names the processor '$brand', programs are told '$native'"
    brand=$native
  fi
  [ "$(field brand)" = "$brand" ] || { echo "brand: expected '$brand'"; return 1; }
  memory=$(($(awk '/^MemTotal:/ { print $2 }' /proc/meminfo) / 1024))
  got=$(field memory_mb)
  [ "${got:-0}" -ge $((memory - 1)) ] && [ "${got:-0}" -le $((memory + 1)) ] ||
    { echo "memory: /proc/meminfo has $memory MB"; return 1; }
  # Depth 24 is 32 bits a pixel as the system reports it.
  [ "$(field screen)" = 1024x768 ] && [[ "$(field colors)" =~ ^(24|32)$ ]] || return 1
  [ "$(field screen_met)" = 1 ] && [ "$(field colors_met)" = 1 ] || return 1

  demo_media || return 1
  cp "$win/src/programs/setup.exe" "$work/demo/"
  local small=:$((${display#:} + 100)) prompts="$work/prompts-small.txt" status
  rm -f "$prompts"
  Xvfb "$small" -screen 0 800x600x16 -nolisten tcp >/dev/null 2>&1 &
  local small_pid=$!
  wineserver -k >/dev/null 2>&1
  out=$(DISPLAY=$small wine "$probe" 1024x768 "24bit colors" display | tr -d '\r')
  echo "$out"
  (cd "$work/demo" && DISPLAY=$small QUILLON_PROMPT_LOG=$(winepath -w "$prompts") \
    timeout 120 wine setup.exe)
  status=$?
  wineserver -k >/dev/null 2>&1
  kill "$small_pid" >/dev/null 2>&1
  wineserver -p >/dev/null 2>&1
  echo "setup.exe on 800x600: exit status $status"
  cat "$prompts"
  [ "$(field screen)" = 800x600 ] && [ "$(field colors)" = 16 ] || return 1
  [ "$(field screen_met)" = 0 ] && [ "$(field colors_met)" = 0 ] || return 1
  [ "$status" -eq 67 ] || return 1
  [ "$(tr -d '\r' <"$prompts")" = "[Brasswick Quillon] Tallyo Notes needs a screen of at least 1024 by 768 pixels. [OK]" ]
}
check sysinfo_probes sysinfo_probes

# Page windows, the autopilot, screenshots and the comparison with the sim.
. "$src/tests/wine/page-checks.sh"

# Exit statuses, the failure completion page and the run log.
. "$src/tests/wine/outcome-checks.sh"

# The install engine without page windows, against the sim (engine-checks.sh).
. "$src/tests/wine/engine-checks.sh"
# The removal of that package with qnexec.exe (removal-checks.sh).
. "$src/tests/wine/removal-checks.sh"

# Downloads through WinINet from a test server on port 80 (web-checks.sh).
. "$src/tests/wine/web-checks.sh"

# Variables, the setup password and a second language (lang-checks.sh).
. "$src/tests/wine/lang-checks.sh"

# File actions: a real library called and a helper program waited for
# (file-action-checks.sh).
. "$src/tests/wine/file-action-checks.sh"

# Billboards on real windows, from screenshots (billboard-checks.sh).
. "$src/tests/wine/billboard-checks.sh"

# The animated splash on real windows, from screenshots (splash-checks.sh).
. "$src/tests/wine/splash-checks.sh"

# setup.exe's switches: a silent install and the switch list
# (unattended-checks.sh).
. "$src/tests/wine/unattended-checks.sh"

echo "wine: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
