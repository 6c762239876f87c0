#!/usr/bin/env bash
# The main job on the bundled default: build the demo package's media with
# quillon-pack and install it unattended on a fresh simulated Windows XP
# machine, walking every page with the autopilot; then print a summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh host
cmake --preset host >/dev/null
cmake --build --preset host --target quillon-setup quillon-pack

out=build/demo
rm -rf "$out"
mkdir -p "$out"
# The Windows build's maintenance program goes into the package when there
# is one, so that the installed demo can be removed with it.
if [ -f build/win64/src/programs/qnexec.exe ]; then
  export QUILLON_QNEXEC=$PWD/build/win64/src/programs/qnexec.exe
fi
./build/host/tools/pack/quillon-pack build examples/demo "$out/media"
start=$(date +%s.%N)
set +e
./build/host/src/programs/quillon-setup --machine "$out/machine" --media "$out/media" --monitor \
  --autopilot examples/demo/install.autopilot --dump-pages "$out/pages" 2>"$out/prompts.txt"
status=$?
set -e
end=$(date +%s.%N)

drive="$out/machine/drives/c"
log=$(find "$drive" -name uninstall.log | head -1)
echo "--- summary"
echo "pages visited:    $(ls "$out/pages" 2>/dev/null | sed 's/^[0-9]*-//; s/\.txt$//' | tr '\n' ' ')"
echo "files installed:  $(grep -c '^FILE=' "$log" 2>/dev/null || true)"
echo "registry values:  $(grep -c '^REGVAL=' "$log" 2>/dev/null || true)"
echo "shortcuts:        $(grep -c '^SHORTCUT=' "$log" 2>/dev/null || true)"
echo "uninstall log:    ${log:-none} ($(wc -c <"${log:-/dev/null}") bytes)"
echo "programs started: $(grep -c -P '\t(start|shell)\t' "$out/machine/launched.log" 2>/dev/null || true)"
echo "time taken:       $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }') s"
echo "machine folder:   $out/machine (event log: $out/machine/events.log)"
echo "quillon-setup exit status: $status"
exit "$status"
