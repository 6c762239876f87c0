#!/usr/bin/env bash
# The sim program's command line, exit statuses and machine handling.
set -u
bin=$1
pack=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
expect() {  # expect STATUS DESCRIPTION COMMAND...
  local want=$1 what=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL: $what: exit $got, wanted $want"
    cat "$work/err"
    fails=$((fails + 1))
  fi
}

expect 2 "no arguments prints usage" "$bin"
grep -q '^usage: quillon-setup' "$work/err" || { echo "FAIL: usage text"; fails=$((fails + 1)); }
expect 2 "unknown option" "$bin" --machine "$work/m" --media "$work" --fast
expect 2 "missing media folder" "$bin" --machine "$work/m" --media "$work/nowhere"
expect 2 "unknown profile" "$bin" --machine "$work/m0" --media "$work" --profile 95
[ ! -e "$work/m0" ] || { echo "FAIL: a machine was left behind"; fails=$((fails + 1)); }

# Media without its scripts: the missing-files message, and setup ends itself
# with 1603, which the host reads modulo 256 as 67.
mkdir -p "$work/empty"
expect 67 "missing scripts end the run" "$bin" --machine "$work/m" --media "$work/empty" --monitor
grep -q "Sorry, Quillon can't find data files." "$work/err" ||
  { echo "FAIL: missing-files message"; fails=$((fails + 1)); }

# Good media with one page: nobody clicks it, so the sim stops the idle run.
# Disk-image media: the support files lie on the media, nothing to unpack.
mkdir -p "$work/good/theme" "$work/good/DiskImage1"
printf '[APPINFO]\r\na1=Demo\r\n[DIALOGLIST]\r\nTOTAL1=1\r\nW0=complete.lcd\r\n' >"$work/setup.inf"
"$pack" encrypt "$work/setup.inf" "$work/good/setup.nsx" >/dev/null
"$pack" encrypt "$work/setup.inf" "$work/good/data.nsx" >/dev/null
printf '[MAINWINDOW]\ncaption=Done\nwidth=300\nheight=200\n[INFO]\nTOTAL=1\n0=0,10,10,80,24,BUTTON,,0,100\n[DADOS]\n100,t=1\n100,0=Name|IDC_FINISH|0\n' \
  >"$work/good/theme/complete.lcd"
expect 3 "a page nobody clicks" "$bin" --machine "$work/m" --media "$work/good"

# The autopilot clicks Finish: the run ends normally, every checkpoint logged.
printf 'wait complete.lcd\nclick IDC_FINISH\n' >"$work/finish.txt"
expect 0 "good media" "$bin" --machine "$work/m" --media "$work/good" --monitor \
  --autopilot "$work/finish.txt" --dump-pages "$work/dumps"
checkpoints=$(sed -E 's/^\([0-9]{2}:[0-9]{2}:[0-9]{2}\) -(.*)\*$/\1/' "$work/m/events.log" |
  grep -v '^Setup log: ' | tr '\n' ' ')
[ "$checkpoints" = "1 2 3 4 5 6 a7 a8 a9 a10 a11 a12 13 14 HERE NO SHOW NEXT DIALOG D:\\theme\\ SAINDO 15 z1 z2 timer 4 SAI " ] ||
  { echo "FAIL: checkpoints: $checkpoints"; fails=$((fails + 1)); }
# The run log is in the temporary folder, named in the event log, and ends
# with the exit status.
grep -q 'Setup log: C:\\Documents and Settings\\Alice\\Local Settings\\Temp\\Setup Log Demo ' "$work/m/events.log" ||
  { echo "FAIL: the run log is not named in the event log"; fails=$((fails + 1)); }
grep -q 'Exit status 0: installed' "$work/m/drives/c/Documents and Settings/Alice/Local Settings/Temp/Setup Log Demo "*.txt ||
  { echo "FAIL: the run log's exit line"; fails=$((fails + 1)); }
grep -q '^page complete.lcd "Done"' "$work/dumps/00-complete.txt" ||
  { echo "FAIL: page dump"; fails=$((fails + 1)); }
# A requirement the machine does not meet (the xp profile has 512 MB): its
# message, no page, and the status of a run that ended itself.
mkdir -p "$work/refused"
cp -r "$work/good/theme" "$work/good/DiskImage1" "$work/refused/"
printf '[APPINFO]\r\na1=Demo\r\n[SYSTEM]\r\n1=All Processors\r\n2=4096 MB\r\n3=checkSCREEN\r\n4=Any colors\r\n' >"$work/refused.inf"
for i in 0 1 2 3 4 5 6 7; do printf 'os%d=Yes\r\n' "$i" >>"$work/refused.inf"; done
printf '[DIALOGLIST]\r\nTOTAL1=1\r\nW0=complete.lcd\r\n' >>"$work/refused.inf"
"$pack" encrypt "$work/refused.inf" "$work/refused/setup.nsx" >/dev/null
"$pack" encrypt "$work/refused.inf" "$work/refused/data.nsx" >/dev/null
expect 67 "a requirement not met" "$bin" --machine "$work/m" --media "$work/refused" \
  --dump-pages "$work/refused-dumps"
grep -q "The amount of RAM is not adequate for running Demo." "$work/err" ||
  { echo "FAIL: memory message"; fails=$((fails + 1)); }
[ -z "$(ls -A "$work/refused-dumps" 2>/dev/null)" ] || { echo "FAIL: a page was shown"; fails=$((fails + 1)); }

