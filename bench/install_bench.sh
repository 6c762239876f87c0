#!/usr/bin/env bash
# Whole-install benchmark under Wine: one generated payload (about SIZE_MB
# megabytes in COUNT files: 45 % text-like, 35 % random, 20 % mixed, 50 files
# a folder) built into an installer made by NSIS (zlib, amd64-unicode) and
# into our package (quillon-pack, MSZIP file1.cab, hidden run), both with
# four registry values, two shortcuts and an Uninstall key. Both silent
# installs run in turn, RUNS times each, in one fresh Wine prefix on one
# virtual display, with the install folder, menu folder and keys removed
# before each; every installed file is compared byte for byte with the
# payload. setup.exe runs twice a round: with /S, as NSIS's installer runs,
# and as the package's hidden run without a switch. Prints each run, the
# medians, the ratios, setup.exe's phases (from the log of one extra,
# untimed run) and peak memory.
# Then the sim: quillon-setup's whole install (unpack and engine) of the same
# media against cabextract followed by cp -r of the same cabinet.
#
# usage: bench/install_bench.sh [RUNS] [SIZE_MB] [COUNT]   (defaults 3 200 2000)
#   WIN_BUILD=folder of the win64 build (default build/win64)
#   HOST_BUILD=folder of the host build (default build/host)
#   BENCH_DIR=scratch folder, removed at the end unless KEEP=1. By default
#   /dev/shm/qn-install-bench when that memory file system has 3 GB free,
#   else build/install-bench. On this kind of virtual machine the disk's
#   write-back of the previous run's 400 MB made later runs of either
#   installer two to three times slower than the first. In memory only the
#   first round, in a cold prefix, tends to be slower, for both installers.
# Run as root on Debian 12: missing Debian packages are installed.
set -euo pipefail
runs=${1:-3}
size_mb=${2:-200}
count=${3:-2000}
root=$(cd "$(dirname "$0")/.." && pwd)
win=$(cd "${WIN_BUILD:-$root/build/win64}" 2>/dev/null && pwd || echo "${WIN_BUILD:-$root/build/win64}")
host=$(cd "${HOST_BUILD:-$root/build/host}" 2>/dev/null && pwd || echo "${HOST_BUILD:-$root/build/host}")
default_work=$root/build/install-bench
shm_free_kb=$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')
[ "${shm_free_kb:-0}" -gt 3145728 ] && default_work=/dev/shm/qn-install-bench
work=${BENCH_DIR:-$default_work}
setup_exe=$win/src/programs/setup.exe
pack=$host/tools/pack/quillon-pack
sim_setup=$host/src/programs/quillon-setup

# --- what the run needs --------------------------------------------------
need=()
for pair in makensis:nsis cabextract:cabextract Xvfb:xvfb python3:python3 /usr/bin/time:time \
  wine:wine; do
  command -v "${pair%%:*}" >/dev/null || need+=("${pair#*:}")
done
[ -x /usr/lib/wine/wine64 ] || need+=(wine64)
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  apt-get install -y "${need[@]}" >/dev/null
fi
missing=0
for tool in "$setup_exe" "$pack" "$sim_setup"; do
  [ -e "$tool" ] || { echo "not built: $tool" >&2; missing=1; }
done
if [ "$missing" = 1 ]; then
  cat >&2 <<EOF
Build first (the toolchains come from scripts/install-deps.sh):
  bash scripts/install-deps.sh
  source /work/env.sh 2>/dev/null; cmake --preset win64 && cmake --build --preset win64 -j2
  cmake --preset host && cmake --build --preset host -j2
EOF
  exit 1
fi

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
log=$work/bench.log
: >"$log"

# --- one payload, two installers -----------------------------------------
echo "payload: $size_mb MB in $count files (45/35/20 text/random/mixed, 50 a folder)"
python3 "$root/bench/cab/make_payload.py" "$work/payload" "$size_mb" "$count" 45,35,20 50
payload_bytes=$(du -sb "$work/payload" | cut -f1)

# Our package: the payload under <InstallDir> in the same folders.
src=$work/qn-src
mkdir -p "$src"
cp -r "$root/examples/demo/theme" "$root/examples/demo/language.lan" "$src/"
ln -s "$work/payload" "$src/payload"
crlf() { sed 's/$/\r/'; }
crlf >"$src/setup.inf" <<'EOF'
[APPINFO]
a1=Quillon Bench
a2=1.0.0
a3={51B3E6C0-2D7A-4C11-8E42-9F0A7B6C5D01}
a4=<ProgramFilesFolder>\QnBench
a8=All Users
a9=No
a10=No
a13=No
a14=Yes
a15=Yes
a16=No
a17=Yes
a19=Quillon Bench Makers
a20=Install speed benchmark
Language=English
PREVIEW=0
[BUILDING]
2=Yes
4=Yes
[SPLASH]
a1=No
a5=No
[DIALOGLIST]
TOTAL1=10
W0=welcome.lcd
W1=license.lcd
W2=readme.lcd
W3=customer.lcd
W4=destination.lcd
W5=setuptype.lcd
W6=customsetup.lcd
W7=ready.lcd
W8=progress.lcd
W9=complete.lcd
[SYSTEM]
1=All Processors
2=32 MB
3=640x480
4=256 colors
os0=Yes
os1=Yes
os2=Yes
os3=Yes
os4=Yes
os5=Yes
os6=Yes
os7=Yes
[PASSWORD]
a1=No
[CONDITIONS]
TOTAL=0
[VARIABLES]
TOTAL=0
[SETUPTYPE]
TOTAL=0
[SETUPTYPEKEYS]
TOTAL=0
[SETUPFEATURES]
TOTAL=0
[FILEACTION]
TOTAL=0
[MERGEMODULES]
TOTAL=0
[BILLBOARDSQN]
TOTAL=0
[REGISTRYKEYS]
TOTAL=1
0=HKEY_LOCAL_MACHINE\Software\QnBench\
[REGISTRY]
TOTAL=4
A0=HKEY_LOCAL_MACHINE\Software\QnBench\
B0=InstallDir
C0=<InstallDir>
D0=String
A1=HKEY_LOCAL_MACHINE\Software\QnBench\
B1=Version
C1=1.0.0
D1=String
A2=HKEY_LOCAL_MACHINE\Software\QnBench\
B2=Publisher
C2=Quillon Bench Makers
D2=String
A3=HKEY_LOCAL_MACHINE\Software\QnBench\
B3=Edition
C3=Benchmark
D3=String
[FOLDERQN]
TOTAL=2
A0=Start Menu\Programs Menu\QnBench\First File
B0=First File
C0=<InstallDir>d000\f00000.txt
D0=The first payload file
E0=
F0=<InstallDir>
G0=
H0=
I0=0
J0=
A1=Start Menu\Programs Menu\QnBench\Second File
B1=Second File
C1=<InstallDir>d000\f00001.bin
D1=The second payload file
E1=
F1=<InstallDir>
G1=
H1=
I1=0
J1=
[INIINFO]
TOTAL=0
[INIDATA]
TOTAL=0
[ENVIRQN]
TOTAL=0
[NTSERVICE]
TOTAL=0
[EXTQN]
TOTAL=0
[LIVEUPDATE]
1=No
[LIVESUPPORT]
1=No
EOF
(cd "$work/payload" && find . -type f | sort | while read -r f; do
  f=${f#./}
  printf 'payload\\%s\r\nDestination Computer\\<InstallDir>%s\\*0*0*0|\r\n' \
    "$(echo "$f" | tr / '\\')" "$(dirname "$f")"
done) >"$src/data.inf"
"$pack" build "$src" "$work/media" --compression mszip >/dev/null
cp "$setup_exe" "$work/media/"

# The NSIS installer of the same tree.
cat >"$work/bench.nsi" <<EOF
Unicode true
Target amd64-unicode
SetCompressor zlib
Name "NSIS Bench"
OutFile "$work/nsis-setup.exe"
InstallDir "\$PROGRAMFILES64\\QnBenchNsis"
RequestExecutionLevel admin
SilentInstall normal
Section
  SetShellVarContext all
  SetOutPath "\$INSTDIR"
  File /r "$work/payload/*.*"
  WriteRegStr HKLM "Software\\QnBenchNsis" "InstallDir" "\$INSTDIR"
  WriteRegStr HKLM "Software\\QnBenchNsis" "Version" "1.0.0"
  WriteRegStr HKLM "Software\\QnBenchNsis" "Publisher" "Quillon Bench Makers"
  WriteRegStr HKLM "Software\\QnBenchNsis" "Edition" "Benchmark"
  CreateDirectory "\$SMPROGRAMS\\QnBenchNsis"
  CreateShortcut "\$SMPROGRAMS\\QnBenchNsis\\First File.lnk" "\$INSTDIR\\d000\\f00000.txt"
  CreateShortcut "\$SMPROGRAMS\\QnBenchNsis\\Second File.lnk" "\$INSTDIR\\d000\\f00001.bin"
  WriteUninstaller "\$INSTDIR\\uninstall.exe"
  WriteRegStr HKLM "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QnBenchNsis" "DisplayName" "NSIS Bench"
  WriteRegStr HKLM "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QnBenchNsis" "UninstallString" '"\$INSTDIR\\uninstall.exe"'
  WriteRegStr HKLM "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QnBenchNsis" "Publisher" "Quillon Bench Makers"
SectionEnd
Section "Uninstall"
  RMDir /r "\$INSTDIR"
SectionEnd
EOF
makensis -V1 "$work/bench.nsi" >>"$log"
echo "media: file1.cab $(stat -c %s "$work/media/file1.cab") bytes, nsis-setup.exe" \
  "$(stat -c %s "$work/nsis-setup.exe") bytes, for $payload_bytes payload bytes"

# --- Wine: a fresh prefix, one display -----------------------------------
export WINEPREFIX=$work/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
. "$root/tests/wine/wine-loader.sh"
display=:$((300 + RANDOM % 200))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" >/dev/null 2>&1 || true
  [ "${KEEP:-0}" = 1 ] || rm -rf "$work"
}
trap cleanup EXIT
wineboot -i >/dev/null 2>&1 || true
wineserver -w  # the registry files are written when the server ends
[ -f "$WINEPREFIX/system.reg" ] || { echo "wineboot made no prefix in $WINEPREFIX" >&2; exit 1; }
# A server that stays up, so no run pays for starting one.
wineserver -p >/dev/null 2>&1 || true
drive=$WINEPREFIX/drive_c
qn_dir="$drive/Program Files/QnBench"
nsis_dir="$drive/Program Files/QnBenchNsis"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs"
qn_code='{51B3E6C0-2D7A-4C11-8E42-9F0A7B6C5D01}'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