expect 2 "unreadable autopilot script" "$bin" --machine "$work/m" --media "$work/good" \
  --autopilot "$work/none.txt"

check() {  # check DESCRIPTION COMMAND...: a test of the files left
  local what=$1
  shift
  "$@" || { echo "FAIL: $what"; fails=$((fails + 1)); }
}

# A damaged payload cabinet ends the run at the start page, and the run says
# why: on standard error and in the event log.
mkdir -p "$work/damaged"
cp -r "$work/good/theme" "$work/good/setup.nsx" "$work/good/data.nsx" "$work/damaged/"
printf 'MSCF but nothing more' >"$work/damaged/file1.cab"
expect 67 "a damaged file1.cab" "$bin" --machine "$work/m" --media "$work/damaged" --monitor
check "unpack failure on standard error" grep -q \
  'quillon-setup: setup files could not be unpacked from D:\\file1.cab: the file is not a cabinet' \
  "$work/err"
check "unpack failure in the event log" grep -q 'could not be unpacked' "$work/m/events.log"
# A member name Windows refuses: the run names it.
if command -v gcab >/dev/null; then
  mkdir -p "$work/refusedname"
  printf 'x' >"$work/refusedname/aux.txt"
  (cd "$work/refusedname" && gcab -c file1.cab aux.txt) && rm "$work/refusedname/aux.txt"
  cp -r "$work/good/theme" "$work/good/setup.nsx" "$work/good/data.nsx" "$work/refusedname/"
  expect 67 "a refused member name" "$bin" --machine "$work/m" --media "$work/refusedname"
  check "the refused name is said" grep -q "the name 'aux.txt' cannot be created on Windows" \
    "$work/err"
fi

# Autopilot files are outside data: an endless file and a folder are refused
# as unreadable scripts.
expect 2 "an endless autopilot file" timeout 20 "$bin" --machine "$work/m" --media "$work/good" \
  --autopilot /dev/zero
check "size named" grep -q 'is larger than 1048576 bytes' "$work/err"
expect 2 "a folder as autopilot file" "$bin" --machine "$work/m" --media "$work/good" \
  --autopilot "$work"

# Asked for, the usage is no error, for both programs.
expect 0 "quillon-setup --help" "$bin" --help
check "usage on standard output" grep -q '^usage: quillon-setup' "$work/out"
expect 0 "quillon-pack --help" "$pack" --help
check "pack usage on standard output" grep -q '^usage: quillon-pack' "$work/out"

# A machine in use by another run is refused at once, not shared.
expect 2 "a machine in use" flock "$work/m/machine.lock" "$bin" --machine "$work/m" \
  --media "$work/good" --autopilot "$work/finish.txt"
check "in-use message" grep -q 'the machine is in use by another run' "$work/err"

# What a killed run left is removed by the next, and only that: the journal
# names its temporary files; a look-alike it does not name stays.
printf 'half' >"$work/m/registry.reg.tmp"
printf 'half' >"$work/m/drives/c/notes.ini.tmp"
printf 'mine' >"$work/m/drives/c/other.ini.tmp"
printf '%s\n' "$work/m/drives/c/notes.ini.tmp" >"$work/m/temp-files.journal"
expect 0 "a run after a kill" "$bin" --machine "$work/m" --media "$work/good" \
  --autopilot "$work/finish.txt"
check "registry.reg.tmp removed" test ! -e "$work/m/registry.reg.tmp"
check "journalled temporary removed" test ! -e "$work/m/drives/c/notes.ini.tmp"
check "unknown file kept" test -e "$work/m/drives/c/other.ini.tmp"
check "removal reported" grep -q "removed $work/m/registry.reg.tmp, left by an interrupted run" \
  "$work/err"
check "journal gone after the run" test ! -e "$work/m/temp-files.journal"

# A scratch folder in the way of a new machine is removed only when this
# program made it (its mark is inside).
mkdir -p "$work/n.creating" && printf 'keep' >"$work/n.creating/data.txt"
expect 2 "someone else's scratch folder" "$bin" --machine "$work/n" --media "$work/empty"
check "their folder kept" test -e "$work/n.creating/data.txt"
check "the reason" grep -q 'not made by quillon-setup' "$work/err"
rm -rf "$work/n.creating" && mkdir -p "$work/n.creating/drives" &&
  : >"$work/n.creating/quillon-machine-creating"
expect 67 "our own leftover scratch folder" "$bin" --machine "$work/n" --media "$work/empty"
check "machine made" test -f "$work/n/registry.reg"
check "scratch gone" test ! -e "$work/n.creating"

# A damaged machine.ini: one line naming the file, status 2, nothing rewritten.
cp "$work/m/machine.ini" "$work/machine.ini.good"
printf '[version]\nplatform=7\n' >>"$work/m/machine.ini"
cp "$work/m/machine.ini" "$work/machine.ini.bad"
expect 2 "damaged machine.ini" "$bin" --machine "$work/m" --media "$work/empty"
grep -q 'machine.ini: line' "$work/err" || { echo "FAIL: error names the file"; fails=$((fails + 1)); }
[ "$(wc -l <"$work/err")" -eq 1 ] || { echo "FAIL: one error line"; cat "$work/err"; fails=$((fails + 1)); }
cmp -s "$work/m/machine.ini" "$work/machine.ini.bad" || { echo "FAIL: machine.ini rewritten"; fails=$((fails + 1)); }

echo "quillon-setup cli: $((fails == 0 ? 1 : 0)) passed, $fails failed"
[ "$fails" -eq 0 ]