clean_installs() {
  chmod -R u+w "$qn_dir" "$nsis_dir" 2>/dev/null || true
  rm -rf "$qn_dir" "$nsis_dir" "$menu/QnBench" "$menu/QnBenchNsis" \
    "$drive/windows/Installer/$qn_code"
  local key
  for key in 'HKLM\Software\QnBench' 'HKLM\Software\QnBenchNsis' "$uninstall_key\\$qn_code" \
    "$uninstall_key\\QnBenchNsis"; do
    wine reg delete "$key" /f >/dev/null 2>&1 || true
  done
  sync
}

# timed NAME FOLDER COMMAND...: one run; appends "NAME SECONDS PEAK_KB".
timed() {
  local name=$1 folder=$2
  shift 2
  clean_installs
  (cd "$folder" && /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >>"$log" 2>&1) || {
    echo "$name failed (see $log)" >&2
    tail -20 "$log" >&2
    exit 1
  }
  read -r seconds peak <"$work/time.txt"
  echo "$name $seconds $peak" >>"$work/results"
  printf '  %-8s %7.2f s  peak %7d KB\n' "$name" "$seconds" "$peak"
}

# Every payload file installed, byte for byte.
same_tree() {  # same_tree NAME FOLDER
  if ! diff -rq -x uninstall.exe "$work/payload" "$2" >"$work/diff.txt" 2>&1; then
    echo "$1 did not install the payload as it is:" >&2
    head "$work/diff.txt" >&2
    exit 1
  fi
}

: >"$work/results"
echo "runs under Wine ($WINEARCH), alternating:"
for i in $(seq 1 "$runs"); do
  timed nsis "$work" wine "$work/nsis-setup.exe" /S
  same_tree "NSIS" "$nsis_dir"
  timed setup-s "$work/media" wine setup.exe /S
  same_tree "setup.exe /S" "$qn_dir"
  timed setup "$work/media" wine setup.exe
  same_tree "setup.exe" "$qn_dir"
done
[ "$(wine reg query 'HKLM\Software\QnBench' /v Edition 2>/dev/null | grep -c Benchmark)" = 1 ] || {
  echo "setup.exe did not write its registry values" >&2
  exit 1
}
[ -f "$menu/QnBench/First File.lnk" ] && [ -f "$menu/QnBench/Second File.lnk" ] || {
  echo "setup.exe did not create its shortcuts" >&2
  exit 1
}

# One more, untimed silent run with a log: its checkpoints give the phases.
clean_installs
phase_log=$drive/bench-phases.log
rm -f "$phase_log"
start=$(date +%s.%N)
(cd "$work/media" && wine setup.exe /S '/LOG=C:\bench-phases.log' >>"$log" 2>&1) || true
end=$(date +%s.%N)
same_tree "setup.exe (logged run)" "$qn_dir"
echo
awk -v bytes="$payload_bytes" '
  { secs[$1] = secs[$1] " " $2; n[$1]++; if ($3 > peak[$1]) peak[$1] = $3 }
  function median(list, count,   v, k, i, j, t) {
    k = split(list, v, " ")
    for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    return k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
  }
  END {
    mn = median(secs["nsis"]); mq = median(secs["setup-s"]); mh = median(secs["setup"])
    printf "median  NSIS /S %.2f s   setup.exe /S %.2f s   setup.exe (hidden run, no switch) %.2f s\n", mn, mq, mh
    printf "ratio   setup.exe /S / NSIS /S %.2fx (goal <= 1.00)   hidden run / NSIS /S %.2fx\n", mq / mn, mh / mn
    printf "peak    NSIS %d KB   setup.exe /S %d KB   hidden run %d KB (largest of the runs)\n", peak["nsis"], peak["setup-s"], peak["setup"]
  }' "$work/results"

# Phases from the logged run's checkpoints (milliseconds since its start).
tr -d '\r' <"$phase_log" | awk -v start="$start" -v end="$end" '
  function at() { return $1 / 1000 }
  /CompactFilesTH6$/ { unpack = at() }
  /CompactFilesTH7$/ { unpacked = at() }
  /ATL BACK 1$/ { engine = at() }
  /Uninstall log: FILE=/ && first == "" { first = at() }
  /Creating Shortcuts/ { files = at() }
  /Exit status/ { exit_line = at() }
  END {
    total = end - start
    printf "setup.exe /S phases (from its log; one untimed run of %.2f s):\n", total
    printf "  start-up until unpacking                %6.2f s\n", unpack
    printf "  unpacking into the run folder           %6.2f s\n", unpacked - unpack
    printf "  until the engine starts                 %6.2f s\n", engine - unpacked
    printf "  until the first installed file          %6.2f s\n", first - engine
    printf "  installing into the install folder      %6.2f s\n", files - first
    printf "  settings, clean-up, exit line           %6.2f s\n", exit_line - files
    printf "  process start and end outside the log   %6.2f s\n", total - exit_line
  }'
wineserver -k >/dev/null 2>&1 || true

# --- the sim: quillon-setup against cabextract + cp -r --------------------
echo
echo "sim, same media (alternating, $runs runs each):"
: >"$work/sim-results"
for i in $(seq 1 "$runs"); do
  rm -rf "$work/machine" "$work/cx" "$work/cp"
  sync
  /usr/bin/time -f '%e %M' -o "$work/time.txt" \
    "$sim_setup" --machine "$work/machine" --media "$work/media" >>"$log" 2>&1 || {
    echo "quillon-setup failed (see $log)" >&2
    exit 1
  }
  read -r seconds peak <"$work/time.txt"
  echo "sim $seconds $peak" >>"$work/sim-results"
  sync
  /usr/bin/time -f '%e %M' -o "$work/time.txt" sh -c \
    "cabextract -q -d '$work/cx' '$work/media/file1.cab' && cp -r '$work/cx' '$work/cp'"
  read -r seconds peak <"$work/time.txt"
  echo "ref $seconds $peak" >>"$work/sim-results"
done
sim_dir=$(find "$work/machine/drives/c" -type d -path '*/Program Files/QnBench' | head -1)
[ -n "$sim_dir" ] || { echo "quillon-setup installed nothing" >&2; exit 1; }
same_tree "quillon-setup" "$sim_dir"
awk '
  { secs[$1] = secs[$1] " " $2; if ($3 > peak[$1]) peak[$1] = $3 }
  function median(list,   v, k, i, j, t) {
    k = split(list, v, " ")
    for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    return k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
  }
  END {
    s = median(secs["sim"]); r = median(secs["ref"])
    printf "  runs quillon-setup:%s s   cabextract + cp -r:%s s\n", secs["sim"], secs["ref"]
    printf "median  quillon-setup %.2f s   cabextract + cp -r %.2f s\n", s, r
    printf "throughput ratio quillon-setup / (cabextract + cp -r) %.2fx (goal >= 0.90)\n", r / s
    printf "peak    quillon-setup %d KB   cabextract + cp -r %d KB\n", peak["sim"], peak["ref"]
  }' "$work/sim-results"
echo "runs (name seconds peak-KB):"
sed 's/^/  /' "$work/results"
